// The object list's draw passes and outline chaining.
#include "core/path.h"
#include "layout/objectlist.h"
#include "output/dvc.h"
#include "platform/wingdi.h"

// A mode other than 0 draws each object in view with one call, ignores all and passes, and leaves
// the dirty flags alone. Mode 0 runs each pass over the whole list before the next, so the pads of
// any object lie over the fills of every other.
void OBJECTLIST::draw(const BOX& view_box, int all, int passes, DVC& view, int mode) {
    if (mode != 0) {
        for (DLISTLINK* node = live_.head(); node != nullptr; node = node->next) {
            LAYOUTOBJECT* o = LAYOUTOBJECT::from_link(node);
            if (o->extent.overlaps(view_box)) o->draw(view, mode);
        }
        return;
    }
    HDC dc = view.hdc();
    auto each_drawn = [&](auto pass) {
        for (DLISTLINK* node = live_.head(); node != nullptr; node = node->next) {
            LAYOUTOBJECT* o = LAYOUTOBJECT::from_link(node);
            if (o->extent.overlaps(view_box) && (all || o->dirty)) pass(o, o->tagged ? 5 : 0);
        }
    };
    // R2_MERGEPEN combines the pen with what is on the screen, so overlapping fills mix;
    // R2_COPYPEN must be back before the pads, which are to cover what lies below.
    if (dc != nullptr) SetROP2(dc, R2_MERGEPEN);
    if (passes & PASS_FILL) each_drawn([&](LAYOUTOBJECT* o, int m) { o->draw_fill_pass(view, m); });
    if (dc != nullptr) SetROP2(dc, R2_COPYPEN);
    if (passes & PASS_PADS) each_drawn([&](LAYOUTOBJECT* o, int m) { o->draw_pad_pass(view, m); });
    if (passes & PASS_TOP) {
        each_drawn([&](LAYOUTOBJECT* o, int m) { o->draw_top_pass(view, m); });
        // Cleared only with the last pass, because the earlier ones still select by this flag. A
        // repaint split over several calls therefore has to end with PASS_TOP.
        for (DLISTLINK* node = live_.head(); node != nullptr; node = node->next)
            LAYOUTOBJECT::from_link(node)->dirty = 0;
    }
}

// Every object in the visible area is drawn, dirty or not, and its flags stay as they are.
void OBJECTLIST::draw_to_device(DVC& device, int mode) {
    BOX visible;
    device.visible_area(visible);
    auto pass = [&](auto f) {
        for (DLISTLINK* node = live_.head(); node != nullptr; node = node->next) {
            LAYOUTOBJECT* o = LAYOUTOBJECT::from_link(node);
            if (o->extent.overlaps(visible)) f(o);
        }
    };
    pass([&](LAYOUTOBJECT* o) { o->draw_fill_pass(device, mode); });
    pass([&](LAYOUTOBJECT* o) { o->draw_pad_pass(device, mode); });
    pass([&](LAYOUTOBJECT* o) { o->draw_top_pass(device, mode); });
}

// Sweeps the list again and again, because a segment that does not fit yet may fit once a later
// object has extended the path. Each sweep but the last marks at least one object, so the loop
// ends.
int OBJECTLIST::trace_outline(int tagged_only, LAYERSET layer, PATH& path) {
    path.clear();
    for (DLISTLINK* node = live_.head(); node != nullptr; node = node->next)
        LAYOUTOBJECT::from_link(node)->mark = 0;
    for (;;) {
        int marked = 0;
        for (DLISTLINK* node = live_.head(); node != nullptr; node = node->next) {
            LAYOUTOBJECT* o = LAYOUTOBJECT::from_link(node);
            if (o->mark || (tagged_only && !o->tagged)) continue;
            if (o->add_outline_segment(layer, path)) {
                o->mark = 1;
                ++marked;
            }
        }
        if (path.is_closed() || marked == 0) break;
    }
    // On failure the path keeps the open chain found so far.
    if (!path.is_closed()) return 0;
    path.close();
    return 1;
}
