// The graphics records over arbitrary bytes: symbol bodies with their binary graphic records
// (current and old libraries), labels and text blocks on streams, and region-file text. A
// damaged record must be refused through the error trap or passed over, never crash, hang or
// read out of its block; whatever was accepted must measure, draw and write again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/errortrap.h"
#include "core/memstream.h"
#include "core/ptrarray.h"
#include "core/recordbuf.h"
#include "core/stringlist.h"
#include "layout/coordio.h"
#include "layout/gobject.h"
#include "layout/label.h"
#include "layout/libcache.h"
#include "layout/regionreader.h"
#include "layout/regionwriter.h"
#include "layout/symbol.h"
#include "layout/textblock.h"
#include "output/testdevices/recorddvc.h"

namespace {
// Everything a reader accepted is used once more.
void exercise(const SYMBOL& s) {
    BOX b;
    s.bounds(b);
    int32_t best = 1000;
    s.hit_test({0, 0}, best);
    RECORDDVC dvc;
    dvc.pass_through = false;
    s.draw({0, 0, 900, 1}, dvc, 0);
    STRINGLIST names;
    PTRARRAY styles;
    s.collect_used(names, styles);
    PTRARRAYOF<GOBJECT> loose;
    s.explode(nullptr, loose, {0, 0, 0, 0});
    loose.delete_all();
    RECORDBUF out(4096, 1);
    s.write(out);
    MEMSTREAM text;
    REGIONWRITER w(text);
    for (int32_t i = 0; i < s.members.count(); ++i)
        s.members[i]->write_text(w);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1 << 16)) return 0;
    const uint8_t which = data[0] % 5;
    ++data;
    --size;
    symbol_cache.clear();
    trap_run([&] {
        switch (which) {
        case 0:
        case 1: {
            RECORDBUF b(4096, which == 0);
            if (size > 0) std::memcpy(b.append(static_cast<int32_t>(size)), data, size);
            SYMBOL s("FUZZ");
            s.read(b);
            exercise(s);
            break;
        }
        case 2: {
            MEMSTREAM m;
            m.from_buffer(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
            TEXTBLOCK t(nullptr, TEXTSTYLE());
            if (t.read_binary(m, 30)) {
                t.extent(1);
                RECORDDVC dvc;
                dvc.pass_through = false;
                t.draw(dvc, 0, 0);
                MEMSTREAM out;
                t.write_binary(out);
            }
            break;
        }
        default: {
            MEMSTREAM m;
            m.from_buffer(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
            REGIONREADER r(m);
            r.versions[1] = which == 3 ? REGIONREADER::CURRENT_VERSION : 205;
            r.set_unit_factor(which == 3 ? 1 : 2540);
            SYMBOL s("FUZZ");
            for (int i = 0; i < 64 && r.peek() >= 0; ++i) {
                LABEL l;
                if (r.peek() == '"') {
                    l.read_text(r);
                    continue;
                }
                if (GOBJECT* g = read_gobject_text(r)) s.append(g);
            }
            exercise(s);
            break;
        }
        }
    });
    symbol_cache.clear();
    return 0;
}
