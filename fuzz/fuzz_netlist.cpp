// The netlist import over arbitrary text, onto a small board of two placed components: any
// input must be read to its end without a crash or a hang, and leave a board whose pins,
// parts and nets agree.
#include <cstddef>
#include <cstdint>

#include "core/errortrap.h"
#include "core/memstream.h"
#include "core/uihooks.h"
#include "layout/component.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/cpadstyle.h"
#include "layout/libcache.h"
#include "layout/netlistimport.h"
#include "layout/netlistpart.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/strategy.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"

namespace {
// Warnings (unknown pins) are counted, not shown.
class QUIET : public UIHOOKS {
public:
    void alert_warning(const char*) override {}
};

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
    static QUIET quiet;
    set_ui_hooks(&quiet);
    pad_styles.add_or_replace(new CPADSTYLE("C60", 152400, 76200));
    trace_styles.add_or_replace(new TRACESTYLE("T10", 25400));
    create_reserved_nets(net_table);
    strategy_table.make("SIGNAL");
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
    object_list.free_live();
    object_list.free_deleted();
    connection_list.clear();
    copper_store.clear();
    netlist_clear();
    package_cache.clear();
    nets_clear();
    strategy_table.clear();
    pad_styles.clear();
    trace_styles.clear();
    set_ui_hooks(nullptr);
    return 0;
}
