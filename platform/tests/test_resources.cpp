// Menus, cursors, icons and bitmaps read from a resources library.
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "platform/resfile.h"
#include "platform/tests/winfixture.h"
#include "platform/winres.h"

namespace {

// Builds a resources library byte by byte in a temporary folder, then loads menus, cursors, icons
// and bitmaps from it through the usual calls. The helpers make the raw resource data, and
// write_library joins it into one file from a list of these entries. An entry is found by its type
// and either its name or its number; the ones here use id 0 with a name, or an empty name with a
// number. A cursor or icon needs two entries: a group found by name, and the image whose number
// the group holds.
struct ENTRY {
    WORD type, id;
    std::string name;
    std::vector<BYTE> data;
};

// A resources library with the given entries, laid out as the resource compiler writes it.
std::string write_library(const QTemporaryDir& dir, const std::vector<ENTRY>& entries) {
    // The header is 16 bytes of magic, the version and the entry count: 24 bytes in all.
    std::vector<BYTE> f(RESFILE_MAGIC, RESFILE_MAGIC + 16);
    auto put32 = [](std::vector<BYTE>& v, uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v.push_back(BYTE(x >> (8 * i)));
    };
    put32(f, RESFILE_VERSION);
    put32(f, uint32_t(entries.size()));
    size_t dirSize = 0;
    // A directory entry takes 2 + 2 + 1 bytes for type, id and name length, then the name, then 4
    // + 4 for offset and size. This sum must match what the loop further down writes.
    for (const ENTRY& e : entries)
        dirSize += 5 + e.name.size() + 8;
    // Data starts at the next multiple of 4: one entry with an eight-letter name ends the
    // directory at 24 + 21 = 45, so at becomes 48.
    size_t at = (f.size() + dirSize + 3) / 4 * 4;
    std::vector<size_t> offsets;
    // The directory stands before the data but holds its offsets, so all of them are worked out
    // before anything is written.
    for (const ENTRY& e : entries) {
        offsets.push_back(at);
        at = (at + e.data.size() + 3) / 4 * 4;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const ENTRY& e = entries[i];
        f.push_back(BYTE(e.type)), f.push_back(BYTE(e.type >> 8));
        f.push_back(BYTE(e.id)), f.push_back(BYTE(e.id >> 8));
        // The length takes one byte and no zero follows the name, so a name may have at most 255
        // characters.
        f.push_back(BYTE(e.name.size()));
        f.insert(f.end(), e.name.begin(), e.name.end());
        put32(f, uint32_t(offsets[i]));
        put32(f, uint32_t(e.data.size()));
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        // The offsets only grow, so this never cuts data off; it fills the gap up to the aligned
        // start with zeros.
        f.resize(offsets[i], 0);
        f.insert(f.end(), entries[i].data.begin(), entries[i].data.end());
    }
    std::string path = dir.filePath("QUOR.DLL").toStdString();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
    return path;
}

// One popup with one item. MF_END marks the last entry of each level, and a popup entry has no id,
// so its text follows the flags directly.
std::vector<BYTE> menu_template() {
    std::vector<BYTE> b{0, 0, 0, 0};
    auto w = [&](WORD x) { b.push_back(BYTE(x)), b.push_back(BYTE(x >> 8)); };
    auto t = [&](const char* s) {
        // Menu text is stored in 16-bit units, so each plain character is widened.
        for (; *s; ++s)
            w(BYTE(*s));
        w(0);
    };
    w(MF_POPUP | MF_END);
    t("&File");
    w(MF_END);
    w(0x11);
    t("&Load");
    return b;
}

// Four bytes of hot spot at 0, 0 come first, then the header, the palette and two masks.
std::vector<BYTE> blank_cursor() {
    std::vector<BYTE> r{0, 0, 0, 0};
    // The height is 64 for a 32-line cursor because it counts both masks.
    BITMAPINFOHEADER h{40, 32, 64, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
    const BYTE* hb = reinterpret_cast<const BYTE*>(&h);
    r.insert(r.end(), hb, hb + 40);
    const BYTE pal[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    r.insert(r.end(), pal, pal + 8);
    // A line of 32 one-bit pixels takes 4 bytes, so each mask is 32 * 4 = 128 bytes. Colour bits
    // of 0 with mask bits of 1 leave the screen as it is, so nothing shows.
    r.insert(r.end(), 128, 0);
    r.insert(r.end(), 128, 0xFF);
    return r;
}

// Makes a group with one image. A cursor gives its size as two words with the height doubled, an
// icon as four single bytes; both take 4 bytes, so the fields after them lie at the same place.
std::vector<BYTE> group(WORD type, WORD w, WORD h, WORD bits, DWORD bytes, WORD id) {
    std::vector<BYTE> g{0, 0, BYTE(type), 0, 1, 0};
    auto w16 = [&](WORD x) { g.push_back(BYTE(x)), g.push_back(BYTE(x >> 8)); };
    if (type == 2) {
        w16(w);
        w16(WORD(h * 2));
    } else {
        g.push_back(BYTE(w));
        g.push_back(BYTE(h));
        g.push_back(0);
        g.push_back(0);
    }
    w16(1);
    w16(bits);
    for (int i = 0; i < 4; ++i)
        g.push_back(BYTE(bytes >> (8 * i)));
    w16(id);
    return g;
}

TEST_F(WinTest, MenusCursorsIconsAndBitmapsComeFromTheResourcesLibrary) {
    QTemporaryDir dir;
    std::vector<BYTE> cur = blank_cursor();
    // An icon image has no hot spot, so the cursor's first four bytes are left off.
    std::vector<BYTE> icon(cur.begin() + 4, cur.end());
    // A 2 x 1 monochrome packed DIB.
    std::vector<BYTE> dib(40 + 8 + 4, 0);
    BITMAPINFOHEADER bh{40, 2, 1, 1, 1, BI_RGB, 4, 0, 0, 2, 0};
    std::memcpy(dib.data(), &bh, 40);
    dib[44] = dib[45] = dib[46] = 255; // palette entry 1 white
    // The leftmost pixel is the highest bit: 0x40 is 01000000, so pixel 0 uses the black entry and
    // pixel 1 the white one.
    dib[48] = 0x40;                    // pixel 1 white
    // The group ids 7 and 8 must equal the numbers of the image entries, and the sizes passed are
    // those of the same data.
    std::string path =
        write_library(dir, {{RT_MENU, 0, "APPMENU", menu_template()},
                            {RT_GROUP_CURSOR, 0, "NULLCURSOR", group(2, 32, 32, 1, DWORD(cur.size()), 7)},
                            {RT_CURSOR, 7, "", cur},
                            {RT_GROUP_ICON, 0, "APPICON", group(1, 32, 32, 1, DWORD(icon.size()), 8)},
                            {RT_ICON, 8, "", icon},
                            {RT_BITMAP, 0, "GRAYBITMAP", dib}});
    HMODULE lib = LoadLibrary(path.c_str());
    ASSERT_NE(lib, nullptr);
    // The lower-case name finds "APPMENU", so names match without regard to case.
    HMENU m = LoadMenu(lib, "appmenu");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(m, 0), 0), 0x11u);
    DestroyMenu(m);
    EXPECT_EQ(LoadMenu(lib, "NOMENU"), nullptr);
    HCURSOR c = LoadCursor(lib, "NULLCURSOR");
    ASSERT_NE(c, nullptr);
    HCURSOR before = SetCursor(c);
    EXPECT_EQ(GetCursor(), c);
    SetCursor(before);
    EXPECT_EQ(LoadCursor(lib, "nullcursor"), c) << "a resource's cursor is shared: loaded again, the same";
    EXPECT_TRUE(DestroyCursor(c));
    EXPECT_EQ(LoadCursor(lib, "NULLCURSOR"), c) << "and outlives a destroy";
    HICON i = LoadIcon(lib, "APPICON");
    EXPECT_NE(i, nullptr);
    EXPECT_EQ(LoadIcon(lib, "APPICON"), i);
    HBITMAP b = LoadBitmap(lib, "GRAYBITMAP");
    ASSERT_NE(b, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, b);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
    // The DC goes first, because a bitmap cannot be deleted while it is selected into one.
    DeleteDC(dc);
    DeleteObject(b);
    // A class naming its menu gets it on every window.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = lib;
    wc.lpszMenuName = "APPMENU";
    wc.lpszClassName = "XJ_TEST_MENUCLASS";
    ASSERT_TRUE(RegisterClass(&wc));
    // No menu is passed here, so the one that GetMenu finds must come from the class.
    HWND w = CreateWindowEx(0, "XJ_TEST_MENUCLASS", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                            lib, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_NE(GetMenu(w), nullptr);
    // The order matters: a class cannot be unregistered while it has windows, and it refers to the
    // library until then.
    DestroyWindow(w);
    UnregisterClass("XJ_TEST_MENUCLASS", lib);
    FreeLibrary(lib);
}

} // namespace
