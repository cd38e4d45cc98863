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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static bool quiet = [] {
        set_message_box_hook([](HWND, const char*, const char*, UINT) { return IDOK; });
        return true;
    }();
    (void)quiet;
    bool whole = size >= 16 && std::memcmp(data, RESFILE_MAGIC, 16) == 0;
    std::string given(reinterpret_cast<const char*>(data), size);
    std::string bytes = whole ? given : resfile_with_one(RT_RCDATA, "T", given);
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
