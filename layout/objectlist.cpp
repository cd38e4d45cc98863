/*
 * Keeps layout objects on two intrusive lists, live and deleted, through the one link inside each
 * object, so an object can be on only one of them at a time. The list-wide operations go head
 * first through the each helper, while the queries at a point go tail first and so meet the
 * objects drawn last first. Detaching, duplicating and reordering gather the tagged objects before
 * they touch any of them. Removal only parks an object with its erase flag set: update_all reads
 * both lists to build the repaint areas, and free_deleted or the destructor ends its life.
 */
#include "layout/objectlist.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/slist.h"
#include "layout/padrec.h"

// Class 20 gives 20 - 8 = bit 12 and class 40 gives 40 - 16 = bit 24; classes 8 to 15 share their
// bits with 16 to 23. A negative class has no bit, so no mask selects it.
uint32_t selection_class_bit(int32_t selection_class) {
    if (selection_class < 0) return 0;
    // Classes 48 and up wrap round to the low bits: bitmaps (48) answer to the component bit.
    // Kept as it is: masks given by the editor and stored settings rely on this numbering.
    int32_t bit = selection_class < 16 ? selection_class
                                       : (selection_class < 32 ? selection_class - 8 : selection_class - 16);
    // The remainder keeps the shift below 32, since shifting a 32-bit value by 32 or more is
    // undefined.
    return 1u << (bit % 32);
}

OBJECTLIST::~OBJECTLIST() {
    free_live();
    // At exit nothing releases the deleted objects any more.
    free_deleted();
}

// The object must be on neither list when it comes here, as linking it again would overwrite a
// link in use. Null is ignored.
void OBJECTLIST::add(LAYOUTOBJECT* object) {
    if (object == nullptr) return;
    object->dirty = 1;
    object->erase_pending = 0;
    live_.push_back(&object->link);
}

void OBJECTLIST::remove(LAYOUTOBJECT* object) {
    if (object == nullptr) return;
    // Both lists use the same link, so it has to leave the live list before it can join the other.
    live_.unlink(&object->link);
    deleted_.push_back(&object->link);
    object->erase_pending = 1;
}

void OBJECTLIST::free_live() {
    // The head is read afresh each round and unlinked before the delete, because the link lies in
    // the memory being freed.
    while (DLISTLINK* node = live_.head()) {
        live_.unlink(node);
        delete LAYOUTOBJECT::from_link(node);
    }
}

void OBJECTLIST::free_deleted() {
    while (DLISTLINK* node = deleted_.head()) {
        deleted_.unlink(node);
        delete LAYOUTOBJECT::from_link(node);
    }
}

namespace {
// Calls f on every object of the list, head first; f may unlink the object it is given.
template <class F> void each(const DLIST& list, F f) {
    // The next node is fetched before the call, which is why f may unlink its own object. It must
    // not unlink the following one: the walk would go on from a stale node.
    for (DLISTLINK* node = list.head(); node != nullptr;) {
        DLISTLINK* next = node->next;
        f(LAYOUTOBJECT::from_link(node));
        node = next;
    }
}
} // namespace

void OBJECTLIST::validate_all() {
    each(live_, [](LAYOUTOBJECT* o) { o->validate(); });
}

void OBJECTLIST::untag_all() {
    each(live_, [](LAYOUTOBJECT* o) { o->untag(); });
}

void OBJECTLIST::refresh_text_styles() {
    each(live_, [](LAYOUTOBJECT* o) { o->refresh_text_styles(); });
}

// Adds to the tags already set and clears none. An object must lie wholly inside the box to be
// tagged; the stored extent only rules out distant objects before the body is looked at.
void OBJECTLIST::tag_in_box(const BOX& box, uint32_t mask, LAYERSET layer_set) {
    each(live_, [&](LAYOUTOBJECT* o) {
        int32_t selection_class = 0;
        LAYERSET object_layers;
        if (!o->get_kind_and_layers(selection_class, object_layers)) return;
        if (!object_layers.intersects(layer_set)) return;
        if ((selection_class_bit(selection_class) & mask) == 0) return;
        if (!o->extent.overlaps(box)) return;
        if (!box.contains_box(o->body_bounds())) return;
        o->tag();
    });
}

// The box starts empty, so the answer is 0 when the list is empty or, with tagged_only, when
// nothing is tagged.
int OBJECTLIST::bounds(int tagged_only, BOX& out) {
    out = BOX();
    each(live_, [&](LAYOUTOBJECT* o) {
        if (tagged_only && !o->tagged) return;
        BOX b;
        o->get_bounds(b, BOUNDS_ALL);
        out.unite(b);
    });
    return !out.is_empty();
}

void OBJECTLIST::count(int32_t& tagged, int32_t& total) const {
    tagged = total = 0;
    each(live_, [&](LAYOUTOBJECT* o) {
        ++total;
        if (o->tagged) ++tagged;
    });
}

// The winner's distance, as its own hit_test left it, becomes the limit for the objects still to
// come. With an untagged best of score 3, a later untagged object of score 3 replaces it; with a
// tagged best, an untagged score of 9 does not.
LAYOUTOBJECT* OBJECTLIST::hit_test(LAYERSET layer, int32_t x, int32_t y, int32_t tolerance) {
    LAYOUTOBJECT* best = nullptr;
    int best_score = 0;
    int32_t running = tolerance;
    for (DLISTLINK* node = live_.tail(); node != nullptr; node = node->prev) {
        LAYOUTOBJECT* o = LAYOUTOBJECT::from_link(node);
        BOX near = o->extent;
        near.inflate(running);
        // A negative tolerance can shrink the extent to nothing, hence the test for an empty box.
        if (near.is_empty() || !near.contains_xy(x, y)) continue;
        int32_t distance = running;
        int score = o->hit_test(layer, x, y, distance);
        if (score == 0) continue;
        // A tagged object beats any untagged one; among objects of one tagged state a score at
        // least as high wins, so of equals the one met later in the walk (nearer the head) wins.
        const bool tagged = o->tagged != 0;
        const bool best_tagged = best != nullptr && best->tagged != 0;
        if ((tagged && !best_tagged) || (tagged == best_tagged && score >= best_score)) {
            best = o;
            best_score = score;
            running = distance;
        }
    }
    return best;
}

// The first object from the tail that has a pin there decides; unlike hit_test, tags and scores
// play no part.
PADREC* OBJECTLIST::pin_at(LAYERSET layer, int32_t x, int32_t y) {
    for (DLISTLINK* node = live_.tail(); node != nullptr; node = node->prev)
        if (PADREC* pin = LAYOUTOBJECT::from_link(node)->pin_at(layer, x, y)) return pin;
    return nullptr;
}

// When several objects share the reference, the one nearest the head is returned.
LAYOUTOBJECT* OBJECTLIST::find_by_reference(const char* name) {
    for (DLISTLINK* node = live_.head(); node != nullptr; node = node->next)
        if (LAYOUTOBJECT::from_link(node)->has_reference(name)) return LAYOUTOBJECT::from_link(node);
    return nullptr;
}

// For "U1:3" the reference is "U1", and the short name of each pin of that object is compared with
// the whole of "U1:3".
PADREC* OBJECTLIST::find_pin(const char* name) {
    if (name == nullptr) return nullptr;
    const char* start = name;
    while (*start == ':')
        ++start;
    const char* colon = std::strchr(start, ':');
    if (colon == nullptr || colon == start) return nullptr;
    const std::string reference(start, static_cast<size_t>(colon - start));
    for (DLISTLINK* node = live_.head(); node != nullptr; node = node->next) {
        LAYOUTOBJECT* o = LAYOUTOBJECT::from_link(node);
        PADREC* pins = nullptr;
        int32_t n = 0;
        if (!o->has_reference(reference.c_str()) || !o->get_pins(pins, n)) continue;
        char short_name[64];
        for (int32_t i = 0; i < n; ++i) {
            // Cleared for each pin, so that a call that writes nothing cannot leave the previous
            // pin's name to match.
            short_name[0] = '\0';
            o->describe_pin(&pins[i], short_name, sizeof short_name, nullptr, 0);
            if (std::strcmp(short_name, name) == 0) return &pins[i];
        }
        return nullptr; // only the first object of that reference with pins is searched
    }
    return nullptr;
}

// Nets are compared by pointer, not by text. The list receives pointers into the objects' own pin
// arrays, so it is of use only as long as those arrays stay in place.
void OBJECTLIST::pins_on_net(NET net, SLIST& list) {
    each(live_, [&](LAYOUTOBJECT* o) {
        PADREC* pins = nullptr;
        int32_t n = 0;
        o->get_pins(pins, n);
        for (int32_t i = 0; pins != nullptr && i < n; ++i)
            if (pins[i].net == net) ptr_slist_push_back(list, &pins[i]);
    });
}

// The areas of all objects are collected before the first one is updated, so no update can alter
// what a later object reports. Neither box is reset here.
void OBJECTLIST::update_all(BOX& erase, BOX& redraw) {
    each(deleted_, [&](LAYOUTOBJECT* o) { o->collect_redraw_area(erase, redraw); });
    each(live_, [&](LAYOUTOBJECT* o) { o->collect_redraw_area(erase, redraw); });
    each(live_, [&](LAYOUTOBJECT* o) { o->update_after_change(erase, redraw); });
}

// Gathered first because detach can take objects off the live list, which would disturb a walk in
// progress.
int32_t OBJECTLIST::detach_tagged() {
    std::vector<LAYOUTOBJECT*> tagged;
    each(live_, [&](LAYOUTOBJECT* o) {
        if (o->tagged) tagged.push_back(o);
    });
    for (LAYOUTOBJECT* o : tagged)
        o->detach();
    return static_cast<int32_t>(tagged.size());
}

int32_t OBJECTLIST::duplicate_tagged_by(int32_t dx, int32_t dy) {
    // The copies join the live list: the tagged ones are taken first.
    std::vector<LAYOUTOBJECT*> tagged;
    each(live_, [&](LAYOUTOBJECT* o) {
        if (o->tagged) tagged.push_back(o);
    });
    for (LAYOUTOBJECT* o : tagged)
        o->duplicate(dx, dy);
    return static_cast<int32_t>(tagged.size());
}

// With A and C tagged in A b C d, the tail gives b d A C and the head gives A C b d; without the
// reversal the head would give C A b d.
int32_t OBJECTLIST::move_tagged_to_end(int to_head) {
    std::vector<LAYOUTOBJECT*> tagged;
    each(live_, [&](LAYOUTOBJECT* o) {
        if (o->tagged) tagged.push_back(o);
    });
    // To the head in reverse, so that the moved objects keep their order among themselves.
    if (to_head) std::reverse(tagged.begin(), tagged.end());
    for (LAYOUTOBJECT* o : tagged) {
        live_.unlink(&o->link);
        if (to_head)
            live_.push_front(&o->link);
        else
            live_.push_back(&o->link);
        o->dirty = 1;
        o->erase_pending = 1;
    }
    return static_cast<int32_t>(tagged.size());
}

// The rotation and mirror parts of the transform are 0, so this is a pure shift; the last argument
// is ignored.
void OBJECTLIST::move_tagged_by(int32_t dx, int32_t dy, int) {
    each(live_, [&](LAYOUTOBJECT* o) {
        if (o->tagged) o->move_by(TRANSFORM{dx, dy, 0, 0});
    });
}
