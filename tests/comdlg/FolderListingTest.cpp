// The file dialog's plain parts: the order and filtering of a folder's entries (on a temporary
// folder tree), filter strings, typed names and paths, and the user folders file.
#include "platform/comdlg/file/internal/FolderListing.h"
#include "platform/comdlg/file/internal/TypedPath.h"
#include "platform/comdlg/file/internal/UserPlaces.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace comdlg;

// glibc's newlocale keeps the list of folders it makes of LOCPATH (one small block a call), which
// only the locale test sets: the leak checker is told to let that one be.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer reads one suppression per line and matches the pattern after "leak:" against
    // the functions in a leak's stack, so leaks made elsewhere are still reported.
    return "leak:__argz_add_sep\n";
}

namespace {

class TemporaryTree {
public:
    TemporaryTree() {
        std::string pattern = (fs::temp_directory_path() / "comdlg-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the writable buffer of a
        // std::string. The path is copied into m_root before that buffer goes away.
        m_root = mkdtemp(pattern.data());
    }
    ~TemporaryTree() {
        std::error_code ignored;
        // The root gets its permissions back first, since the walk below has to read it. Each
        // entry is then opened up before the iterator steps into it, so a folder that a test set
        // to no permissions can be emptied by remove_all. Failures here, such as a dangling link
        // with no target to change, go into the ignored error code.
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto& e : fs::recursive_directory_iterator(
                 m_root, fs::directory_options::skip_permission_denied, ignored))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_root, ignored);
    }
    const std::string& root() const { return m_root; }
    // The temporary stream closes at the end of the statement, so the file is complete when this
    // returns. The parent folder must already exist, because ofstream creates none.
    void file(const std::string& name) const { std::ofstream(m_root + "/" + name) << "x"; }
    // Missing parents are created too, so one call can make a nested path such as
    // "config/gtk-3.0".
    void folder(const std::string& name) const { fs::create_directories(m_root + "/" + name); }

private:
    std::string m_root;
};

// Keeps the listing's own order, so one comparison of the result checks sorting and filtering
// together.
std::vector<std::string> names(const FolderListing& listing) {
    std::vector<std::string> out;
    for (const FolderEntry& e : listing.entries)
        out.push_back(e.name);
    return out;
}

} // namespace

TEST(FolderListing, FoldersFirstThenFilesInNaturalOrderWithoutHiddenOnes) {
    TemporaryTree tree;
    for (const char* f : {"page10.bmp", "Page2.BMP", "page1.bmp", "notes.txt", "b.bmp", "A.bmp",
                          ".hidden.bmp", "img007.bmp", "img7b.bmp"})
        tree.file(f);
    for (const char* d : {"zeta", "Alpha", "dir10", "dir9", ".config"})
        tree.folder(d);

    // An empty pattern list means no filter. Runs of digits compare as numbers and case is
    // ignored: Page2.BMP falls between page1.bmp and page10.bmp, although plain character order
    // would put "10" before "2". In img007.bmp and img7b.bmp the numbers tie at 7, so the rest of
    // the name decides.
    EXPECT_EQ(names(listFolder(tree.root(), {})),
              (std::vector<std::string>{"Alpha", "dir9", "dir10", "zeta", "A.bmp", "b.bmp",
                                        "img007.bmp", "img7b.bmp", "notes.txt", "page1.bmp",
                                        "Page2.BMP", "page10.bmp"}));
    // A filter keeps every folder and the files it matches, whatever their case.
    EXPECT_EQ(
        names(listFolder(tree.root(), {"*.bmp"})),
        (std::vector<std::string>{"Alpha", "dir9", "dir10", "zeta", "A.bmp", "b.bmp", "img007.bmp",
                                  "img7b.bmp", "page1.bmp", "Page2.BMP", "page10.bmp"}));
    // Patterns are alternatives and do not affect the order: A.bmp comes before notes.txt although
    // "*.txt" is given first. Alpha is here because it is a folder, as "a.*" does not match it.
    EXPECT_EQ(names(listFolder(tree.root(), {"*.txt", "a.*"})),
              (std::vector<std::string>{"Alpha", "dir9", "dir10", "zeta", "A.bmp", "notes.txt"}));
}

// The user's locale decides the order of letters: a French one puts the accented names among
// their letters, the C locale after every ASCII letter. The French locale is built for the test
// (localedef into a folder of its own, found through LOCPATH), so it needs no installed one.
TEST(FolderListing, NamesSortAsTheUsersLocaleSortsThem) {
    TemporaryTree tree;
    for (const char* f : {"zoo.bmp", "été photo.bmp", "Euro.bmp", "apple.bmp", "Zèbre 10.bmp",
                          "Zèbre 9.bmp", "eau.bmp"})
        tree.file(f);
    // The leading dot keeps this folder out of the listings of the same tree below; under a plain
    // name it would show up in both expected orders.
    const std::string locales = tree.root() + "/.locales";
    fs::create_directories(locales);
    ASSERT_EQ(
        std::system(
            ("localedef -i fr_FR -f UTF-8 '" + locales + "/fr_FR.UTF-8' >/dev/null 2>&1").c_str()),
        0)
        << "localedef could not build fr_FR.UTF-8 (the locales package has its sources)";
    // Both orders keep 9 before 10. In French, "été" sorts by its base letters, so it comes before
    // "Euro" (t before u). In the C locale the first UTF-8 byte of é and è is 0xC3, above every
    // ASCII letter, which puts "zoo" before "Zèbre" and "été" last.
    struct Case {
        std::string locale;
        std::vector<std::string> order;
    } const cases[] = {
        {"fr_FR.UTF-8",
         {"apple.bmp", "eau.bmp", "été photo.bmp", "Euro.bmp", "Zèbre 9.bmp", "Zèbre 10.bmp",
          "zoo.bmp"}},
        {"C",
         {"apple.bmp", "eau.bmp", "Euro.bmp", "zoo.bmp", "Zèbre 9.bmp", "Zèbre 10.bmp",
          "été photo.bmp"}},
    };
    const char* saved = std::getenv("LC_ALL");
    // The value is copied because setenv may invalidate the pointer from getenv. After the loop,
    // saved serves just to tell whether the variable was set at all.
    const std::string savedValue = saved ? saved : "";
    setenv("LOCPATH", locales.c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // LC_ALL outranks LANG and the other LC_ variables. The test makes no setlocale call, so
        // listFolder has to take the locale from the environment anew on each call.
        setenv("LC_ALL", c.locale.c_str(), 1);
        // This is an EXPECT because an ASSERT would return from the test and skip restoring the
        // environment below.
        EXPECT_EQ(names(listFolder(tree.root(), {})), c.order);
    }
    unsetenv("LOCPATH");
    if (saved)
        setenv("LC_ALL", savedValue.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST(FolderListing, UnreadableFolderAndBrokenLinkAreListedAsSuch) {
    TemporaryTree tree;
    tree.folder("locked");
    tree.file("real.bmp");
    // The first argument is the target, which is never created, so dangling.bmp points at nothing.
    // It still passes the "*.bmp" filter by its own name.
    fs::create_symlink(tree.root() + "/gone.bmp", tree.root() + "/dangling.bmp");
    fs::permissions(tree.root() + "/locked", fs::perms::none);

    const FolderListing listing = listFolder(tree.root(), {"*.bmp"});
    ASSERT_TRUE(listing.readable);
    // ASSERT guards the indexing below: with fewer than three entries, entries[2] would be out of
    // range.
    ASSERT_EQ(names(listing), (std::vector<std::string>{"locked", "dangling.bmp", "real.bmp"}));
    EXPECT_EQ(listing.entries[0].kind, FolderEntry::Kind::Folder);
    // Root can read a folder whatever its mode bits, so the unreadable state cannot be produced
    // when the tests run as root.
    if (geteuid() != 0) {
        EXPECT_TRUE(listing.entries[0].unreadable);
    }
    EXPECT_EQ(listing.entries[1].kind, FolderEntry::Kind::BrokenLink);
    EXPECT_EQ(listing.entries[2].kind, FolderEntry::Kind::File);

    if (geteuid() != 0) {
        EXPECT_FALSE(listFolder(tree.root() + "/locked", {}).readable);
    }
    // A missing folder is reported through the same flag as a locked one, not by an exception.
    EXPECT_FALSE(listFolder(tree.root() + "/no-such-folder", {}).readable);
}

TEST(FileFilters, PairsAndPatterns) {
    // Description and pattern strings alternate, each ended by a NUL, and an empty string ends the
    // list. Passing the array hands over a pointer without a length, so that empty string is what
    // stops the parser.
    const char pairs[] = "Bitmap file (*.bmp)\0*.bmp\0All file (*.*)\0*.*\0\0";
    const std::vector<FileFilter> filters = parseFilter(pairs);
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, "Bitmap file (*.bmp)");
    EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.bmp"}));
    EXPECT_EQ(filters[1].patterns, (std::vector<std::string>{"*.*"}));

    // Semicolons separate patterns; the spaces around them are trimmed and the case is kept.
    const std::vector<FileFilter> several = parseFilter("Pictures\0*.bmp; *.DIB ;*.png\0\0");
    ASSERT_EQ(several.size(), 1u);
    EXPECT_EQ(several[0].patterns, (std::vector<std::string>{"*.bmp", "*.DIB", "*.png"}));
    EXPECT_TRUE(parseFilter("").empty());
    EXPECT_TRUE(parseFilter(nullptr).empty());

    // The whole name has to match, so "photo.bmp.txt" fails "*.bmp", and so does "bmp", which
    // lacks the dot. "*.*" is the exception: it takes README, which has no dot.
    struct Case {
        const char* name;
        std::vector<std::string> patterns;
        bool matches;
    } const cases[] = {
        {"photo.bmp", {"*.bmp"}, true},      {"PHOTO.BMP", {"*.bmp"}, true},
        {"photo.bmp.txt", {"*.bmp"}, false}, {"README", {"*.*"}, true},
        {"x.dib", {"*.bmp", "*.dib"}, true}, {"bmp", {"*.bmp"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesAny(c.name, c.patterns), c.matches) << c.name;
}

TEST(TypedPaths, NameRelativeAbsoluteAndHome) {
    // A tilde stands for the home folder when alone or followed by a slash, so "~other" is an
    // ordinary name. Steps above the root stay there: four ".." from the two-level /data/pics give
    // "/".
    struct Case {
        const char* typed;
        const char* expected;
    } const cases[] = {
        {"clock.bmp", "/data/pics/clock.bmp"},
        {"sub/clock.bmp", "/data/pics/sub/clock.bmp"},
        {"../other/x.bmp", "/data/other/x.bmp"},
        {"./a//b/", "/data/pics/a/b"},
        {"/etc/../tmp/y.bmp", "/tmp/y.bmp"},
        {"~", "/home/kai"},
        {"~/Pictures/z.bmp", "/home/kai/Pictures/z.bmp"},
        {"~other", "/data/pics/~other"},
        {"../../../..", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveTypedPath(c.typed, "/data/pics", "/home/kai"), c.expected) << c.typed;

    EXPECT_EQ(parentFolder("/data/pics"), "/data");
    EXPECT_EQ(parentFolder("/data"), "/");
    EXPECT_EQ(parentFolder("/"), "/");
    const PathOffsets offsets = offsetsOf("/data/pics/clock.bmp");
    // Offsets count from 0: "/data/pics/" has 11 characters, so the name starts at 11, and
    // "clock." adds 6, so the extension starts at 17, after the dot.
    EXPECT_EQ(offsets.name, 11u);
    EXPECT_EQ(offsets.extension, 17u);
    // Without an extension the offset is the length of the path, here 13 + 6 = 19. The dot in the
    // folder name pics.d does not count.
    EXPECT_EQ(offsetsOf("/data/pics.d/README").extension, 19u);
}

TEST(UserPlaces, UserDirsFileIsReadWithCare) {
    const std::string content = "# comment\n"
                                "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                "XDG_PICTURES_DIR=\"/srv/pictures\"\n"
                                "XDG_MUSIC_DIR=\"$HOME\"\n"                 // unused folder
                                "XDG_VIDEOS_DIR=\"$HOME/$(rm -rf x)\"\n"    // no expansions
                                "XDG_DOCUMENTS_DIR=$HOME/Documents\n"       // unquoted
                                "XDG_TEMPLATES_DIR=\"relative/path\"\n"     // not absolute
                                "XDG_PUBLICSHARE_DIR=\"$HOME/../../etc\"\n" // taken, normalised
                                "NOT_A_KEY=\"/tmp\"\n"
                                "XDG_DOWNLOAD_DIR=\"$HOMEx/Downloads\"\n";
    // Results follow the order of the file. "$HOME/../../etc" climbs from /home/kai to the root
    // and becomes /etc, while "$HOMEx" is not taken for $HOME.
    EXPECT_EQ(parseUserDirs(content, "/home/kai"),
              (std::vector<std::string>{"/home/kai/Desktop", "/srv/pictures", "/etc"}));

    TemporaryTree tree;
    tree.folder("home/Bilder");
    tree.folder("config");
    std::ofstream(tree.root() + "/config/user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_MUSIC_DIR=\"$HOME/Missing\"\n";
    const std::vector<UserPlace> places =
        userPlaces(tree.root() + "/home", tree.root() + "/config");
    // The Missing folder is dropped because it does not exist on disk, a check parseUserDirs above
    // does not make. Home comes first, and the other label is the folder's own name, not its key.
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].label, "Home");
    EXPECT_EQ(places[1].label, "Bilder");
    EXPECT_EQ(places[1].path, tree.root() + "/home/Bilder");
}

// A FIFO in a settings file's place (left by a tool, or put there on purpose) would hold the
// dialog until something wrote to it: it is passed over as an empty file is.
TEST(UserPlaces, PlacesThatAreNoRegularFilesAreNotWaitedFor) {
    TemporaryTree tree;
    tree.folder("home");
    tree.folder("config/gtk-3.0");
    tree.folder("data");
    // Opening a FIFO for reading blocks until a writer opens it, and none does here, so a reader
    // that simply opened these would hang the test instead of failing it.
    for (const char* name :
         {"config/user-dirs.dirs", "config/gtk-3.0/bookmarks", "data/recently-used.xbel"})
        ASSERT_EQ(mkfifo((tree.root() + "/" + name).c_str(), 0600), 0) << name;
    const std::vector<UserPlace> places =
        userPlaces(tree.root() + "/home", tree.root() + "/config");
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].label, "Home");
    EXPECT_TRUE(recentPictures(tree.root() + "/data").empty());
}

TEST(UserPlaces, BookmarksAreLocalFoldersWithTheirLabels) {
    const std::string content = "file:///srv/shots Shots\n"
                                "file:///home/u/My%20Pictures\n"  // no label: the folder's name
                                "file://here/srv/local\r\n"       // this machine, CRLF
                                "sftp://host/srv/remote Remote\n" // not a local folder
                                "file://elsewhere/srv/far Far\n"
                                "file:///srv/bad%zzescape Bad\n"
                                "file:///srv/tab Tab\tlabel\n"; // a control character: no label
    // The second argument is this machine's name: a file URL counts as local when its host is
    // empty or equals it. Percent escapes are decoded, and an invalid one such as "%zz" drops the
    // line. An unusable label costs just the label: the last line stays, named "tab" after its
    // folder.
    const std::vector<UserPlace> places = parseBookmarks(content, "here");
    std::vector<std::pair<std::string, std::string>> got;
    for (const UserPlace& p : places)
        got.emplace_back(p.label, p.path);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"Shots", "/srv/shots"},
                       {"My Pictures", "/home/u/My Pictures"},
                       {"local", "/srv/local"},
                       {"tab", "/srv/tab"}}));
}

TEST(UserPlaces, RecentPicturesAreLocalBmpFilesMostRecentFirst) {
    // An entry counts as a bitmap by its MIME type, as "typed" does without an extension, or by a
    // .bmp ending in either case. A visited date serves where no modified date is given. The last
    // element is never closed, so it is left out despite having the newest date, and the entries
    // before it still count.
    const std::string content =
        "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\" xmlns:mime=\"x\">\n"
        "<bookmark href=\"file:///p/old.bmp\" modified=\"2023-01-01T00:00:00Z\"/>\n"
        "<bookmark href=\"file:///p/typed\" visited=\"2024-05-01T00:00:00Z\">"
        "<info><metadata><mime:mime-type type=\"image/bmp\"/></metadata></info></bookmark>\n"
        "<bookmark href=\"file:///p/notes.txt\" modified=\"2025-01-01T00:00:00Z\">"
        "<info><metadata><mime:mime-type type=\"text/plain\"/></metadata></info></bookmark>\n"
        "<bookmark href=\"https://example.org/web.bmp\" modified=\"2025-01-01T00:00:00Z\"/>\n"
        "<bookmark href=\"file:///p/A&amp;B%20new.BMP\" modified=\"2024-09-01T00:00:00Z\"/>\n"
        "<bookmark href=\"file:///p/broken&bogus;.bmp\" modified=\"2025-01-01T00:00:00Z\"/>\n"
        "<bookmark href=\"file:///p/cut.bmp\" modified=\"2026-01-01T00:00:00Z\"><info>";
    // The dates order these as September 2024, May 2024, January 2023. In the first path "&amp;"
    // is decoded as XML and "%20" as a URL escape.
    EXPECT_EQ(parseRecentPictures(content, "here", 10),
              (std::vector<std::string>{"/p/A&B new.BMP", "/p/typed", "/p/old.bmp"}));
    // The limit applies after sorting: old.bmp stands first in the file, yet a limit of 1 gives
    // the most recent picture.
    EXPECT_EQ(parseRecentPictures(content, "here", 1),
              (std::vector<std::string>{"/p/A&B new.BMP"}));
}
