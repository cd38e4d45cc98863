// The region file reader over arbitrary text, opened as a design and imported into a board
// that already has a package of the same name: any input must be read without a crash or a
// hang, and what was read must write back out.
#include <cstddef>
#include <cstdint>

#include "core/errortrap.h"
#include "core/memstream.h"
#include "core/uihooks.h"
#include "layout/connectionlist.h"
#include "layout/coordio.h"
#include "layout/copperstore.h"
#include "layout/cpadstyle.h"
#include "layout/libcache.h"
#include "layout/netlistpart.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/regionfile.h"
#include "layout/strategy.h"
#include "layout/styletable.h"
#include "layout/symbol.h"
#include "layout/tracestyle.h"

namespace {
class QUIET : public UIHOOKS {
public:
    void alert_warning(const char*) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    static QUIET quiet;
    set_ui_hooks(&quiet);
    pad_styles.add_or_replace(new CPADSTYLE("C60", 152400, 76200));
    trace_styles.add_or_replace(new TRACESTYLE("T10", 25400));
    create_reserved_nets(net_table);
    strategy_table.make("SIGNAL");
    package_cache.add(new PACKAGE("DIL4"));
    unit_factor = 1;
    trap_run([&] {
        MEMSTREAM in;
        in.write(data, static_cast<int>(size));
        in.rewind();
        BOX work(-15240000, -12700000, 15240000, 12700000);
        read_region_stream(in, "fuzz.rgn", 1, work);
        MEMSTREAM out;
        write_region_stream(out, work, nullptr);
    });
    object_list.free_live();
    object_list.free_deleted();
    connection_list.clear();
    copper_store.clear();
    netlist_clear();
    package_cache.clear();
    symbol_cache.clear();
    nets_clear();
    strategy_table.clear();
    pad_styles.clear();
    trace_styles.clear();
    unit_factor = 1;
    set_ui_hooks(nullptr);
    return 0;
}
