// Style sections over arbitrary text: two sections read into a pad and a trace table, written
// and read again, every pad style measured, hit and drawn in every mode. A malformed section
// must give a table of sound styles, never a crash, a hang or a stack whose layers lead to a
// stack.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/errortrap.h"
#include "core/memstream.h"
#include "layout/padstack.h"
#include "layout/styletable.h"
#include "output/testdevices/recorddvc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    trap_run([&] {
        MEMSTREAM in;
        in.write(data, static_cast<int>(size));
        in.rewind();
        STYLETABLE pads(STYLETABLE::PAD_STYLES), traces(STYLETABLE::TRACE_STYLES);
        std::vector<int32_t> map;
        pads.read_section(in, &map);
        traces.read_section(in, &map);
        MEMSTREAM out;
        pads.write_section(out, "PAD STYLES");
        traces.write_section(out, "TRACE STYLES");
        out.rewind();
        STYLETABLE again(STYLETABLE::PAD_STYLES);
        again.read_section(out, nullptr);
        RECORDDVC device;
        device.pass_through = false;
        for (int32_t i = 0; i < pads.count(); ++i) {
            const PADSTYLE* s = pads.pad(i);
            if (s->is_stack())
                for (int layer = 0; layer < STACK_LAYER_SLOTS; ++layer) {
                    const PADSTYLE* l = static_cast<const PADSTACK*>(s)->layer_style(layer);
                    if (l != nullptr && l->is_stack()) __builtin_trap();
                }
            s->bounds(TRANSFORM{1000, -1000, 450, 1});
            s->hit_test(12345, -6789);
            for (int mode = 0; mode < 16; ++mode) {
                s->draw(LAYERSET_ALL_COPPER, TRANSFORM{0, 0, 900, 0}, 1, device, mode);
                device.reset();
            }
        }
    });
    return 0;
}
