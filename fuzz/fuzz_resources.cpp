// The resources library reader and the string table parser on arbitrary bytes. An input that
// begins with the library's magic is a whole library file; any other is the contents of one
// string table resource inside a well-formed library.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/strtable.h"
#include "fuzz/memfile.h"
#include "platform/msgbox.h"
#include "platform/winres.h"

namespace {
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string library_of(const uint8_t* data, size_t size) {
    std::string s(RESFILE_MAGIC, 16);
    put32(s, RESFILE_VERSION);
    put32(s, 1);
    s += std::string("\x0a\x00\x00\x00\x01T", 6);
    put32(s, 40);
    put32(s, static_cast<uint32_t>(size));
    s.resize(40, '\0');
    s.append(reinterpret_cast<const char*>(data), size);
    return s;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static bool quiet = [] {
        set_message_box_hook([](HWND, const char*, const char*, UINT) { return IDOK; });
        return true;
    }();
    (void)quiet;
    bool whole = size >= 16 && std::memcmp(data, RESFILE_MAGIC, 16) == 0;
    std::string bytes =
        whole ? std::string(reinterpret_cast<const char*>(data), size) : library_of(data, size);
    MEMFILE file(bytes.data(), bytes.size());
    HMODULE m = LoadLibrary(file.path().c_str());
    if (!m) return 0;
    strtable_set_module(m);
    STRTABLE table("T,APPLNSTRINGS", 0);
    STRKEY key;
    const char* text;
    for (int32_t i = 0; table.entry_at(i, &key, &text); ++i)
        if (key.name)
            table.text(key.name);
        else
            table.text(key.id);
    table.clear();
    strtable_set_module(nullptr);
    FreeLibrary(m);
    return 0;
}
