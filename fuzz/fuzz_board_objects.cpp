// The readers of board objects over arbitrary bytes: package blocks (of current and old
// libraries) and the layout-file records of components, free pads, graphics, bitmaps,
// dimensions and script blocks. A damaged record must be refused through the error trap,
// never crash, hang or read beyond its data; whatever was accepted must measure, draw and
// write again.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/errortrap.h"
#include "core/memstream.h"
#include "layout/bitmapobject.h"
#include "layout/component.h"
#include "layout/connectionlist.h"
#include "layout/coordio.h"
#include "layout/copperstore.h"
#include "layout/cpadstyle.h"
#include "layout/dimension.h"
#include "layout/graphicobject.h"
#include "layout/libcache.h"
#include "layout/netlistpart.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/padobject.h"
#include "layout/scriptblock.h"
#include "layout/styletable.h"
#include "layout/symbol.h"
#include "layout/tracestyle.h"
#include "output/testdevices/recorddvc.h"

namespace {
void exercise(LAYOUTOBJECT& o) {
    BOX b;
    o.get_bounds(b, BOUNDS_ALL);
    o.extent = b;
    int32_t d = 1000;
    o.hit_test(LAYERSET(LAYERSET_ALL_COPPER), 0, 0, d);
    RECORDDVC dvc;
    dvc.pass_through = false;
    o.draw(dvc, 0);
    MEMSTREAM out;
    o.write_binary(out);
}

LAYOUTOBJECT* make(int type) {
    switch (type) {
    case 0:
        return new COMPONENT();
    case 1:
        return new PADOBJECT();
    case 2:
        return new GRAPHICOBJECT();
    case 3:
        return new BITMAPOBJECT();
    case 4:
        return new DIMENSION();
    default:
        return new SCRIPTBLOCK();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1 << 16)) return 0;
    const uint8_t which = data[0] % 8;
    ++data;
    --size;
    // Each input starts from the same small design: one pad and one trace style.
    pad_styles.clear();
    trace_styles.clear();
    pad_styles.add_or_replace(new CPADSTYLE("C60", 152400, 76200));
    trace_styles.add_or_replace(new TRACESTYLE("T10", 25400));
    MEMSTREAM in;
    in.from_buffer(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    trap_run([&] {
        if (which < 2) {
            in.set_flags(which == 1 ? LIBITEM::NARROW_BLOCKS : 0);
            PACKAGE p("FUZZ");
            if (!p.read(in)) return;
            LABEL ref, value;
            p.init_labels(ref, value);
            RECORDDVC dvc;
            dvc.pass_through = false;
            p.draw({0, 0, 900, 1}, &dvc);
            COMPONENT placed("U1", "", &p, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 2700, 1});
            exercise(placed);
            MEMSTREAM out;
            p.write(out);
            return;
        }
        std::unique_ptr<LAYOUTOBJECT> o(make(which - 2));
        o->read_binary(in);
        exercise(*o);
    });
    object_list.free_live();
    object_list.free_deleted();
    connection_list.clear();
    copper_store.clear();
    netlist_clear();
    return 0;
}
