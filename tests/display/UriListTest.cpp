// Local file names out of text/uri-list, as drag sources offer dropped files.
#include "platform/display/UriList.h"

#include <gtest/gtest.h>

namespace {

using display::localPathOfUri;
using display::localPathsOfUriList;

// The host name passed to the parser as this machine's own. It matches whatever the case, but only
// whole: desk7.example is another host.
constexpr std::string_view host = "desk7";

TEST(UriList, OneUriToItsLocalPath) {
    struct Case {
        std::string_view uri;
        std::string_view path; // empty: not a local file
    };
    // The query and fragment are cut off before escapes are decoded, so "#frag" disappears while
    // %23 becomes a '#' in the name. A malformed escape or a zero byte, raw or escaped, refuses
    // the whole URI. The raw zero needs the explicit length of 20, since a plain literal would end
    // at it.
    const Case cases[] = {
        {"file:///home/ana/notes.txt", "/home/ana/notes.txt"},
        {"file://localhost/etc/hosts", "/etc/hosts"},
        {"file://LocalHost/etc/hosts", "/etc/hosts"},
        {"file://desk7/tmp/a", "/tmp/a"},
        {"file://DESK7/tmp/a", "/tmp/a"},
        {"FILE:///tmp/a", "/tmp/a"},
        {"file:/tmp/short", "/tmp/short"},
        {"file:///tmp/two%20words", "/tmp/two words"},
        {"file:///tmp/%E6%97%A5%E6%9C%AC.bmp", "/tmp/\xE6\x97\xA5\xE6\x9C\xAC.bmp"},
        {"file:///tmp/%e6%97%a5", "/tmp/\xE6\x97\xA5"},
        {"file:///tmp/100%25", "/tmp/100%"},
        {"file:///tmp/a%2Fb", "/tmp/a/b"},
        {"file:///tmp/x?query", "/tmp/x"},
        {"file:///tmp/x#frag", "/tmp/x"},
        {"file:///tmp/%23hash", "/tmp/#hash"},
        {"file:///", "/"},
        {"file:///tmp/raw space", "/tmp/raw space"},
        // Not local files:
        {"http://example.com/page.html", ""},
        {"https://example.com/file:///tmp/a", ""},
        {"file://otherhost/tmp/a", ""},
        {"file://desk7.example/tmp/a", ""},
        {"file://localhost", ""},
        {"file:relative/path", ""},
        {"file:", ""},
        {"fil:///tmp/a", ""},
        {"file:///tmp/bad%2", ""},
        {"file:///tmp/bad%zz", ""},
        {"file:///tmp/zero%00byte", ""},
        {std::string_view("file:///tmp/raw\0zero", 20), ""},
        {"file:///tmp/tab\there", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(localPathOfUri(c.uri, host), c.path) << c.uri;
}

// With an empty host name, desk7 is a stranger like any other; an absent host and localhost still
// count as local.
TEST(UriList, UnknownHostNameTakesOnlyTheLocalForms) {
    EXPECT_EQ(localPathOfUri("file://localhost/tmp/a", ""), "/tmp/a");
    EXPECT_EQ(localPathOfUri("file:///tmp/a", ""), "/tmp/a");
    EXPECT_EQ(localPathOfUri("file://desk7/tmp/a", ""), "");
}

TEST(UriList, ListsKeepOrderAndSkipCommentsBlankLinesAndOtherUris) {
    // Mixes CRLF with a bare LF and leaves the last line without an ending; all three must close a
    // name.
    const std::string list = "# dragged from a file manager\r\n"
                             "file:///tmp/one\r\n"
                             "http://example.com/\r\n"
                             "\r\n"
                             "file:///tmp/two%20words\n"
                             "file://elsewhere/tmp/x\r\n"
                             "file:///tmp/last";
    // Two of the five URIs drop out, one for its scheme and one for its host, without ending the
    // list.
    EXPECT_EQ(localPathsOfUriList(list, host),
              (std::vector<std::string>{"/tmp/one", "/tmp/two words", "/tmp/last"}));
    // A zero byte some sources put at the end is not part of the last name.
    EXPECT_EQ(localPathsOfUriList(std::string_view("file:///tmp/z\r\n\0", 16), host),
              (std::vector<std::string>{"/tmp/z"}));
    // A list with no local file gives an empty result, the same as an empty list.
    EXPECT_TRUE(localPathsOfUriList("https://example.com/a\r\nmailto:x@y\r\n", host).empty());
    EXPECT_TRUE(localPathsOfUriList("", host).empty());
}

} // namespace
