// The global collections of the layout database, defined in one place so that they are made in
// this order and destroyed in the reverse one: objects first (their destructors release pins
// into the copper store and the ratsnest), the net strings last.
#include <memory>
#include <vector>

#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/strategy.h"
#include "layout/styletable.h"

std::vector<std::unique_ptr<char[]>> net_store_strings;
STYLETABLE pad_styles(STYLETABLE::PAD_STYLES);
STYLETABLE trace_styles(STYLETABLE::TRACE_STYLES);
STRATEGYTABLE strategy_table;
NETTABLE net_table;
CONNECTIONLIST connection_list;
COPPERSTORE copper_store;
OBJECTLIST object_list;
