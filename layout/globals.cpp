// The global collections of the layout database, defined in one place so that they are made in
// this order and destroyed in the reverse one: objects first (their destructors release pins
// into the copper store and the ratsnest), the net strings last. Graphics follow named styles and
// symbol definitions, which therefore outlive every object; so do packages and netlist parts.
#include <memory>
#include <vector>

#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/designstyles.h"
#include "layout/libcache.h"
#include "layout/libset.h"
#include "layout/netlistpart.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/strategy.h"
#include "layout/styletable.h"
#include "layout/symbol.h"

std::vector<std::unique_ptr<char[]>> net_store_strings;
GSTYLETABLE graphic_styles;
TEXTSTYLETABLE text_styles;
LIBSET symbol_libraries(100, 0);
LIBCACHE symbol_cache(100, SYMBOL::create, &symbol_libraries);
// Package libraries carry index files: their pickers search by category and keyword.
LIBSET package_libraries(20, 1);
LIBCACHE package_cache(50, PACKAGE::create, &package_libraries);
STYLETABLE pad_styles(STYLETABLE::PAD_STYLES);
STYLETABLE trace_styles(STYLETABLE::TRACE_STYLES);
STRATEGYTABLE strategy_table;
NETTABLE net_table;
// Components point at netlist parts and parts back at them: the parts outlive the objects.
NETLISTPARTTABLE netlist_parts(500, 1);
NETLISTPARTTABLE unplaced_parts(500, 0);
PTRARRAYOF<GATE> gate_records(100);
namespace {
// The gate records are the design's own, as the parts are: they go when the program ends.
struct GATESATEXIT {
    ~GATESATEXIT() { gate_records.delete_all(); }
} gates_at_exit;
} // namespace
CONNECTIONLIST connection_list;
COPPERSTORE copper_store;
OBJECTLIST object_list;
