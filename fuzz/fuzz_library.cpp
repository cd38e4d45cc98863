// A part library and its index file from arbitrary bytes: the input is a 16-bit length, that
// many bytes of library file, then the index file. Opening, reading every part, the searches
// and a few changes must end in a clear error or success, never a crash, a hang or a read
// outside the data.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/errortrap.h"
#include "core/memstream.h"
#include "core/recordbuf.h"
#include "core/stringlist.h"
#include "layout/keywords.h"
#include "layout/libcache.h"
#include "layout/libitem.h"
#include "layout/library.h"

namespace {
const std::string& folder() {
    // In memory where the system offers it: every run rewrites both files.
    static const std::string dir = [] {
        std::string tmpl =
            access("/dev/shm", W_OK) == 0 ? "/dev/shm/fuzz-library-XXXXXX" : "/tmp/fuzz-library-XXXXXX";
        const char* d = mkdtemp(tmpl.data());
        std::string made = d ? d : "";
        static std::string remove_at_exit = made;
        if (d)
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(remove_at_exit, ignored);
            });
        return made.empty() ? std::string("/tmp") : made;
    }();
    return dir;
}

// An item that takes its block whole, as any part reader starts.
class BLOCKITEM : public LIBITEM {
public:
    using LIBITEM::LIBITEM;
    int write(STREAM& stream) override { return block_.write(stream); }
    int read(STREAM& stream) override { return block_.read(stream); }
    static LIBITEM* create(const char* name) { return new BLOCKITEM(name); }

private:
    RECORDBUF block_;
};

void put(const std::string& path, const uint8_t* data, size_t n) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (n) std::fwrite(data, 1, n, f);
        std::fclose(f);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t n = static_cast<size_t>(data[0] | data[1] << 8);
    if (n > size - 2) n = size - 2;
    const std::string lib_path = folder() + "/f.lib";
    put(lib_path, data + 2, n);
    put(folder() + "/f.IDX", data + 2 + n, size - 2 - n);

    // The same bytes as the parts section of a layout file.
    {
        LIBCACHE cache(50, BLOCKITEM::create, nullptr);
        MEMSTREAM section;
        section.from_buffer(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
        trap_run([&] { cache.read(section); });
        MEMSTREAM out;
        cache.write(out);
    }

    LIBRARY lib;
    trap_run([&] {
        if (!lib.open(lib_path.c_str(), nullptr, 1, 0)) return;
        for (int32_t i = 0; i < lib.directory().count(); ++i)
            lib.read_entry(lib.directory()[i]);
        KEYWORD keywords[4];
        int count = 0;
        split_keywords("4k7 \"cap\" 1? r*", keywords, count, 4, nullptr);
        lib.keyword_search(keywords, count, nullptr, nullptr, nullptr, nullptr, 1);
        STRINGLIST cats, types, suffixes;
        lib.collect_index_values(nullptr, nullptr, &cats, &types, nullptr, nullptr, &suffixes, 1);
        char slots[4][8];
        lib.get_prefixes(slots[0], 4);
    });
    if (!lib.is_open()) return 0;
    // Changes re-read the file first; each may be refused with its error.
    const uint8_t block[12] = {12, 0, 0, 0, 0, 0, 0, 0, 'f', 'u', 'z', 'z'};
    const int32_t first = lib.directory().count() ? lib.directory()[0]->offset : 0;
    trap_run([&] { lib.add("FUZZ1", block); });
    trap_run([&] { lib.rename("FUZZ1", "FUZZ2"); });
    trap_run([&] { lib.replace(first, block); });
    trap_run([&] {
        STRINGLIST names;
        names.add("ALIAS");
        lib.set_names(first, names);
    });
    trap_run([&] { lib.remove(first); });
    trap_run([&] {
        lib.hold_open(1);
        lib.add("FUZZ3", block);
        lib.hold_open(0);
    });
    return 0;
}
