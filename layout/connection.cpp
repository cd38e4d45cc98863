/*
 * Keeps one ratsnest line in step with both the design and the screen. The state word holds two
 * kinds side by side, what the line is now and what was last painted, while the stored points hold
 * the ends as last seen. After an edit refresh compares these with the present, erases or collects
 * the old position and asks for a repaint. Draw then paints the line and records the painted kind,
 * so an edit reaches the screen through refresh first and draw second.
 */
#include "layout/connection.h"

#include <cstdio>

#include "core/closeststate.h"
#include "core/segment.h"
#include "layout/connectionlist.h"
#include "layout/padrec.h"
#include "layout/ratsnest.h"
#include "layout/strategy.h"
#include "output/dvc.h"
#include "output/gstyle.h"
#include "platform/wingdi.h"

// A new line is open with shown kind done, state 0x20, meaning not on the screen yet, so the first
// refresh finds the two kinds different.
CONNECTION::CONNECTION(PADREC* pad1, PADREC* pad2)
    : end_a(pad1), end_b(pad2), point_a{0, 0}, point_b{0, 0},
      state(CONNECTION_OPEN | (CONNECTION_DONE << CONNECTION_SHOWN_SHIFT)) {
    if (pad1 == nullptr || pad2 == nullptr) {
        end_a = end_b = nullptr;
        return;
    }
    // Pads at (10,50) and (10,20) share x and the first has the larger y, so end A becomes
    // (10,20). Slanting lines keep the order given.
    if ((pad1->x == pad2->x && pad1->y > pad2->y) || (pad1->y == pad2->y && pad1->x > pad2->x)) {
        end_a = pad2;
        end_b = pad1;
    }
    point_a = end_a->centre();
    point_b = end_b->centre();
}

bool CONNECTION::is_gone() const {
    return kind() == CONNECTION_DONE || (end_a != nullptr && end_a->is_deleted()) ||
           (end_b != nullptr && end_b->is_deleted());
}

// The shown kind keeps its old value, which is how the next refresh notices the change. A failed
// or gone line keeps its kind.
void CONNECTION::tag() {
    if (!is_gone() && kind() != CONNECTION_FAILED)
        state = (state & ~CONNECTION_KIND_MASK) | CONNECTION_TAGGED;
}

void CONNECTION::untag() {
    if (!is_gone() && kind() != CONNECTION_FAILED) state = (state & ~CONNECTION_KIND_MASK) | CONNECTION_OPEN;
}

void CONNECTION::mark_failed() {
    if (!is_gone()) state = (state & ~CONNECTION_KIND_MASK) | CONNECTION_FAILED;
}

int CONNECTION::has_unnamed_end() const {
    return (end_a != nullptr && net_is_unnamed(end_a->net)) ||
           (end_b != nullptr && net_is_unnamed(end_b->net));
}

int CONNECTION::has_named_net() const {
    return (end_a != nullptr && net_is_user_named(end_a->net)) ||
           (end_b != nullptr && net_is_user_named(end_b->net));
}

int CONNECTION::is_open_on_net(NET net) const {
    return !is_gone() && ((end_a != nullptr && end_a->net == net) || (end_b != nullptr && end_b->net == net));
}

// End A's net is asked only when end B has no net. A strategy once found is returned without
// looking at the nets again, while a null result is looked up anew at the next call.
STRATEGY* CONNECTION::strategy() {
    if (cached_strategy == nullptr) {
        if (end_b != nullptr && end_b->net != nullptr)
            cached_strategy = strategy_for_net(end_b->net);
        else if (end_a != nullptr)
            cached_strategy = strategy_for_net(end_a->net);
    }
    return cached_strategy;
}

namespace {
uint32_t with_shown(uint32_t state, uint32_t kind) {
    return (state & ~(CONNECTION_KIND_MASK << CONNECTION_SHOWN_SHIFT)) | (kind << CONNECTION_SHOWN_SHIFT);
}

int shown_as(uint32_t kind, int display_mode, const STRATEGY* strategy) {
    switch (display_mode) {
    case 0:
        return kind == CONNECTION_TAGGED;
    case 1:
        if (strategy != nullptr && strategy->hide_ratsnest) return kind == CONNECTION_TAGGED;
        return kind == CONNECTION_OPEN || kind == CONNECTION_TAGGED;
    case 2:
        return kind == CONNECTION_OPEN || kind == CONNECTION_TAGGED;
    default:
        return 0;
    }
}

void draw_segment(DVC& view, POINT a, POINT b, int32_t colour) {
    GSTYLE thin;
    thin.init_line(colour, 0);
    view.draw_line(a.x, a.y, b.x, b.y, thin, colour);
}
} // namespace

int CONNECTION::is_shown(int display_mode) {
    return !is_gone() && shown_as(kind(), display_mode, strategy());
}

int CONNECTION::was_shown(int display_mode) {
    return shown_as(shown_kind(), display_mode, strategy());
}

int32_t CONNECTION::length() const {
    if (end_a == nullptr || end_b == nullptr) return 0;
    return ratsnest_distance(end_a->centre(), end_b->centre());
}

// The distance is both limit and result, so asking one line after another narrows the search to
// the nearest. A point exactly at the limit is accepted.
int CONNECTION::closer_than(POINT p, int32_t& distance) const {
    if (is_gone() || kind() == CONNECTION_FAILED || end_a == nullptr || end_b == nullptr) return 0;
    const int32_t d = SEGMENT{end_a->centre(), end_b->centre()}.distance_to(p);
    if (d > distance) return 0;
    distance = d;
    return 1;
}

int CONNECTION::hover_text(POINT p, int32_t tolerance, char* buffer, int size) {
    if (buffer == nullptr || size <= 0 || end_a == nullptr || end_b == nullptr) return 0;
    CLOSESTSTATE state;
    state.target = p;
    int flags = 0;
    if (!closest_on_segment(SEGMENT{end_a->centre(), end_b->centre()}, flags, state, tolerance)) return 0;
    const STRATEGY* s = strategy();
    std::snprintf(buffer, static_cast<size_t>(size), "Net - %s, Strategy - %s", net_text(end_a->net),
                  s != nullptr ? s->name : "<NONE>");
    return 1;
}

void CONNECTION::refresh(BOX& erase, BOX& draw, int& redraw, int ratsnest_on, DVC* view) {
    const int mode = ratsnest_on ? 1 : 0;
    strategy();
    if (is_gone()) {
        // A pad may be deleted while the kind still says open; storing done keeps the line gone
        // whatever becomes of the pad record.
        mark_done();
        if (was_shown(mode)) state |= CONNECTION_MUST_ERASE;
    } else {
        const bool moved = end_a->centre() != point_a || end_b->centre() != point_b;
        const bool shown = is_shown(mode);
        if (moved) {
            if (was_shown(mode)) state |= CONNECTION_MUST_ERASE;
            if (shown) state |= CONNECTION_MUST_DRAW;
        }
        // In a mode that shows the line, a new one has kind 0 and shown kind 4, so the draw bit
        // turns state 0x20 into 0x60; draw then clears that bit and records kind 0, leaving 0.
        if (kind() != shown_kind()) {
            if (shown)
                state |= CONNECTION_MUST_DRAW;
            else if (was_shown(mode))
                state |= CONNECTION_MUST_ERASE;
        }
    }
    if (state & CONNECTION_MUST_ERASE) {
        // With a view the old line is painted over at once and its area joins the draw box for
        // repainting; without one the area is left to the caller in the erase box.
        if (view != nullptr) {
            if (HDC dc = view->hdc()) SetROP2(dc, R2_COPYPEN);
            draw_segment(*view, point_a, point_b, colour_table_entry(1));
            draw.extend(point_a);
            draw.extend(point_b);
            redraw = 1;
        } else {
            erase.extend(point_a);
            erase.extend(point_b);
        }
        state &= ~CONNECTION_MUST_ERASE;
        // The line is off the screen now; unless it is drawn again it is not shown any more.
        if (!(state & CONNECTION_MUST_DRAW)) state = with_shown(state, CONNECTION_DONE);
    }
    if ((state & CONNECTION_MUST_DRAW) && end_a != nullptr && end_b != nullptr) {
        draw.extend(end_a->centre());
        draw.extend(end_b->centre());
    }
    // The points move on only now, because the erase above needs the ends where the line was last.
    if (end_a != nullptr && end_b != nullptr) {
        point_a = end_a->centre();
        point_b = end_b->centre();
    }
}

void CONNECTION::draw(DVC& view, int colour_mode, int ratsnest_on, int only_shown) {
    if (end_a == nullptr || end_b == nullptr) return;
    const bool pending = (state & (CONNECTION_MUST_DRAW | CONNECTION_MUST_ERASE)) != 0;
    if (!pending && colour_mode != 2 && !(only_shown && is_shown(ratsnest_on ? 1 : 0))) return;
    int32_t colour;
    if (colour_mode != 0)
        colour = colour_table_entry(colour_mode);
    else if (kind() == CONNECTION_OPEN)
        colour = ratsnest_colour;
    else if (kind() == CONNECTION_TAGGED)
        colour = colour_table_entry(5);
    else
        colour = colour_table_entry(1);
    draw_segment(view, end_a->centre(), end_b->centre(), colour);
    if (!(state & CONNECTION_MUST_ERASE)) state &= ~CONNECTION_MUST_DRAW;
    state = with_shown(state, is_gone() ? CONNECTION_DONE : kind());
}
