#pragma once
// A copper zone on one copper layer: an outline drawn by the user, the net it belongs to, a pen
// (a trace style's width) and a relief style. Its copper (islands with holes, the reliefs that
// join pads to it and the own-net track ends inside it) is generated from the obstacles near
// the outline; the layout file and undo snapshots carry that copper, so a board shows its zones
// as saved. A power plane is a zone over the board outline.
//
// Generation (zonegen.cpp) collects the obstacles on the user-interface thread, then either
// generates at once or, for many obstacles, hands a snapshot of everything it needs (ZONEJOB,
// routing/zonejob.h) to one worker thread at the lowest priority. The worker never touches the
// zone or the design: it fills the job, and posts ZONE_DONE_MESSAGE (routing/zonedone.h) with
// the zone's id; the user-interface thread installs the result when the message arrives
// (zone_generation_done), dropping it for a zone that is gone or was invalidated since. So the
// tracer and drawing never see half-made copper. Every change to a zone's copper first stops
// its worker (invalidate): the cancel flag is atomic and the worker is always joined.
//
// Drawing and area editing (cut by a polygon, cut-outs, merging) are in zonedraw.cpp and
// zoneedit.cpp; the zone form in zoneform.cpp.
#include <cstdint>
#include <memory>

#include "core/path.h"
#include "core/polygon.h"
#include "core/units.h"
#include "layout/layoutobject.h"
#include "layout/obstacle.h"
#include "routing/island.h"

struct PADREC;
struct TRACK;
struct ZONEJOB;
class ZONEWORKER;

// A pad the zone joins: its centre, the four spoke lengths (0: no spoke), the pad and, while
// the zone is generated, the index of the pad's obstacle, afterwards the island label (-1
// none). Between reading and resolving, reference holds the file's pad reference.
struct RELIEF {
    int32_t x, y;
    int32_t left, right, down, up;
    PADREC* pad;
    int32_t index;
    int32_t reference;
};

// An own-net track end inside the outline: the point, the track and the island label.
struct TRACKEND {
    int32_t x, y;
    TRACK* track;
    int32_t label;
    int32_t reference;
};

// Zone types.
enum : int32_t {
    ZONE_SOLID = 0,
    ZONE_POLYGON = 1,
    ZONE_HATCHED = 2,
    ZONE_CUTOUT = 3,
    ZONE_HALFTONE = 4,
};

// Generation modes.
enum : int {
    ZONE_BACKGROUND = 0,  // after edits: the worker thread from the background threshold on
    ZONE_QUIET = 1,       // at once, without messages (validation, net changes)
    ZONE_WITH_REPORT = 2, // at once, with progress and the closing message
};

// Zone-connection codes of pads (bits 12-13 of a pin's flags; free pads and vias count as 2).
enum : int {
    ZONE_CONNECT_DEFAULT = 0, // relief when the zone uses reliefs, else solid
    ZONE_CONNECT_NONE = 1,
    ZONE_CONNECT_SOLID = 2,
    ZONE_CONNECT_RELIEF = 3,
};

// A solid joint lets the copper reach this far into the pad.
constexpr int32_t ZONE_SOLID_OVERLAP = 10 * LENGTH_MIL;
// The hatch of previous islands drawn while the worker regenerates.
constexpr int32_t ZONE_PENDING_HATCH = 100 * LENGTH_MIL;
// The step a zone form shows when the zone has none.
constexpr int32_t ZONE_DEFAULT_HATCH = 25 * LENGTH_MIL;

class ZONE : public LAYOUTOBJECT {
public:
    // The flattening tolerance of outlines.
    static constexpr int32_t FLATTEN_TOLERANCE = LENGTH_MIL;
    static constexpr int STYLE_NAME_MAX = 11;

    // A new zone of the type on the layer: the path flattened into the outline; the zone
    // style's name ("DEFAULT" without one); the default relief style (reliefs used unless its
    // name is empty, which gives "RELIEF" without reliefs); the clearance from the net's
    // strategy (track clearance), else the default; generated at the next update.
    ZONE(int32_t zone_layer, const PATH& path, int32_t type, const char* net, const char* style,
         int32_t plane);
    // An empty zone for the file readers (null source), or a copy of a zone's outline and
    // settings without its copper, cut-outs or power-plane flag, generated at the next update.
    static ZONE* ZONE_copy(const ZONE* source);
    ~ZONE() override;

    void validate() override;
    void untag() override;
    int hit_test(LAYERSET layer, int32_t x, int32_t y, int32_t& distance) override;
    void status_text_at(int32_t x, int32_t y, int32_t distance, char* buffer, int size) override;
    int get_kind_and_layers(int32_t& selection_class, LAYERSET& layer_set) override;
    int get_handles(PTRARRAY& handles) override;
    int get_power_plane(NET& net, LAYERSET& layer) override;
    int detach() override;
    void set_placement(LAYERSET layer, const TRANSFORM& t) override;
    int edit_at_point(int handle, int32_t x, int32_t y, int32_t tolerance, int operation, int modifiers,
                      POINT board) override;
    int move_handle(EDITHANDLE& handle) override;
    void copy_to_layer(LAYERSET layer) override;
    void duplicate(int32_t dx, int32_t dy) override;
    int move_by(TRANSFORM t) override;
    void collect_redraw_area(BOX& erase, BOX& redraw) override;
    void net_changed(NET net) override;
    void update_after_change(BOX& erase, BOX& redraw) override;
    BOX& get_bounds(BOX& out, int mode) override;
    void draw_fill_pass(DVC& device, int mode) override;
    int edit_properties(LAYERSET layer, int32_t x, int32_t y) override;
    int style_changed(STYLE* style) override;
    int split_by_polygon(LAYERSET layer, const POLYGON& polygon, PTRARRAY& pieces) override;
    int merge_with(LAYERSET layer, const POLYGON& clip, LAYOUTOBJECT* other) override;
    void trace_from_track(TRACK* track, PTRARRAY& found_pads, PTRARRAY& found_tracks) override;
    void trace_from_pad(PADREC* pad, PTRARRAY& found_pads, PTRARRAY& found_tracks) override;
    void track_replaced(TRACK* old_track, TRACK* new_track) override;
    void pad_replaced(PADREC* old_pad, PADREC* new_pad) override;
    void mark_island_by_track(TRACK* track) override;
    void mark_island_by_pad(PADREC* pad) override;
    void clear_netlist_link(SORTEDARRAY* parts) override;
    void add_clearance_shapes(SHAPELIST& shapes) override;
    void add_as_zone_obstacle(int layer, const POLYGON& outline, int32_t growth, int later,
                              PTRARRAY& obstacles) override;
    int read_region(REGIONREADER& reader) override;
    void write_region(REGIONWRITER& writer) override;
    void read_binary(STREAM& stream) override;
    void write_binary(STREAM& stream) override;
    void resolve_references(const PTRARRAY* pad_lists, const PTRARRAY& tracks) override;
    void write_dsn_structure(DSNWRITER& writer) override;

    // ---- Generation (zonegen.cpp) ----
    // Collects the obstacles, reliefs and track ends, then generates at once or starts the
    // worker (mode ZONE_BACKGROUND from the background threshold on, when a main window can
    // hear the worker's message).
    void regenerate(int mode);
    // Stops a running worker (cancel, then join), drops the generated copper (islands,
    // reliefs, track ends; the previous islands stay) and marks it not valid; types 3 and 4
    // are never generated and stay valid. The net's connections are rebuilt later.
    void invalidate();
    // Generates from the obstacles collected (taken from `obstacles`) on this thread and
    // installs the copper. ZONE_WITH_REPORT shows progress and the closing message. Answers
    // 1 when the zone is valid afterwards.
    int generate(int mode);
    // Whether a worker is generating this zone (its result not yet installed).
    bool worker_running() const { return worker_ != nullptr; }
    // Stops a running worker and drops its result; the zone stays to be generated.
    void stop_generation() { stop_worker(); }

    // ---- Area editing (zoneedit.cpp) ----
    void add_cutout(POLYGON polygon);

    // The outline polygon from the path.
    void flatten_outline();
    void set_net_name(const char* name);
    void set_zone_style(const char* name);
    void set_relief_style(const char* name);
    // The zone pen's width (the zone style's; the first style's when it is gone) and the
    // relief style's width (0 for an empty name).
    int32_t pen_width() const;
    int32_t relief_width() const;

    // The zone's number for messages, unique in the run; the live zone of a number.
    uint32_t id() const { return id_; }
    static ZONE* find(uint32_t id);

    PATH outline_path;
    POLYGON outline;
    POLYGON offset_outline;
    POLYGONLIST cutouts;
    char net_name[256] = "";
    int32_t layer = 0;
    char zone_style[STYLE_NAME_MAX + 1] = "";
    char relief_style[STYLE_NAME_MAX + 1] = "";
    int32_t clearance = 0;
    int32_t hatch_step = 0;
    int32_t use_reliefs = 1;
    int32_t isolate_tracks = 0;
    int32_t power_plane = 0;
    int32_t drop_unconnected = 0;
    ISLANDLIST islands;
    ISLANDLIST previous_islands;
    PTRARRAY island_holes; // not owning: the holes of the islands
    PTRARRAYOF<RELIEF> reliefs;
    PTRARRAYOF<TRACKEND> track_ends;
    int32_t* island_labels = nullptr; // one per island
    int32_t* label_marks = nullptr;   // one per island
    int32_t zone_type = ZONE_SOLID;
    int32_t valid = 0;
    int32_t generate_pending = 0;
    int32_t handle_editing = 0;
    // Filled by the collection of one generation and taken by it.
    OBSTACLELIST obstacles;

private:
    friend int zone_generation_done(const struct ZONEDONE& done);
    ZONE();
    void register_id();
    // Frees the reliefs and track ends, each leaving its pad's or track's attachment list.
    void drop_attachments();
    // The islands, holes and labels (not the previous islands).
    void free_islands();
    // The label arrays sized to the islands, zeroed.
    void size_labels();
    void collect_holes();
    void read_old_outline(STREAM& stream, int format);
    void trace_label(int32_t label, const void* entry, PTRARRAY& found_pads, PTRARRAY& found_tracks);
    // Zonegen: the obstacles near the outline, the joining pads and the own track ends.
    void collect();
    // A snapshot of what generation reads, taking the obstacles.
    std::unique_ptr<ZONEJOB> make_job(int mode);
    // Puts a finished job's copper into the zone; 1 when it became valid.
    int install(ZONEJOB& job);
    // The copper was put in or dropped: the net's connections are rebuilt and the zone redrawn.
    void copper_changed();
    // Stops and joins the worker (its result is dropped).
    void stop_worker();
    // Whether a change in the box (on the zone's layer) touches the zone's copper.
    bool change_touches(const BOX& box) const;
    // Zoneedit: this zone is to be removed (cut or merged away).
    void remove_self();

    uint32_t id_ = 0;
    std::unique_ptr<ZONEWORKER> worker_;
};

// The clearance of zones made without a net strategy to take it from.
extern int32_t zone_default_clearance;
// The screen colour of cut-out zones not generated (RGB 32, 32, 32 at first).
extern int32_t zone_cutout_colour;
// The relief style of new zones ("RELIEF"; empty: new zones join pads solid).
extern char zone_default_relief_style[ZONE::STYLE_NAME_MAX + 1];

// Stops every zone's worker (the design is about to be cleared or restored).
void zone_stop_all_workers();
