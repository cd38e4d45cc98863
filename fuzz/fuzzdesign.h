#pragma once
// A small design that each fuzz input starts from and leaves empty again: one pad and one
// trace style, the reserved nets and "SIGNAL", warnings kept off the screen.
#include "core/uihooks.h"
#include "layout/connectionlist.h"
#include "layout/coordio.h"
#include "layout/copperstore.h"
#include "layout/cpadstyle.h"
#include "layout/designdoc.h"
#include "layout/libcache.h"
#include "layout/netlistpart.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/strategy.h"
#include "layout/styletable.h"
#include "layout/symbol.h"
#include "layout/tracestyle.h"

class FUZZDESIGN : public UIHOOKS {
public:
    FUZZDESIGN() {
        set_ui_hooks(this);
        pad_styles.add_or_replace(new CPADSTYLE("C60", 152400, 76200));
        trace_styles.add_or_replace(new TRACESTYLE("T10", 25400));
        create_reserved_nets(net_table);
        strategy_table.make("SIGNAL");
    }
    ~FUZZDESIGN() override {
        DESIGNDOC cleared;
        layout_clear(cleared);
        nets_clear();
        set_ui_hooks(nullptr);
    }
    FUZZDESIGN(const FUZZDESIGN&) = delete;
    FUZZDESIGN& operator=(const FUZZDESIGN&) = delete;
    void alert_warning(const char*) override {}
};
