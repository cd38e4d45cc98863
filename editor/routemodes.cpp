// The manual routing modes: tracks (mode 2), vias (mode 3) and zones (mode 4). The left button
// draws a new route from the pointer, drags the tagged copper under it or re-routes a stretch of
// it; the right button reports, tags and trims routes. The route being drawn is shown as the
// edit view's overlay.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/closeststate.h"
#include "core/layerset.h"
#include "core/path.h"
#include "core/polygon.h"
#include "core/ptrarray.h"
#include "core/strtable.h"
#include "core/usermsg.h"
#include "editor/commands.h"
#include "editor/framewindow.h"
#include "editor/layerbar.h"
#include "editor/pcbeditor.h"
#include "editor/routemodes.h"
#include "editor/routepanes.h"
#include "editor/statusbar.h"
#include "editor/views.h"
#include "layout/connection.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/designsettings.h"
#include "layout/layoutobject.h"
#include "layout/msgtext.h"
#include "layout/objectlist.h"
#include "layout/padrec.h"
#include "layout/padstyle.h"
#include "layout/route.h"
#include "layout/strategy.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"
#include "layout/track.h"
#include "layout/undosnapshot.h"
#include "routing/zone.h"
#include "view/coordformat.h"
#include "view/inputstep.h"
#include "view/mousetrack.h"
#include "view/rubberband.h"
#include "view/viewstate.h"

namespace {

ROUTE the_route(0, 0);
PTRARRAY the_connections;

enum : int {
    MSG_ROUTE_FROM_NET = 6657,
    MSG_DRAG_OR_REROUTE = 6659,
    MSG_ZONE_CROSSES_ITSELF = 6660,
    MSG_ROUTE_INFO = 6661,
    MSG_DESIGN_READ_ONLY = 6668,
};
// Selection filter kinds of the routing modes: tracks and vias, zones.
constexpr uint32_t KINDS_COPPER = 0xC, KINDS_ZONES = 0x10;
// Layer bar kinds of the routing modes: the copper in use, via spans, zone layers.
constexpr int LAYER_KIND_TRACKS = 5, LAYER_KIND_VIAS = 6, LAYER_KIND_ZONES = 7;
constexpr int32_t VIA_ROUND = 8, VIA_SQUARE = 9;
constexpr const char* NO_NET = "<NONE>";

bool is_via_style(const PADSTYLE* style) {
    return style != nullptr && (style->type_code() == VIA_ROUND || style->type_code() == VIA_SQUARE);
}

// The routes of a list, owned by it.
class ROUTELIST {
public:
    ~ROUTELIST() {
        for (int32_t i = 0; i < routes.count(); ++i)
            delete static_cast<ROUTE*>(routes.at(i));
    }
    int32_t count() const { return routes.count(); }
    ROUTE& at(int32_t i) const { return *static_cast<ROUTE*>(routes.at(i)); }
    PTRARRAY routes;
};

// The route goes into the copper store; one the store refuses (it would join nets) is written
// all the same, forced, after the store's own message, so that nothing drawn is lost.
int commit_route(ROUTE& route, int quiet) {
    if (route.commit(0, quiet)) return 1;
    return route.commit(1, 1);
}

// The route's old copper is replaced by the route as it is now, tagged.
void rewrite_route(ROUTE& route) {
    copper_store.remove_route_copper(route, 0);
    route.simplify();
    commit_route(route, 1);
    route.tag_copper(1);
}

// The overlay's extent goes into the repaint and the route being drawn is emptied.
void clear_current_route(PCBEDITOR& editor) {
    BOX old, now;
    current_route.changed_extent(old, now);
    editor.change_erase.unite(old);
    editor.change_erase.unite(now);
    editor.change_draw.unite(old);
    editor.change_draw.unite(now);
    current_route.clear(0);
}

void pick_strategy_styles(NET net) {
    const STRATEGY* strategy = net != nullptr ? strategy_for_net(net) : nullptr;
    if (strategy == nullptr) return;
    const char* trace = nullptr;
    const char* via = nullptr;
    strategy->get_routing_params(&trace, nullptr, &via);
    if (trace == nullptr || trace[0] == '\0') trace = rule_trace_style;
    const int32_t t = trace_styles.find(trace, -1);
    if (t >= 0) set_routing_trace_style(t);
    if (via != nullptr && via[0] != '\0') {
        const int32_t v = pad_styles.find(via, -1);
        if (v >= 0 && is_via_style(pad_styles.pad(v))) set_routing_via_style(v);
    }
}

// The highlighted ratsnest line ending on the pin, if any.
bool ends_highlighted_connection(const PADREC* pin) {
    for (int32_t i = 0; i < current_route_connections.count(); ++i)
        if (static_cast<CONNECTION*>(current_route_connections.at(i))->has_end(pin)) return true;
    return false;
}

// Mode 2, empty board or a pin: a new route from the pointer.
int draw_new_route(PCBEDITOR& editor, POINT at, int32_t layer) {
    PADREC* start_pin = object_list.pin_at(LAYERSET(static_cast<uint32_t>(layer)), at.x, at.y);
    const NET net = start_pin != nullptr ? start_pin->net : nullptr;
    hint_by_id(MSG_ROUTE_FROM_NET, net != nullptr ? net : NO_NET);
    if (editor.route_by_strategy && net != nullptr) pick_strategy_styles(net);
    if (start_pin != nullptr)
        for (int32_t i = 0; i < connection_list.count(); ++i) {
            CONNECTION* c = connection_list.at(i);
            if (c->is_gone() || !c->has_end(start_pin)) continue;
            c->tag();
            current_route_connections.insert(c, -1);
            if (edit_view != nullptr) c->draw(*edit_view, DRAW_HIGHLIGHT, editor.ratsnest_shown, 0);
        }

    current_route.clear(0);
    route_leg_state = ROUTELEGSTATE();
    PADREC* end_pin = nullptr;
    while (route_step(current_route, editor)) {
        const ROUTEVERTEX* end = current_route.last;
        PADREC* pin = object_list.pin_at(end->layers, end->x, end->y);
        if (pin != nullptr && pin != start_pin && ends_highlighted_connection(pin)) {
            end_pin = pin;
            break;
        }
    }
    int changed = 0;
    const bool has_copper = current_route.first != nullptr &&
                            (current_route.first != current_route.last || current_route.first->via);
    if (!route_leg_state.escaped && has_copper) {
        layout_undo_checkpoint(editor, UNDO_BEGIN);
        if (editor.route_default_style) current_route.neck_style = rule_trace_style;
        if (editor.route_to_pad_edges && start_pin != nullptr && end_pin != nullptr)
            changed = current_route.commit_between_pads(start_pin, end_pin, 0);
        if (!changed) changed = commit_route(current_route, 0);
        current_route.neck_style = nullptr;
    }
    clear_current_route(editor);
    for (int32_t i = 0; i < current_route_connections.count(); ++i)
        static_cast<CONNECTION*>(current_route_connections.at(i))->untag();
    while (current_route_connections.count() > 0)
        current_route_connections.remove_at(current_route_connections.count() - 1);
    connection_list.mark_net_dirty(net);
    return changed;
}

// The point of the route's segments on the layers closest to p, and its distance (-1 when the
// route has no segment there). A press lands on a track anywhere across its width, the route's
// own tests want the centre line.
int64_t closest_on_route(const ROUTE& route, LAYERSET on, POINT p, POINT& closest) {
    int64_t best = -1;
    for (const ROUTEVERTEX* v = route.first; v != nullptr; v = v->next) {
        const ROUTESEGMENT* s = v->out;
        if (s == nullptr || !on.has_layer(s->layer)) continue;
        const double ax = s->x1, ay = s->y1, bx = s->x2 - ax, by = s->y2 - ay;
        const double len2 = bx * bx + by * by;
        double t = len2 > 0 ? ((p.x - ax) * bx + (p.y - ay) * by) / len2 : 0;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        const POINT c{static_cast<int32_t>(std::lround(ax + t * bx)),
                      static_cast<int32_t>(std::lround(ay + t * by))};
        const int64_t dx = int64_t{c.x} - p.x, dy = int64_t{c.y} - p.y;
        const int64_t d = dx * dx + dy * dy;
        if (best < 0 || d < best) {
            best = d;
            closest = c;
        }
    }
    return best < 0 ? -1 : static_cast<int64_t>(std::sqrt(static_cast<double>(best)));
}

// Half the widest trace of the route: how far from its centre line a point still lies on it.
int32_t half_width(const ROUTE& route) {
    int32_t widest = 0;
    for (const ROUTEVERTEX* v = route.first; v != nullptr; v = v->next)
        if (v->out != nullptr)
            if (const TRACESTYLE* t = trace_styles.trace(v->out->style)) widest = std::max(widest, t->width);
    return widest / 2;
}

// The cursor of a grabbed section: a vertex moves freely, a run across its own direction.
LPCSTR section_cursor(const ROUTEVERTEX* a, const ROUTEVERTEX* b) {
    if (a == b) return IDC_SIZE;
    return a->y == b->y ? IDC_SIZENS : IDC_SIZEWE;
}

struct GRABBED {
    ROUTE* route;
    ROUTEVERTEX* first;
    ROUTEVERTEX* last;
};

// Mode 2, tagged tracks under the pointer, the pointer moved with the button held: the sections
// there follow the pointer until the button is released.
int drag_sections(PCBEDITOR& editor, ROUTELIST& routes, POINT at, int32_t layer, RUBBERBAND& band) {
    std::vector<GRABBED> grabbed;
    const LAYERSET on(static_cast<uint32_t>(layer));
    for (int32_t i = 0; i < routes.count(); ++i) {
        ROUTEVERTEX* a = nullptr;
        ROUTEVERTEX* b = nullptr;
        POINT centre = at;
        if (closest_on_route(routes.at(i), on, at, centre) < 0) continue;
        if (!route_grab_section(routes.at(i), layer, centre.x, centre.y, &a, &b)) continue;
        if (a != b) {
            // A run of segments belongs to its own route alone.
            grabbed.assign(1, GRABBED{&routes.at(i), a, b});
            break;
        }
        grabbed.push_back(GRABBED{&routes.at(i), a, b});
    }
    if (grabbed.empty()) return 0;
    MOUSETRACK& track = *edit_track;
    track.set_cursor(section_cursor(grabbed[0].first, grabbed[0].last), 0);
    const bool run = grabbed[0].first != grabbed[0].last;
    const bool horizontal = run && grabbed[0].first->y == grabbed[0].last->y;
    auto draw_all = [&] {
        for (GRABBED& g : grabbed)
            g.route->draw(band.view, 2);
    };
    POINT held = at;
    bool cancelled = false;
    auto follow = [&] {
        int32_t dx = track.snapped.x - held.x, dy = track.snapped.y - held.y;
        if (run) (horizontal ? dx : dy) = 0;
        if (dx == 0 && dy == 0) return;
        for (GRABBED& g : grabbed)
            route_move_section(*g.route, g.first, g.last, dx, dy);
        held.x += dx;
        held.y += dy;
    };
    follow();
    for (;;) {
        draw_all();
        band.wait();
        draw_all();
        track.fire_drag_callback();
        if (band.escape() || track.right) {
            cancelled = true;
            break;
        }
        follow();
        if (!track.left) break;
    }
    track.set_cursor(nullptr, 0);
    if (cancelled || held == at) return 0;
    layout_undo_checkpoint(editor, UNDO_BEGIN);
    for (GRABBED& g : grabbed)
        rewrite_route(*g.route);
    return 1;
}

// Mode 2, tagged tracks under the pointer, the button released where it was pressed: a new path
// from the point replaces the stretch of the route between the point and where the path lands.
int reroute(PCBEDITOR& editor, ROUTELIST& routes, POINT at, int32_t layer) {
    // The path starts on the centre line of the route pressed on.
    const LAYERSET on(static_cast<uint32_t>(layer));
    POINT start = at;
    for (int32_t i = 0; i < routes.count(); ++i) {
        POINT c;
        const int64_t d = closest_on_route(routes.at(i), on, at, c);
        if (d >= 0 && d <= half_width(routes.at(i))) {
            start = c;
            break;
        }
    }
    current_route.clear(0);
    route_leg_state = ROUTELEGSTATE();
    current_route.append_vertex(start.x, start.y, layer, routing_trace_style(), nullptr);
    current_route.compute_extent();
    ROUTE* landed = nullptr;
    while (landed == nullptr && route_step(current_route, editor)) {
        ROUTEVERTEX* end = current_route.last;
        if (end->x == start.x && end->y == start.y) continue;
        for (int32_t i = 0; i < routes.count() && landed == nullptr; ++i) {
            POINT c;
            const int64_t d = closest_on_route(routes.at(i), end->layers, {end->x, end->y}, c);
            if (d < 0 || d > half_width(routes.at(i))) continue;
            // The end goes onto the centre line, where the splice finds it.
            end->x = c.x;
            end->y = c.y;
            ROUTE::sync_segments(end);
            landed = &routes.at(i);
        }
    }
    int changed = 0;
    BOX old, now;
    current_route.changed_extent(old, now);
    if (landed != nullptr) {
        // The drawn path is taken into the route: keep a copy to repaint where it was drawn.
        ROUTE drawn(0, 0);
        drawn.copy_from(current_route);
        ROUTE spliced(0, 0);
        spliced.copy_from(*landed);
        if (route_splice(spliced, drawn)) {
            layout_undo_checkpoint(editor, UNDO_BEGIN);
            copper_store.remove_route_copper(*landed, 0);
            spliced.simplify();
            commit_route(spliced, 1);
            spliced.tag_copper(1);
            changed = 1;
        }
    }
    clear_current_route(editor);
    return changed;
}

// A tagged free pad or via under the pointer on the layer, else null.
PADREC* tagged_free_pad_at(POINT at, int32_t layer) {
    PADREC* pad = nullptr;
    copper_store.find_at_point(LAYERSET(static_cast<uint32_t>(layer)), at, &pad, nullptr, nullptr);
    return pad != nullptr && !pad->is_owned() && pad->is_tagged() ? pad : nullptr;
}

int tracks_press(PCBEDITOR& editor, POINT at, int32_t layer) {
    // A tagged free pad or via moves like an object, the tracks ending on it following.
    if (PADREC* pad = tagged_free_pad_at(at, layer)) return editor.drag_object(nullptr, pad, 1);
    const LAYERSET on(static_cast<uint32_t>(layer));
    ROUTELIST routes;
    if (copper_store.routes_through_point(on, at, 1, routes.routes) == 0)
        return draw_new_route(editor, at, layer);
    hint_by_id(MSG_DRAG_OR_REROUTE);
    RUBBERBAND band(*edit_view, *edit_track);
    // The first event decides: a movement with the button held drags, a release re-routes.
    for (;;) {
        band.wait();
        if (band.escape() || edit_track->right) return 0;
        if (!edit_track->left) return reroute(editor, routes, at, layer);
        if (!(edit_track->snapped == at)) return drag_sections(editor, routes, at, layer, band);
    }
}

// Mode 3: a tagged free via under the pointer is dragged; else a new via of the chosen via style,
// across the layer bar's via span, is dragged into place from the pointer and written there.
int vias_press(PCBEDITOR& editor, POINT at, int32_t layer) {
    if (PADREC* via = tagged_free_pad_at(at, layer)) return editor.drag_object(nullptr, via, 1);
    const LAYERSET span =
        layer_bar != nullptr ? LAYERSET(layer_bar->via_layers()) : LAYERSET(LAYERSET_ALL_COPPER);
    PADREC placed{};
    placed.layers = span;
    placed.style = static_cast<uint16_t>(routing_via_style());
    placed.x = at.x;
    placed.y = at.y;
    placed.group = -1;
    // Not yet in the copper store: a cancelled drag leaves nothing behind.
    if (!editor.drag_object(nullptr, &placed, 0)) return 0;
    layout_undo_checkpoint(editor, UNDO_BEGIN);
    current_route.clear(0);
    current_route.append_vertex(placed.x, placed.y, layer, routing_trace_style(), nullptr);
    current_route.set_via(span, routing_via_style());
    const int changed = commit_route(current_route, 0);
    current_route.clear(0);
    return changed;
}

// Mode 4: a zone outline dragged as a box or drawn point by point. With Alt the objects of the
// design split themselves by it on the current layer; else a new zone with that outline.
int zones_press(PCBEDITOR& editor, POINT at, int32_t layer) {
    PATH outline;
    BOX box;
    if (drag_box(box, *edit_view, *edit_track, 0))
        outline.set_box(box);
    else if (!rubber_band_path(outline, *edit_view, *edit_track, nullptr, &at))
        return 0;
    if (outline.count() < 2) return 0;
    POLYGON polygon;
    outline.to_polygon(polygon, curve_tolerance);
    if (!polygon.is_simple()) {
        error_by_id(MSG_ZONE_CROSSES_ITSELF);
        return 0;
    }
    const LAYERSET on(static_cast<uint32_t>(layer));
    layout_undo_checkpoint(editor, UNDO_BEGIN);
    if (input_state.modifiers & INPUT_ALT) {
        std::vector<LAYOUTOBJECT*> objects;
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
            objects.push_back(o);
        int split = 0;
        for (LAYOUTOBJECT* o : objects) {
            PTRARRAY pieces;
            o->split_by_polygon(on, polygon, pieces);
            for (int32_t i = 0; i < pieces.count(); ++i) {
                static_cast<LAYOUTOBJECT*>(pieces.at(i))->attach();
                split = 1;
            }
        }
        if (!split) layout_undo_checkpoint(editor, UNDO_ABANDON);
        return split;
    }
    // The net of the first outline point on copper of the layer.
    NET net = nullptr;
    for (int32_t i = 0; i < outline.count() && net == nullptr; ++i) {
        PADREC* pad = nullptr;
        TRACK* track = nullptr;
        NET found = nullptr;
        if (copper_store.find_at_point(on, outline.points[i], &pad, &track, &found)) net = found;
    }
    const TRACESTYLE* style = trace_styles.trace(routing_trace_style());
    auto* zone = new ZONE(layer, outline, 0, net, style != nullptr ? style->name() : nullptr, 0);
    if (!zone->edit_properties(on, at.x, at.y)) {
        delete zone;
        layout_undo_checkpoint(editor, UNDO_ABANDON);
        return 0;
    }
    zone->attach();
    return 1;
}

int routing_mode_press(PCBEDITOR& editor) {
    if (editor.read_only) {
        error_by_id(MSG_DESIGN_READ_ONLY);
        return 0;
    }
    if (edit_view == nullptr || edit_track == nullptr) return 0;
    const POINT at = edit_track->snapped;
    const int32_t layer = routing_layer();
    int changed = 0;
    LAYOUTOBJECT* hit =
        object_list.hit_test(LAYERSET(static_cast<uint32_t>(layer)), at.x, at.y, editor.hit_tolerance);
    if (hit != nullptr && hit->tagged) {
        // A tagged object moves, as in the placement modes; the tracks on its pins follow.
        changed = editor.drag_object(hit, nullptr, 1);
    } else if (editor.mode == MODE_TRACKS) {
        changed = tracks_press(editor, at, layer);
        copper_store.remerge_flagged_tracks();
    } else if (editor.mode == MODE_VIAS) {
        changed = vias_press(editor, at, layer);
    } else if (editor.mode == MODE_ZONES) {
        changed = zones_press(editor, at, layer);
    }
    editor.redraw_changes();
    return changed;
}

// Mode 2, right button on untagged copper: "Net ..., length ..." for a lone route.
void report_route(const ROUTE& route, NET net) {
    char length[COORD_TEXT_SIZE];
    const char* unit = "";
    format_length(view_state, route.length(), length, &unit);
    const NET shown = net != nullptr ? net : route.single_net();
    info_by_id(MSG_ROUTE_INFO, shown != nullptr ? shown : NO_NET, length, unit);
}

int route_popup_menu(PCBEDITOR& editor, ROUTELIST& routes, PTRARRAY& vias, PTRARRAY& tracks);

int tracks_right_press(PCBEDITOR& editor, POINT at, int32_t layer) {
    PADREC* pad = nullptr;
    TRACK* track = nullptr;
    NET net = nullptr;
    const LAYERSET on(static_cast<uint32_t>(layer));
    if (!copper_store.find_at_point(on, at, &pad, &track, &net)) return editor.tag_box_drag();
    const LAYERSET layers = pad != nullptr ? pad->layers : on;
    const bool already = pad != nullptr ? pad->is_tagged() : track != nullptr && track->is_tagged();
    ROUTELIST routes;
    copper_store.routes_through_point(layers, at, already ? 1 : 0, routes.routes);
    // The report of a lone route; on untagged copper it is given once the right button's line
    // input is over, whose own status texts would hide it at once.
    const ROUTE* reported = nullptr;
    if ((pad == nullptr || pad->is_owned() || pad->is_tagged()) && routes.count() == 1) {
        const ROUTE& route = routes.at(0);
        if (route.first != nullptr && route.first->out != nullptr)
            set_routing_trace_style(route.first->out->style);
        reported = &route;
    } else if (pad != nullptr && !pad->is_owned() && !pad->is_tagged()) {
        pad->set_tagged(1);
    }
    if (already) {
        if (reported != nullptr) report_route(*reported, net);
        // The tagged copper of the net joined to the track or to the point.
        PTRARRAY pads, tracks;
        if (track != nullptr)
            copper_store.trace_from_track(track, pads, tracks);
        else
            copper_store.trace_from_point(at, layers, pads, tracks);
        PTRARRAY tagged_vias, tagged_tracks;
        for (int32_t i = 0; i < pads.count(); ++i)
            if (static_cast<PADREC*>(pads.at(i))->is_tagged()) tagged_vias.insert(pads.at(i), -1);
        for (int32_t i = 0; i < tracks.count(); ++i)
            if (static_cast<TRACK*>(tracks.at(i))->is_tagged()) tagged_tracks.insert(tracks.at(i), -1);
        COPPERSTORE::clear_track_marks(tracks);
        return route_popup_menu(editor, routes, tagged_vias, tagged_tracks);
    }
    // A right drag along the copper tags the stretch between its ends; a click tags it all.
    SEGMENT stretch;
    const int drawn = edit_view != nullptr && drag_line(stretch, *edit_view, *edit_track, 1);
    if (reported != nullptr) report_route(*reported, net);
    if (drawn) {
        int changed = 0;
        for (int32_t i = 0; i < routes.count(); ++i) {
            ROUTE& r = routes.at(i);
            ROUTE kept(0, 0);
            kept.copy_from(r);
            // Ends dragged anywhere across the track's width are taken to its centre line.
            SEGMENT onto = stretch;
            for (POINT* end : {&onto.a, &onto.b}) {
                POINT c;
                const int64_t d = closest_on_route(r, on, *end, c);
                if (d >= 0 && d <= half_width(r)) *end = c;
            }
            if (!route_trim_to_section(kept, layer, onto.a.x, onto.a.y, layer, onto.b.x, onto.b.y, nullptr,
                                       nullptr))
                continue;
            if (!changed) layout_undo_checkpoint(editor, UNDO_BEGIN);
            changed = 1;
            commit_route(kept, 1);
            kept.tag_copper(1);
        }
        if (changed) return 1;
    }
    for (int32_t i = 0; i < routes.count(); ++i)
        routes.at(i).tag_copper(1);
    return 0;
}

// A copy of the route follows the pointer from the route's first vertex; with once, the first
// click moves the route there, else each click lays a copy. Escape or the right button ends.
int carry_route(PCBEDITOR& editor, ROUTE& route, bool once) {
    if (route.first == nullptr || edit_view == nullptr || edit_track == nullptr) return 0;
    MOUSETRACK& track = *edit_track;
    const POINT origin{route.first->x, route.first->y};
    track.warp_pointer(origin);
    RUBBERBAND band(*edit_view, track);
    ROUTE carried(0, 0);
    carried.copy_from(route);
    POINT offset{0, 0};
    bool released = !track.left;
    int changed = 0;
    for (;;) {
        carried.draw(*edit_view, 2);
        band.wait();
        carried.draw(*edit_view, 2);
        track.fire_drag_callback();
        if (band.escape() || track.right) break;
        const POINT now{track.snapped.x - origin.x, track.snapped.y - origin.y};
        carried.offset(now.x - offset.x, now.y - offset.y);
        offset = now;
        if (!track.left) {
            released = true;
            continue;
        }
        if (!released) continue;
        released = false;
        if (offset.x == 0 && offset.y == 0) continue;
        layout_undo_checkpoint(editor, UNDO_BEGIN);
        ROUTE placed(0, 0);
        placed.copy_from(carried);
        if (once) copper_store.remove_route_copper(route, 0);
        commit_route(placed, 1);
        if (once) placed.tag_copper(1);
        changed = 1;
        editor.redraw_changes();
        if (once) break;
    }
    return changed;
}

// The context menu of tagged copper: the tracks and vias listed are deleted, moved to another
// layer or given another style; a single route can be copied or moved.
int route_popup_menu(PCBEDITOR& editor, ROUTELIST& routes, PTRARRAY& vias, PTRARRAY& tracks) {
    HMENU loaded = LoadMenu(strtable_module(), "ROUTEPOPUPMENU");
    if (loaded == nullptr) return 0;
    HMENU menu = GetSubMenu(loaded, 0);
    if (menu == nullptr || edit_view == nullptr) {
        DestroyMenu(loaded);
        return 0;
    }
    SetMenuDefaultItem(menu, 0x1000, FALSE);
    if (routes.count() != 1) {
        EnableMenuItem(menu, 0x2000, MF_BYCOMMAND | MF_GRAYED);
        EnableMenuItem(menu, 0x3000, MF_BYCOMMAND | MF_GRAYED);
    }
    if (HMENU layers = GetSubMenu(menu, 5)) {
        DeleteMenu(layers, 0x4FFF, MF_BYCOMMAND);
        for (int layer = 0; layer < COPPER_STORES; ++layer)
            if (track_layers.has_layer(layer))
                AppendMenu(layers, MF_STRING, 0x4000 + layer, layer_name(layer));
    }
    if (HMENU styles = GetSubMenu(menu, 6)) {
        DeleteMenu(styles, 0x5FFF, MF_BYCOMMAND);
        for (int32_t i = 0; i < trace_styles.count() && i < 0x1000; ++i)
            AppendMenu(styles, MF_STRING, 0x5000 + i, trace_styles.style(i)->name());
    }
    if (HMENU via_styles = GetSubMenu(menu, 8)) {
        DeleteMenu(via_styles, 0x6FFF, MF_BYCOMMAND);
        for (int32_t i = 0; i < pad_styles.count() && i < 0x1000; ++i)
            if (is_via_style(pad_styles.pad(i)))
                AppendMenu(via_styles, MF_STRING, 0x6000 + i, pad_styles.style(i)->name());
    }
    const DWORD pos = GetMessagePos();
    const int x = static_cast<int16_t>(LOWORD(pos)) - 10;
    const int y = static_cast<int16_t>(HIWORD(pos)) - GetSystemMetrics(SM_CYMENU) / 2;
    const int chosen =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, edit_view->hwnd, nullptr);
    DestroyMenu(loaded);
    const int value = chosen & 0xFFF;
    switch (chosen & 0xF000) {
    case 0x1000:
        layout_undo_checkpoint(editor, UNDO_BEGIN);
        copper_store.delete_tracks_and_orphan_vias(vias, tracks, 0);
        return 1;
    case 0x2000:
        return routes.count() == 1 ? carry_route(editor, routes.at(0), false) : 0;
    case 0x3000:
        return routes.count() == 1 ? carry_route(editor, routes.at(0), true) : 0;
    case 0x4000: {
        if (value >= COPPER_STORES) return 0;
        layout_undo_checkpoint(editor, UNDO_BEGIN);
        for (int32_t i = 0; i < tracks.count(); ++i) {
            auto* t = static_cast<TRACK*>(tracks.at(i));
            if (t->is_deleted() || t->layer == value) continue;
            ROUTE moved(0, 0);
            copper_store.track_to_route(t, 1, 1, moved);
            for (ROUTEVERTEX* v = moved.first; v != nullptr; v = v->next) {
                if (v->out != nullptr) v->out->layer = value;
                if (!v->via) v->layers = LAYERSET(static_cast<uint32_t>(value));
            }
            t->flags |= TRACK_DELETED | TRACK_CHANGED | TRACK_ERASE;
            commit_route(moved, 1);
            moved.tag_copper(1);
        }
        if (layer_bar != nullptr && layer_bar->selector != nullptr)
            layer_bar->selector->select_value(static_cast<uint32_t>(value));
        return 1;
    }
    case 0x5000:
        if (trace_styles.trace(value) == nullptr) return 0;
        layout_undo_checkpoint(editor, UNDO_BEGIN);
        for (int32_t i = 0; i < tracks.count(); ++i) {
            auto* t = static_cast<TRACK*>(tracks.at(i));
            t->style = static_cast<uint16_t>(value);
            t->mark_redraw();
        }
        return 1;
    case 0x6000:
        if (!is_via_style(pad_styles.pad(value))) return 0;
        layout_undo_checkpoint(editor, UNDO_BEGIN);
        for (int32_t i = 0; i < vias.count(); ++i) {
            auto* p = static_cast<PADREC*>(vias.at(i));
            if (p->is_owned()) continue;
            p->style = static_cast<uint16_t>(value);
            p->mark_redraw();
        }
        return 1;
    default:
        return 0;
    }
}

int vias_right_press(PCBEDITOR& editor, POINT at, int32_t layer) {
    PADREC* via = nullptr;
    copper_store.find_at_point(LAYERSET(static_cast<uint32_t>(layer)), at, &via, nullptr, nullptr);
    if (via == nullptr || via->is_owned()) return editor.tag_box_drag();
    if (via->is_tagged()) {
        layout_undo_checkpoint(editor, UNDO_BEGIN);
        copper_store.delete_vias_at(LAYERSET(static_cast<uint32_t>(layer)), via->x, via->y);
        return 1;
    }
    set_routing_via_style(via->style);
    via->set_tagged(1);
    return 0;
}

int routing_mode_right_press(PCBEDITOR& editor) {
    if (editor.read_only) {
        error_by_id(MSG_DESIGN_READ_ONLY);
        return 0;
    }
    if (edit_track == nullptr) return 0;
    const POINT at = edit_track->snapped;
    const int32_t layer = routing_layer();
    int changed = 0;
    if (editor.mode == MODE_TRACKS)
        changed = tracks_right_press(editor, at, layer);
    else if (editor.mode == MODE_VIAS)
        changed = vias_right_press(editor, at, layer);
    editor.redraw_changes();
    return changed;
}

void routing_mode_enter(PCBEDITOR& editor) {
    int kind = LAYER_KIND_TRACKS;
    editor.tag_kinds = KINDS_COPPER;
    if (editor.mode == MODE_VIAS) {
        kind = LAYER_KIND_VIAS;
    } else if (editor.mode == MODE_ZONES) {
        kind = LAYER_KIND_ZONES;
        editor.tag_kinds = KINDS_ZONES;
    }
    editor.tag_layer = -1;
    if (layer_bar != nullptr) layer_bar->set_kind(kind);
    routing_panes_enter(editor);
}

void route_overlay_extent(PCBEDITOR&, BOX& edit_view_box, BOX&) {
    if (current_route.first == nullptr) return;
    edit_view_box.unite(current_route.compute_extent());
}

void route_overlay_paint(PCBEDITOR&, DVC& view, const BOX&) {
    if (current_route.first != nullptr) current_route.draw(view, 0);
}

// The status text of the pad or track of the routing layer under the pointer; near the end of
// the route being drawn the pointer also counts as over something it can take.
void routing_hover(PCBEDITOR& editor) {
    char text[300];
    text[0] = '\0';
    const POINT at = edit_track != nullptr ? edit_track->snapped : editor.last_pointer;
    const int32_t layer = routing_layer();
    int found = 0;
    copper_store.for_each_pad([&](PADREC* pad) {
        if (!found && pad->layers.has_layer(layer)) found = pad->hover_text(at, 0, text, sizeof text);
    });
    copper_store.for_each_track(layer, [&](TRACK* track) {
        if (!found) found = track->hover_text(at, 0, text, sizeof text);
    });
    int near_end = 0;
    if (const ROUTEVERTEX* end = current_route.last) {
        CLOSESTSTATE closest{at, at};
        closest_try_point(POINT{end->x, end->y}, near_end, closest, editor.hit_tolerance);
    }
    editor.hover_state = found || near_end;
    if (main_frame != nullptr && main_frame->status_bar != nullptr)
        main_frame->status_bar->set_help_text(found ? text : nullptr);
}

} // namespace

ROUTE& current_route = the_route;
PTRARRAY& current_route_connections = the_connections;

int32_t routing_layer() {
    if (layer_bar == nullptr || layer_bar->selector == nullptr) return 0;
    const uint32_t layer = LAYERSET(layer_bar->selector->value()).first();
    return layer < 16 ? static_cast<int32_t>(layer) : 0;
}

void setup_routing_mode(PCBEDITOR& editor) {
    editor.mode_enter = routing_mode_enter;
    editor.overlay_extent = route_overlay_extent;
    editor.overlay_paint = route_overlay_paint;
    editor.left_button = routing_mode_press;
    editor.hover = routing_hover;
    editor.right_button = editor.mode == MODE_ZONES ? mode_tag_or_delete : routing_mode_right_press;
}
