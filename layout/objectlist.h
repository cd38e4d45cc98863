#pragma once
// The design's one list of layout objects: the live objects in drawing order (head drawn
// first, tail drawn last and hit first) and the deleted objects, which stay until the undo
// machinery releases them. One global instance; at program exit the live objects are destroyed.
#include <cstdint>

#include "core/box.h"
#include "core/dlist.h"
#include "core/layerset.h"
#include "layout/layoutobject.h"
#include "layout/net.h"

class DVC;
class PATH;
class SLIST;

// Pass bits of OBJECTLIST::draw.
enum : int {
    PASS_FILL = 1,
    PASS_PADS = 2,
    PASS_TOP = 4,
    PASS_ALL = 7,
};

class OBJECTLIST {
public:
    OBJECTLIST() = default;
    ~OBJECTLIST();
    OBJECTLIST(const OBJECTLIST&) = delete;
    OBJECTLIST& operator=(const OBJECTLIST&) = delete;

    // Marks the object dirty, clears erase pending and links it at the tail of the live list.
    void add(LAYOUTOBJECT* object);
    // Unlinks it from the live list, links it at the tail of the deleted list, erase pending.
    void remove(LAYOUTOBJECT* object);
    void free_live();
    void free_deleted();
    void validate_all();
    void untag_all();
    void refresh_text_styles();
    void tag_in_box(const BOX& box, uint32_t mask, LAYERSET layers);
    int bounds(int tagged_only, BOX& out);
    int trace_outline(int tagged_only, LAYERSET layer, PATH& path);
    void count(int32_t& tagged, int32_t& total) const;
    LAYOUTOBJECT* hit_test(LAYERSET layer, int32_t x, int32_t y, int32_t tolerance);
    PADREC* pin_at(LAYERSET layer, int32_t x, int32_t y);
    LAYOUTOBJECT* find_by_reference(const char* name);
    // "REF:PIN"; null for a name without ":" or an empty reference.
    PADREC* find_pin(const char* name);
    // Appends a pointer node (ptr_slist_push_back) for every pin on the net.
    void pins_on_net(NET net, SLIST& list);
    void update_all(BOX& erase, BOX& redraw);
    // The screen repaint onto the view (any device serves; the raster operations of the passes
    // are set on its drawing context when it has one).
    void draw(const BOX& view_box, int all, int passes, DVC& view, int mode);
    void draw_to_device(DVC& device, int mode);
    // The editor's block move: every tagged object through LAYOUTOBJECT::move_by.
    void move_tagged_by(int32_t dx, int32_t dy, int flag);
    // The block delete: every tagged live object through LAYOUTOBJECT::detach (so that undo
    // brings it back); the number detached.
    int32_t detach_tagged();
    // The block copy: every tagged live object adds an untagged copy of itself moved by dx, dy
    // (LAYOUTOBJECT::duplicate); the number of objects copied.
    int32_t duplicate_tagged_by(int32_t dx, int32_t dy);
    // The drawing order of the tagged objects: to the tail (drawn last, on top) or, with
    // to_head, to the head; each is marked for repaint. The number moved.
    int32_t move_tagged_to_end(int to_head);

    LAYOUTOBJECT* head() const { return LAYOUTOBJECT::from_link(live_.head()); }
    LAYOUTOBJECT* tail() const { return LAYOUTOBJECT::from_link(live_.tail()); }
    LAYOUTOBJECT* deleted_head() const { return LAYOUTOBJECT::from_link(deleted_.head()); }
    static LAYOUTOBJECT* next(const LAYOUTOBJECT* object) {
        return LAYOUTOBJECT::from_link(object->link.next);
    }
    static LAYOUTOBJECT* prev(const LAYOUTOBJECT* object) {
        return LAYOUTOBJECT::from_link(object->link.prev);
    }
    bool is_empty() const { return live_.empty(); }
    const DLIST& live() const { return live_; }
    const DLIST& deleted() const { return deleted_; }

private:
    DLIST live_;
    DLIST deleted_;
};

extern OBJECTLIST object_list;

// The bit of a selection class in a selection mask (components 0 and 1, zones 4, free pads
// 16-31 at bits 8-23, graphics and dimensions 32-47 at bits 16-31, bitmaps 48 at bit 0).
uint32_t selection_class_bit(int32_t selection_class);
