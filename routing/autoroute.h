#pragma once
// The autorouter: it turns open ratsnest connections into tracks and vias. A run sets up the
// routing grids and the fan-out groups, then repeats a sequence of passes over the connections,
// each choosing its connections, ordering them and handing them one by one to a router: the
// pattern router of the no-via pass or the maze router. The sequence runs inside an error
// trap, so a pass can end the run by raising an error. Before each rip-up pass the design is
// kept in a memory stream when the run has routed more connections than ever before; when the
// run ends worse, it may fall back to that copy.
//
// The command (code 0x69 of the global command table: undo snapshot, refused while the design
// is read-only) is autoroute; the routing work is autoroute_run with the options the form
// "tl_arf" binds (AUTOROUTEOPTIONS, kept while the program runs). Progress goes to the status
// bar (status message 777), the Esc poll through LAYOUTHOOKS::user_abort, views and questions
// through the layout database's hooks; headless a run is never broken off and no copy is
// restored unless another cycle asks for it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/layerset.h"
#include "layout/net.h"
#include "platform/wintypes.h"

class CELLQUEUE;
class CONNECTION;
class DESIGNDOC;
class FORM;
class ROUTE;
class ROUTECONTEXT;
class STRATEGY;
class STREAM;
struct GRIDCELL;
struct PADREC;

constexpr int32_t CMD_AUTOROUTE = 0x69;

// The grid choices: the routing grid is 2540000 / n units (50, 25, 20 or 10 th).
constexpr int32_t AUTOROUTE_GRIDS[4] = {20, 40, 50, 100};

// The options of the form, in its order.
struct AUTOROUTEOPTIONS {
    int32_t connections = 0; // 0 every open connection, 1 only tagged ones, 2 only untagged ones
    int32_t grid = 3;        // index into AUTOROUTE_GRIDS
    int32_t route = 1;       // 0: no routing is done
    int32_t tidy = 0;        // run the tidy step after routing
    int32_t shown = 1;       // shown only; no effect on routing
    int32_t cache = 1;       // keep the grids of every routing context ("CACHE")
    int32_t ripup = 1;       // allows the rip-up pass ("RIPUP")
    int32_t autotidy = 1;    // after a stalemate, restore and retry up to 3 times ("AUTOTIDY")
    int32_t infinite = 0;    // after a stalemate, restore and retry without limit ("INFINITE")
};
extern AUTOROUTEOPTIONS autoroute_options;
// The routing pitch of the last run (10 th at start); the form starts at the grid entry that
// matches it.
extern int32_t routing_pitch;
// The entry of AUTOROUTE_GRIDS whose grid is the pitch, 0 when none is.
int32_t autoroute_grid_index(int32_t pitch);

// Connection state bits beside the kind (bits 0-2): prepared for this run, waiting for rip-up,
// the retry flag; bits 16-31 count rip-up attempts.
enum : uint32_t {
    ROUTE_PREPARED = 0x100,
    ROUTE_WAITING = 0x200,
    ROUTE_RETRY = 0x400,
    ROUTE_RIPUP_STEP = 0x10000,
    // Kind 3: routed by this run (the ratsnest leaves such lines alone); kind 4 done.
    ROUTE_ROUTED = 3,
    ROUTE_DONE = 4,
};

// The passes, in the order of the table of the sequence.
enum : int {
    PASS_NOVIA = 0,
    PASS_PLANE_VIA = 1,
    PASS_MAZE = 2,
    PASS_NECK = 3,
    PASS_RIPUP = 4,
    PASS_RETRY = 5,
    PASS_CLEANUP = 6,
    PASS_COUNT = 7,
};
extern const char* const route_pass_names[PASS_COUNT];

// The router's data of a connection: kept in the connection's router fields.
int32_t route_crossings(const CONNECTION* c);
int32_t route_estimate(const CONNECTION* c);
int32_t route_last_result(const CONNECTION* c);
// last result x 10 / length estimate (0 without an estimate).
int32_t route_completion_ratio(const CONNECTION* c);
// The power plane assigned (an index into the run's plane list), -1 when none.
int32_t route_plane(const CONNECTION* c);

// The counters of a run.
struct ROUTECOUNTERS {
    int32_t total = 0;
    int32_t routed = 0;
    int32_t shown_best = 0;
    int32_t failed = 0;
    int32_t attempts = 0;
    int32_t stalemate = 0;
    int32_t stalemate_limit = 5;
};
extern ROUTECOUNTERS route_counters;

// A power plane of the design: a net and the layers of its zones.
struct POWERPLANE {
    NET net;
    LAYERSET layers;
};
extern std::vector<POWERPLANE> power_planes;
// Every object's power plane; entries of one net merged by adding the layers.
void build_power_plane_list();

// The command: the form "tl_arf" on the kept options (its grid starting at the routing pitch of
// the last run), then the routing when it is accepted. Answers 1 when it was accepted, 0 when it
// was cancelled or could not be shown.
int autoroute(DESIGNDOC& editor);
// The form on the options: 1 accepted, 0 cancelled, -1 when it could not be shown (no template).
int autoroute_form(AUTOROUTEOPTIONS& options);
// Its callback: "AUTOTIDY" and "INFINITE" enabled only while "RIPUP" is checked, "CACHE" checked
// and disabled, button 141 edits the net strategies (ROUTINGHOOKS::edit_strategies).
int autoroute_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);
// The routing work with the options (the form's variables): 1.
int autoroute_run(DESIGNDOC& editor, AUTOROUTEOPTIONS& options);

// Fills the pass's list from the work list; the count.
int32_t select_for_pass(std::vector<CONNECTION*>& work, int level, int pass, int32_t limit,
                        std::vector<CONNECTION*>& out);
// The no-via test of the first pass.
int novia_selectable(CONNECTION* c);
// 1 when any selected connection was routed (maze and pattern passes).
int route_pass(std::vector<CONNECTION*>& selected, int pass, int32_t limit);
// 1 when the connection is now routed.
int route_connection(CONNECTION* c, int pass, int32_t limit);
// The routing context of a strategy for a pass; for the plane-via pass the via span covers the
// plane's layer too.
ROUTECONTEXT* select_routing_context(const STRATEGY* strategy, int pass, LAYERSET plane);
// Joins a route's end on the cell to the pad: onto its centre, or through a fan-out track.
void attach_route_end(ROUTE& route, PADREC* pad, GRIDCELL cell, const CELLQUEUE& marked);

// The progress line (status message 777).
void show_route_progress(const STRATEGY* strategy, const char* pass_name);
// The closing text, e.g. "100% of selected routes completed in 1 minute and 1 second".
std::string route_time_text(int64_t elapsed_ms, int percent);
void show_route_time(int64_t start_ms, int64_t now_ms, int percent);
// Milliseconds since the program started.
int64_t route_clock_ms();

// What runs before the design is replaced by the kept copy: background work on the design (the
// zones' worker, once it exists) must stop first.
void autoroute_before_restore();
// The design replaced by a copy that layout_write made (read from its start): background work
// stops first; the document keeps what the copy does not hold (whether it came from a file,
// read-only) and counts as modified, the routed design no longer being the file's; the editing
// mode restarts and every routing context rebuilds its marks. 1 when the copy was read.
int autoroute_restore(DESIGNDOC& editor, STREAM& copy);
