// The resources of Hlvry, compiled from app/Hlvry.rc by the build, loaded back through the
// calls the program uses: the icon in both sizes (drawn and compared with the .ico file, read
// here on its own), menu 128, dialog 102 against the table of its controls, the version block.
#include "app/resource.h"
#include "platform/WinApi.h"
#include "platform/afx/AfxRes.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/gdi/internal/Painter.h"
#include "platform/kernel/Resources.h"
#include "platform/user/Icon.h"
#include "platform/user/MenuResource.h"
#include "platform/user/StringResource.h"
#include "platform/user/dialog/internal/DialogTemplate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// The handle of the running executable, which here is the test binary, so the compiled resources
// have to be linked into it.
HINSTANCE program() {
    return GetModuleHandleA(nullptr);
}

// The pointer refers to the resource's own memory, so callers neither free it nor write to it.
// Each test checks the handle from FindResourceA before passing it on.
const BYTE* bytesOf(HRSRC resource) {
    return static_cast<const BYTE*>(LockResource(LoadResource(program(), resource)));
}

// Assembles a little-endian value byte by byte, so `p` needs no alignment: the bytes 09 04 give
// 0x0409.
WORD word(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}
// The low word comes first. The cast to DWORD before the shift keeps a high word of 0x8000 or more
// out of the sign bit of an int.
DWORD dword(const BYTE* p) {
    return word(p) | (static_cast<DWORD>(word(p + 2)) << 16);
}

// ---- the icon ----

// One image of the .ico file, decoded independently of the platform: colour (as COLORREF) or
// nothing where the AND mask lets the background through.
struct ExpectedImage {
    int size = 0;
    // Row by row from the top, so pixel (x, y) is at y * size + x. readIco turns the file's
    // bottom-up rows round to get this order.
    std::vector<std::optional<COLORREF>> pixels;
};

std::vector<ExpectedImage> readIco() {
    std::ifstream in(std::string(HLVRY_SOURCE_DIR) + "/app/res/Hlvry.ico", std::ios::binary);
    const std::vector<BYTE> f{std::istreambuf_iterator<char>(in), {}};
    std::vector<ExpectedImage> images;
    // The header takes 6 bytes, with the image count at offset 4, and each directory entry 16,
    // with the image's file offset at entry offset 12.
    for (int i = 0; i < word(&f[4]); ++i) {
        const BYTE* e = &f[6 + 16 * i];
        const BYTE* b = &f[dword(e + 12)];
        EXPECT_EQ(word(b + 14), 4) << "16 colours";
        ExpectedImage image;
        // The entry's width byte serves as the height as well, so the images are taken to be
        // square. The height in the bitmap header would not do: in an icon it covers the colour
        // and mask rows together.
        image.size = e[0];
        const int n = image.size;
        // The 40-byte bitmap header is followed by 16 palette entries of 4 bytes, hence the 64
        // below. This layout holds only for 4 bits per pixel, which the check above reports on.
        const BYTE* palette = b + 40;
        const BYTE* colour = palette + 64;
        // Rows are padded to 4 bytes. At 4 bits per pixel, 32 pixels take 16 bytes and 16 pixels
        // take 8. The mask has one bit per pixel, so both sizes need 4 bytes a row there, two of
        // them padding at size 16.
        const int stride = (n * 4 + 31) / 32 * 4;
        const BYTE* mask = colour + stride * n;
        const int maskStride = (n + 31) / 32 * 4;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Stored rows run from the bottom up, so picture row 0 is stored row n - 1.
                const int row = n - 1 - y;
                // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 5. A
                // set bit means the background shows through, and the colour data is then not
                // looked at.
                if ((mask[row * maskStride + x / 8] >> (7 - x % 8)) & 1) {
                    image.pixels.push_back(std::nullopt);
                    continue;
                }
                const BYTE v = colour[row * stride + x / 2];
                // Two pixels share a byte, the left one in the high half: x = 3 reads the low half
                // of byte 1. Palette entries are stored blue, green, red, which is why the RGB
                // call below takes them in reverse.
                const BYTE* p = palette + 4 * (x % 2 ? v & 0xF : v >> 4);
                image.pixels.push_back(RGB(p[2], p[1], p[0]));
            }
        images.push_back(std::move(image));
    }
    return images;
}

// Draws `icon` at (2, 3) onto a grey background and compares every pixel with `expected`.
void expectDrawnAs(HICON icon, const ExpectedImage& expected) {
    constexpr COLORREF background = RGB(0x40, 0x80, 0x40);
    const int n = expected.size;
    HDC dc = CreateCompatibleDC(nullptr);
    // The bitmap leaves a margin of 2 pixels left and right and 3 above and below the icon, so
    // that drawing at the wrong offset or size shows up.
    HBITMAP bitmap = CreateBitmap(n + 4, n + 6, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    const RECT all{0, 0, n + 4, n + 6};
    FillRect(dc, &all, brush);
    // A width and height of 0 without DI_DEFAULTSIZE mean the icon's own size, so nothing is
    // stretched and pixels can be compared one to one.
    ASSERT_TRUE(DrawIconEx(dc, 2, 3, icon, 0, 0, 0, nullptr, DI_NORMAL));
    // The pixels are read straight from the platform's object table, so the comparison does not
    // depend on another GDI call.
    const gdi::Bitmap* pixels = gdi::ObjectTable::instance().find<gdi::Bitmap>(bitmap);
    ASSERT_NE(pixels, nullptr);
    auto pixel = [&](int x, int y) { return gdi::Painter::get(*pixels, x, y); };
    int opaque = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const auto& want = expected.pixels[static_cast<std::size_t>(y * n + x)];
            opaque += want.has_value();
            // Where the file's mask is transparent, the background colour must have survived.
            // ASSERT stops at the first wrong pixel instead of reporting up to 1024 of them.
            ASSERT_EQ(pixel(x + 2, y + 3), want.value_or(background))
                << n << " px at " << x << "," << y;
        }
    EXPECT_EQ(pixel(1, 1), background) << "nothing drawn outside the icon";
    // For the 32-pixel image, the opaque count must lie strictly between 512 and 1024. This also
    // catches an image that is wholly transparent or wholly opaque, for which the comparison above
    // would prove little.
    EXPECT_GT(opaque, n * n / 2) << "the face fills most of the icon";
    EXPECT_LT(opaque, n * n) << "the corners are transparent";
    // The bitmap has to leave the DC before it is deleted, since GDI does not delete a bitmap that
    // is still selected.
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(AppResources, IconComesInBothSizesAndDrawsAsTheFileHasIt) {
    const std::vector<ExpectedImage> ico = readIco();
    ASSERT_EQ(ico.size(), 2u);
    // The map points into `ico`, which is const and outlives it, so the pointers stay valid.
    std::map<int, const ExpectedImage*> bySize;
    for (const ExpectedImage& image : ico)
        bySize[image.size] = &image;
    // Both sizes are checked before the map is indexed: operator[] on an absent size would insert
    // a null pointer, which is dereferenced below.
    ASSERT_TRUE(bySize.count(32) && bySize.count(16));

    // LoadIconA takes the standard size and shares the icon.
    HICON large = LoadIconA(program(), MAKEINTRESOURCE(IDR_MAINFRAME));
    ASSERT_NE(large, nullptr);
    // The same handle coming back is what shows the icon to be shared.
    EXPECT_EQ(LoadIconA(program(), MAKEINTRESOURCE(IDR_MAINFRAME)), large);
    expectDrawnAs(large, *bySize[32]);
    // Destroying a shared icon reports success but leaves it loaded, as the next load confirms.
    EXPECT_TRUE(DestroyIcon(large));
    EXPECT_NE(LoadIconA(program(), MAKEINTRESOURCE(IDR_MAINFRAME)), nullptr) << "still shared";

    // The small image by the directory, as an icon of our own.
    const std::size_t before = gdi::liveObjectCount();
    // An icon group holds only a directory. Asked for 16 x 16, it yields the number of the RT_ICON
    // resource that has the image, and the icon is built from those bytes.
    HRSRC group = FindResourceA(program(), MAKEINTRESOURCE(IDR_MAINFRAME), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    const int id = LookupIconIdFromDirectoryEx(bytesOf(group), TRUE, 16, 16, LR_DEFAULTCOLOR);
    HRSRC image = FindResourceA(program(), MAKEINTRESOURCE(static_cast<WORD>(id)), RT_ICON);
    ASSERT_NE(image, nullptr);
    HICON small = CreateIconFromResourceEx(bytesOf(image), SizeofResource(program(), image), TRUE,
                                           IconResourceVersion, 16, 16, LR_DEFAULTCOLOR);
    ASSERT_NE(small, nullptr);
    expectDrawnAs(small, *bySize[16]);
    EXPECT_EQ(DeleteObject(small), FALSE) << "an icon is no GDI object";
    EXPECT_TRUE(DestroyIcon(small));
    // A second destroy fails because this icon was not shared: the first one really ended its
    // handle.
    EXPECT_FALSE(DestroyIcon(small));
    // Neither the icon's bitmaps nor the objects expectDrawnAs made may be left over. The count
    // was taken after the shared icon was loaded, so that one does not disturb it.
    EXPECT_EQ(gdi::liveObjectCount(), before);

    // A number the program has no icon for gives null, not some default icon.
    EXPECT_EQ(LoadIconA(program(), MAKEINTRESOURCE(129)), nullptr);
}

// ---- the menu ----

TEST(AppResources, MenuHasOnePopupFileWithClose) {
    HMENU menu = LoadMenuA(program(), MAKEINTRESOURCE(IDR_MAINFRAME));
    ASSERT_NE(menu, nullptr);
    // The counts are asserted because the calls after them address items by position 0.
    ASSERT_EQ(GetMenuItemCount(menu), 1);
    char text[32];
    GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "file");
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(GetMenuItemCount(file), 1);
    EXPECT_EQ(GetMenuItemID(file, 0), ID_APP_EXIT);
    EXPECT_EQ(ID_APP_EXIT, 0xE141u);
    GetMenuStringA(file, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Close");
    // Destroying the menu takes its popups along, so `file` is not destroyed separately and its
    // handle must be dead afterwards.
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(file)) << "the popup goes with its menu";
}

// ---- the dialog ----

// The control styles of templates; WS_ ones come from the window system's headers.
namespace style {
// The BS_ values are numbers in the low bits, not flags to combine: 0x3 is a check box, not 0x1
// with 0x2. The zero values, here and among the ES_ and SS_ ones, add nothing to a style and only
// make the table readable.
constexpr DWORD BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_AUTOCHECKBOX = 0x3,
                BS_GROUPBOX = 0x7, BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD ES_LEFT = 0x0, ES_CENTER = 0x1, ES_AUTOHSCROLL = 0x80;
constexpr DWORD SS_LEFT = 0x0, SS_CENTER = 0x1, SS_ICON = 0x3, SS_SUNKEN = 0x1000;
constexpr DWORD UDS_SETBUDDYINT = 0x2, UDS_ALIGNRIGHT = 0x4, UDS_AUTOBUDDY = 0x10,
                UDS_ARROWKEYS = 0x20;
constexpr DWORD DS_SETFONT = 0x40, DS_MODALFRAME = 0x80;
// Every control in the template has these two, so the table leaves them out and the comparison
// adds them.
constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
} // namespace style

// All 32 bits are set because control ids in an extended template are DWORDs. Several controls
// share this value, so the table is matched by position, not by id.
constexpr DWORD NoId = 0xFFFFFFFF; // IDC_STATIC
constexpr DWORD IdOk = 1, IdCancel = 2;
constexpr WORD Button = user::ButtonClassNumber, Edit = user::EditClassNumber,
               Static = user::StaticClassNumber;

// One row of the table below. `classNumber` and `className` exclude each other, as a template
// names a class either by number or by text.
struct ExpectedControl {
    DWORD id;
    WORD classNumber; // 0: the class is named by `className`
    const char* className;
    DWORD style;      // besides WS_CHILD | WS_VISIBLE
    const char* text; // null: the title is icon 128
    SHORT x, y, cx, cy;
};

using namespace style;
// In template order, which is the tab order.
const ExpectedControl OptionControls[] = {
    {IDC_FONT_REF, Button, nullptr, BS_PUSHBUTTON | WS_TABSTOP, "Ref...", 194, 88, 28, 11},
    {IDC_SECCOLOR_REF, Button, nullptr, BS_PUSHBUTTON | WS_TABSTOP, "Ref...", 95, 122, 28, 11},
    {IDC_INTERVAL, Edit, nullptr, ES_CENTER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 176, 122,
     25, 12},
    {IDC_SPIN_INTERVAL, 0, "msctls_updown32",
     UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, "Spin1", 179, 122, 11, 11},
    {IdOk, Button, nullptr, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 175, 29, 50, 14},
    {IdCancel, Button, nullptr, BS_DEFPUSHBUTTON | WS_TABSTOP, "Cancel", 175, 50, 50, 14},
    {IDC_FACENAME, Static, nullptr, SS_LEFT | SS_SUNKEN | WS_GROUP, "", 36, 81, 151, 11},
    {IDC_SECCOLOR, Static, nullptr, SS_LEFT | SS_SUNKEN | WS_GROUP, "", 61, 122, 31, 11},
    {IDC_TEXTCOLOR, Static, nullptr, SS_LEFT | SS_SUNKEN | WS_GROUP, "", 36, 95, 31, 11},
    {NoId, Static, nullptr, SS_LEFT | WS_GROUP, "Point :", 72, 97, 18, 8},
    {IDC_POINT, Static, nullptr, SS_CENTER | SS_SUNKEN | WS_GROUP, "", 96, 95, 26, 11},
    {NoId, Static, nullptr, SS_LEFT | WS_GROUP, "Sec. Interval :", 129, 124, 46, 8},
    {NoId, Static, nullptr, SS_CENTER | WS_GROUP, "Copyright (C) Korvessa Lab.", 41, 29, 129, 9},
    {NoId, Static, nullptr, SS_CENTER | WS_GROUP, "Korvessa Lab.", 41, 41, 129, 9},
    {NoId, Static, nullptr, SS_CENTER | WS_GROUP, "Halvory Version 1.5", 41, 53, 129, 9},
    {NoId, Static, nullptr, SS_ICON, nullptr, 14, 36, 21, 23},
    {NoId, Button, nullptr, BS_GROUPBOX, "Time :", 7, 112, 220, 46},
    {NoId, Static, nullptr, SS_LEFT | WS_GROUP, "[sec]", 206, 124, 16, 8},
    {NoId, Button, nullptr, BS_GROUPBOX, "Font :", 7, 73, 219, 38},
    {NoId, Button, nullptr, BS_GROUPBOX, "Picture", 7, 159, 220, 59},
    {IDC_SHAPE, Button, nullptr, BS_AUTORADIOBUTTON | WS_GROUP, "Shape", 13, 202, 35, 10},
    {IDC_PICTURE_PATH, Edit, nullptr, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 13,
     183, 175, 14},
    {IDC_PICTURE_REF, Button, nullptr, BS_PUSHBUTTON | WS_TABSTOP, "Ref...", 193, 183, 28, 11},
    {IDC_SCROLL, Button, nullptr, BS_AUTORADIOBUTTON, "Scroll", 55, 202, 34, 10},
    {NoId, Static, nullptr, SS_LEFT | WS_GROUP, "name", 14, 82, 20, 8},
    {NoId, Static, nullptr, SS_LEFT | WS_GROUP, "color", 14, 97, 17, 8},
    {NoId, Static, nullptr, SS_LEFT | WS_GROUP, "Sec. Color", 20, 124, 37, 8},
    {IDC_USE_BITMAP, Button, nullptr, BS_AUTOCHECKBOX | WS_TABSTOP, "Use Bitmap", 14, 170, 70, 10},
    {IDC_TODAY, Static, nullptr, SS_CENTER | SS_SUNKEN | WS_GROUP, "", 55, 7, 113, 10},
    {IDC_SHOW_DATE, Button, nullptr, BS_AUTOCHECKBOX | WS_TABSTOP, " Display Day and Date", 19, 142,
     92, 10},
};

TEST(AppResources, OptionDialogTemplateHoldsEveryControl) {
    HRSRC resource = FindResourceA(program(), MAKEINTRESOURCE(IDD_OPTION), RT_DIALOG);
    ASSERT_NE(resource, nullptr);
    // The parser gets the resource's size along with its bytes, and the truncation loop at the end
    // of the test relies on it respecting that size.
    const auto parsed =
        user::DialogTemplate::parse(bytesOf(resource), SizeofResource(program(), resource));
    ASSERT_TRUE(parsed.has_value());
    const user::DialogTemplate& t = *parsed;
    EXPECT_TRUE(t.extended);
    EXPECT_EQ(t.style,
              WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(t.exStyle, WS_EX_APPWINDOW);
    EXPECT_EQ(t.title, "Version Info. & Clock Option");
    // Comparing the four numbers as one vector shows the whole rectangle when any of them is off.
    EXPECT_EQ((std::vector<int>{t.x, t.y, t.cx, t.cy}), (std::vector<int>{0, 0, 236, 224}));
    EXPECT_TRUE(t.menu.empty());
    EXPECT_TRUE(t.windowClass.empty());
    // The font fields are only looked at once the template is known to have a font.
    ASSERT_TRUE(t.hasFont);
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.faceName, "MS Sans Serif");
    EXPECT_EQ(t.weight, 0);
    EXPECT_EQ(t.italic, FALSE);

    // Asserted, because the loop indexes the table with the template's positions and would run
    // past its end if the template had more items.
    ASSERT_EQ(t.items.size(), std::size(OptionControls));
    for (std::size_t i = 0; i < t.items.size(); ++i) {
        const user::DialogItem& item = t.items[i];
        const ExpectedControl& want = OptionControls[i];
        // Adds the position and text to each failure in this iteration, as many controls have the
        // same id. The icon row has a null text, which must not reach std::string.
        SCOPED_TRACE("control " + std::to_string(i) + " (" + (want.text ? want.text : "icon") +
                     ")");
        EXPECT_EQ(item.id, want.id);
        // The `true` marks a name given by number, as with 0x80-style class atoms; a name given by
        // text has `false` and its string instead.
        if (want.classNumber) {
            EXPECT_EQ(item.windowClass, (user::TemplateName{want.classNumber, true, {}}));
        } else {
            EXPECT_EQ(item.windowClass, (user::TemplateName{0, false, want.className}));
        }
        EXPECT_EQ(item.style, want.style | Child);
        EXPECT_EQ(item.exStyle, 0u);
        if (want.text) {
            EXPECT_EQ(item.title, (user::TemplateName{0, false, want.text}));
        } else {
            // The title of the icon control is a resource number, not text: the same IDR_MAINFRAME
            // the icon test loads.
            EXPECT_EQ(item.title, (user::TemplateName{IDR_MAINFRAME, true, {}}));
        }
        EXPECT_EQ((std::vector<int>{item.x, item.y, item.cx, item.cy}),
                  (std::vector<int>{want.x, want.y, want.cx, want.cy}));
        EXPECT_TRUE(item.creationData.empty());
    }
    // A template cut anywhere short is refused, not read past its end.
    const DWORD size = SizeofResource(program(), resource);
    // Only the stated length shrinks; the bytes behind it are still there, so a parser ignoring
    // the length would succeed and fail the test. Steps of 7 keep the loop short yet reach every
    // alignment: 0, 7, 14 and 21 leave 0, 3, 2 and 1 when divided by 4.
    for (DWORD cut = 0; cut < size; cut += 7)
        EXPECT_FALSE(user::DialogTemplate::parse(bytesOf(resource), cut).has_value()) << cut;
}

// ---- the version block ----

struct VersionNode {
    std::u16string key;
    // 1 for text, 0 for binary data. It decides the unit in which the value's length is counted.
    WORD type = 0;
    std::vector<BYTE> value;
    std::vector<VersionNode> children;
};

// Reads one block at `p` (length, value length, type, key, value, children, each DWORD-aligned
// from the start of the resource).
VersionNode readVersionNode(const BYTE* base, std::size_t at) {
    // Works with offsets from `base` rather than pointers, because the padding counts from the
    // start of the resource, also for nested blocks.
    VersionNode n;
    const BYTE* p = base + at;
    const WORD length = word(p);
    const WORD valueLength = word(p + 2);
    n.type = word(p + 4);
    std::size_t i = at + 6;
    // The key has no stored length; it ends at a zero word, which is where `i` stops.
    for (WORD c = word(base + i); c; c = word(base + i)) {
        n.key.push_back(static_cast<char16_t>(c));
        i += 2;
    }
    // The 2 steps over the key's terminator, the rest rounds up to a multiple of 4. For the root,
    // 6 bytes of header and 15 characters put `i` at 36, then 38, so the value starts at 40.
    i = (i + 2 + 3) & ~std::size_t(3);
    // A text value gives its length in 16-bit characters, a binary one in bytes. Without the
    // doubling, half of each string would be lost and the children would be sought in the wrong
    // place.
    const std::size_t valueBytes = n.type == 1 ? valueLength * 2u : valueLength;
    n.value.assign(base + i, base + i + valueBytes);
    i = (i + valueBytes + 3) & ~std::size_t(3);
    // `length` covers the whole block with its children, so whatever follows the value up to that
    // end is child blocks.
    while (i < at + length) {
        n.children.push_back(readVersionNode(base, i));
        // A block's length leaves out the padding after it, so the position is rounded up again to
        // reach the next sibling.
        i = (i + word(base + i) + 3) & ~std::size_t(3);
    }
    return n;
}

// Looks at direct children only and returns the first match or null. The pointer refers into `n`,
// which has to outlive it.
const VersionNode* child(const VersionNode& n, const std::u16string& key) {
    for (const VersionNode& c : n.children)
        if (c.key == key)
            return &c;
    return nullptr;
}

// Zero words are skipped, so the terminator counted in the value does not end up in the text and
// the result compares equal to a plain literal.
std::u16string textOf(const VersionNode& n) {
    std::u16string s;
    for (std::size_t i = 0; i + 1 < n.value.size(); i += 2)
        if (char16_t c = static_cast<char16_t>(word(&n.value[i])))
            s.push_back(c);
    return s;
}

TEST(AppResources, VersionBlockNamesTheProgramAndItsVersion) {
    HRSRC resource = FindResourceA(program(), MAKEINTRESOURCE(VS_VERSION_INFO), RT_VERSION);
    ASSERT_NE(resource, nullptr);
    const BYTE* base = bytesOf(resource);
    EXPECT_EQ(word(base), SizeofResource(program(), resource));
    const VersionNode root = readVersionNode(base, 0);
    EXPECT_EQ(root.key, u"VS_VERSION_INFO");
    // The fixed version data is read at offsets up to 36 below, so its size is asserted first.
    ASSERT_EQ(root.value.size(), 52u);
    EXPECT_EQ(dword(&root.value[0]), 0xFEEF04BDu);
    // The high word is the major number and the low word the minor one: 0x00010005 is 1 and 5. The
    // DWORD at offset 12 carries the two remaining parts, both 0.
    EXPECT_EQ(dword(&root.value[8]), 0x00010005u) << "file version 1.5";
    EXPECT_EQ(dword(&root.value[12]), 0u);
    EXPECT_EQ(dword(&root.value[16]), 0x00010005u) << "product version 1.5";
    EXPECT_EQ(dword(&root.value[36]), 1u) << "an application";

    const VersionNode* strings = child(root, u"StringFileInfo");
    ASSERT_NE(strings, nullptr);
    // The key is the language and the code page in hexadecimal: 0409 and 04b0, which is 1200. The
    // Translation value at the end of the test must hold the same pair, since readers use it to
    // find this block.
    const VersionNode* english = child(*strings, u"040904b0");
    ASSERT_NE(english, nullptr);
    const std::map<std::u16string, std::u16string> expected = {
        {u"CompanyName", u"Korvessa Lab."}, {u"ProductName", u"Halvory"},
        {u"FileVersion", u"1.5"},           {u"ProductVersion", u"1.5"},
        {u"InternalName", u"Hlvry"},        {u"OriginalFilename", u"Hlvry"},
    };
    for (const auto& [key, text] : expected) {
        const VersionNode* v = child(*english, key);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->type, 1);
        EXPECT_EQ(textOf(*v), text);
    }
    // Only its presence is checked; the wording is left open.
    ASSERT_NE(child(*english, u"LegalCopyright"), nullptr);

    const VersionNode* vars = child(root, u"VarFileInfo");
    ASSERT_NE(vars, nullptr);
    const VersionNode* translation = child(*vars, u"Translation");
    ASSERT_NE(translation, nullptr);
    ASSERT_EQ(translation->value.size(), 4u);
    EXPECT_EQ(word(&translation->value[0]), 0x0409);
    EXPECT_EQ(word(&translation->value[2]), 1200);
}

TEST(AppResources, NoStringResource128SoTheFrameHasNoTitle) {
    // The buffer starts out non-empty, so the check for "" proves that the failed load wrote a
    // terminator instead of leaving the buffer alone.
    char text[16] = "x";
    EXPECT_EQ(LoadStringA(program(), IDR_MAINFRAME, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    // The number 128 is shared by the icon and the menu, but no accelerator table goes with it.
    EXPECT_EQ(FindResourceA(program(), MAKEINTRESOURCE(IDR_MAINFRAME), RT_ACCELERATOR), nullptr);
}

} // namespace
