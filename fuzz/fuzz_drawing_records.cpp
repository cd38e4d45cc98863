// The drawing records over arbitrary bytes: path records, packed graphic and text styles and
// the named style tables. A damaged record must be refused through the error trap, never
// crash, hang or read out of its block; a path that was accepted must walk to its end.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/closeststate.h"
#include "core/errortrap.h"
#include "core/memstream.h"
#include "core/path.h"
#include "core/pointarray.h"
#include "core/recordbuf.h"
#include "output/namedgstyle.h"
#include "output/namedtextstyle.h"

namespace {

void fill(RECORDBUF& b, const uint8_t* data, size_t size) {
    if (size > 0) std::memcpy(b.append(static_cast<int32_t>(size)), data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1 << 16)) return 0;
    const uint8_t which = data[0] % 4;
    ++data;
    --size;
    trap_run([&] {
        RECORDBUF b(4096, 1);
        fill(b, data, size);
        switch (which) {
        case 0: {
            PATH p;
            p.read(b);
            POINTARRAY flat;
            p.flatten(flat, 0);
            int32_t best = -1;
            p.hit_test(0, 0, best);
            CLOSESTSTATE state;
            POINT at{0, 0};
            p.closest_element(state, at, 1000);
            p.tidy();
            p.split_runs();
            p.merge_runs();
            RECORDBUF out(4096, 1);
            p.write(out);
            break;
        }
        case 1: {
            GSTYLE s;
            s.unpack(b, nullptr);
            break;
        }
        case 2: {
            TEXTSTYLE t;
            t.unpack(b, nullptr);
            break;
        }
        default: {
            MEMSTREAM m;
            m.from_buffer(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
            GSTYLETABLE g;
            NAMEDGSTYLE::read_table(g, m);
            m.rewind();
            TEXTSTYLETABLE t;
            NAMEDTEXTSTYLE::read_table(t, m);
            break;
        }
        }
    });
    return 0;
}
