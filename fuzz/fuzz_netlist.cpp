// The netlist import over arbitrary text, onto a small board of two placed components: any
// input must be read to its end without a crash or a hang, and leave a board whose pins,
// parts and nets agree.
#include <cstddef>
#include <cstdint>

#include "core/errortrap.h"
#include "core/memstream.h"
#include "fuzz/fuzzdesign.h"
#include "layout/component.h"
#include "layout/netlistimport.h"

namespace {
PACKAGE* four_pins() {
    PTRARRAY rows, tracks;
    for (int i = 0; i < 4; ++i) {
        auto* row = new PINROW{};
        row->pad.init(LAYER_TOP_COPPER, 100000 * i, 0, 0, 0);
        row->pad.flags = 0;
        row->name[0] = static_cast<char>('1' + i);
        rows.insert(row, -1);
    }
    return new PACKAGE("DIL4", TRANSFORM{0, 0, 0, 0}, nullptr, rows, tracks, PROPERTYTEXT(""));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    FUZZDESIGN design;
    PACKAGE* pkg = four_pins();
    package_cache.add(pkg);
    (new COMPONENT("U1", "", pkg, LAYERSET(LAYER_TOP_SILK), TRANSFORM{0, 0, 0, 0}))->attach();
    (new COMPONENT("U2", "", pkg, LAYERSET(LAYER_TOP_SILK), TRANSFORM{0, 1000000, 900, 0}))->attach();
    trap_run([&] {
        MEMSTREAM in;
        in.write(data, static_cast<int>(size));
        in.rewind();
        read_netlist(&in);
        // Every pin row's net and every placed pin's net is a live string of the table or a
        // reserved one.
        for (int32_t i = 0; i < netlist_parts.count(); ++i) {
            const NETLISTPART* part = netlist_parts.part(i);
            if ((part->pin_map == nullptr) != (part->pin_count == 0)) __builtin_trap();
            for (int32_t r = 0; r < part->pin_count; ++r)
                if (NET n = part->pin_map[r].net; n != nullptr && !net_table.contains(n)) __builtin_trap();
        }
        read_netlist(nullptr);
    });
    return 0;
}
