#pragma once
// One ratsnest connection: a straight line between two pins of a net that copper does not yet
// join. Plain record; the connection list owns them.
#include <cstdint>

#include "core/box.h"
#include "core/point.h"
#include "layout/net.h"

class DVC;
class STRATEGY;
struct PADREC;

// Kinds (state bits 0-2).
enum : uint32_t {
    CONNECTION_OPEN = 0,
    CONNECTION_TAGGED = 1,
    CONNECTION_FAILED = 3, // the autorouter gave up
    CONNECTION_DONE = 4,   // joined or deleted: the line is gone
    CONNECTION_KIND_MASK = 0x7,
    CONNECTION_SHOWN_SHIFT = 3, // bits 3-5: the kind last displayed (4: not displayed)
    CONNECTION_MUST_DRAW = 0x40,
    CONNECTION_MUST_ERASE = 0x80,
};

class CONNECTION {
public:
    // End A is pad 1 and end B pad 2, except that they are swapped when both lie on one vertical
    // line with pad 1 higher, or on one horizontal line with pad 1 further right. With a null
    // pad both ends are null at the origin.
    CONNECTION(PADREC* pad1, PADREC* pad2);

    uint32_t kind() const { return state & CONNECTION_KIND_MASK; }
    // Done, or an end pad deleted: every query treats it as absent.
    bool is_gone() const;
    void mark_done() { state = (state & ~CONNECTION_KIND_MASK) | CONNECTION_DONE; }
    void tag();
    void untag();
    void mark_failed();
    int has_unnamed_end() const;
    int has_named_net() const;
    int has_end(const PADREC* pad) const { return pad != nullptr && (pad == end_a || pad == end_b); }
    int is_open_on_net(NET net) const;
    // The cached strategy, else that of end B's net, then end A's, cached.
    STRATEGY* strategy();

    // The ratsnest's own operations. Display modes: 0 tagged lines only, 1 by strategy (a
    // strategy that hides its ratsnest shows only tagged lines), 2 all.
    int is_shown(int display_mode);
    // The same test on the kind last displayed.
    int was_shown(int display_mode);
    // Open or tagged, and the point no further from the line than the distance, which then
    // becomes the point's distance.
    int closer_than(POINT p, int32_t& distance) const;
    // "Net - %s, Strategy - %s" when a point of the line lies within the tolerance.
    int hover_text(POINT p, int32_t tolerance, char* buffer, int size);
    // After an edit: what must be erased and drawn, collected into the boxes (erased at once
    // with a view, which sets the redraw flag).
    void refresh(BOX& erase, BOX& draw, int& redraw, int ratsnest_on, DVC* view);
    // Colour mode 0 colours by kind; any other mode is that colour table entry (2 draws every
    // line). With only_shown the shown lines are drawn as well as those waiting to be.
    void draw(DVC& view, int colour_mode, int ratsnest_on, int only_shown);
    // The distance of the ends, rounded (the ratsnest's measure).
    int32_t length() const;
    uint32_t shown_kind() const { return (state >> CONNECTION_SHOWN_SHIFT) & CONNECTION_KIND_MASK; }

    PADREC* end_a;
    PADREC* end_b;
    POINT point_a;
    POINT point_b;
    uint32_t state;
    uint16_t router_a = 0;
    uint16_t router_b = 0;
    uint32_t router_c = 0;
    STRATEGY* cached_strategy = nullptr;
    uint32_t router_d = 0;
};
