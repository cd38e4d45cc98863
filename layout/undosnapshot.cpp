#include "layout/undosnapshot.h"

#include <cstring>
#include <string>

#include "core/errortrap.h"
#include "core/usermsg.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/designdoc.h"
#include "layout/layoutfile.h"
#include "layout/layouthooks.h"
#include "layout/layoutreader.h"
#include "layout/layoutwriter.h"
#include "layout/msgtext.h"
#include "layout/objectlist.h"

UNDOSNAPSHOT::UNDOSNAPSHOT() {
    for (MEMSTREAM& part : parts)
        part.set_flags(STREAM_SELECTION);
}

int UNDOSNAPSHOT::capture(DESIGNDOC& editor) {
    LAYOUTWRITER writer(editor);
    int ok = writer.write_settings(parts[0]) && writer.write_strategies(parts[0]);
    ok = ok && writer.write_objects(parts[1]);
    ok = ok && writer.write_copper(parts[2]);
    ok = ok && writer.write_connections(parts[3]);
    return ok;
}

void UNDOSNAPSHOT::commit(UNDOSNAPSHOT* previous, const BOX& step_extent) {
    size = 0;
    for (int i = 0; i < UNDO_PARTS; ++i) {
        MEMSTREAM& mine = parts[i];
        const int32_t n = mine.size();
        if (previous != nullptr && previous->parts[i].owned() && previous->parts[i].size() == n && n > 0 &&
            std::memcmp(previous->parts[i].data(), mine.data(), static_cast<size_t>(n)) == 0) {
            // The newest of the snapshots sharing a buffer owns it.
            void* shared = previous->parts[i].detach(0);
            mine.attach(shared, n, 1);
        } else {
            size += n;
        }
        mine.set_flags(STREAM_SELECTION);
    }
    committed = 1;
    extent = step_extent;
}

bool UNDOSNAPSHOT::shares(const UNDOSNAPSHOT& other, int i) const {
    return parts[i].data() != nullptr && parts[i].data() == other.parts[i].data();
}

void UNDOSNAPSHOT::pass_shared_to(UNDOSNAPSHOT& other) {
    for (int i = 0; i < UNDO_PARTS; ++i) {
        if (!shares(other, i) || !parts[i].owned()) continue;
        const int32_t n = parts[i].size();
        void* buffer = parts[i].detach(1);
        other.parts[i].attach(buffer, n, 1);
        other.parts[i].set_flags(STREAM_SELECTION);
        other.size += n;
    }
}

int UNDOSNAPSHOT::restore(DESIGNDOC& editor) {
    layout_clear(editor);
    const int code = trap_run([&] {
        LAYOUTREADER reader(editor, LAYOUT_FORMAT);
        for (MEMSTREAM& part : parts)
            part.rewind();
        reader.read_settings(parts[0]);
        reader.read_strategies(parts[0]);
        reader.read_objects(parts[1]);
        reader.read_copper(parts[2]);
        reader.read_connections(parts[3]);
        reader.finish();
    });
    if (code != 0) {
        std::string why = ERRORTRAP::message();
        layout_clear(editor);
        internal_error("%s", why.c_str());
        return 0;
    }
    layout_hooks()->apply_text_styles();
    return 1;
}

namespace {
UNDOSNAPSHOT* last_of(DLIST& list) {
    return static_cast<UNDOSNAPSHOT*>(list.tail());
}

UNDOSNAPSHOT* previous_of(UNDOSNAPSHOT* s) {
    return static_cast<UNDOSNAPSHOT*>(s->prev);
}

void destroy(DLIST& list, UNDOSNAPSHOT* s) {
    list.unlink(s);
    delete s;
}

int32_t length_of(DLIST& list) {
    int32_t n = 0;
    for (DLISTLINK* node = list.head(); node != nullptr; node = node->next)
        ++n;
    return n;
}

// The step's extent: the union of the editor's two change areas.
BOX change_extent(const DESIGNDOC& editor) {
    BOX b = editor.change_erase;
    b.unite(editor.change_draw);
    return b;
}
} // namespace

void layout_undo_checkpoint(DESIGNDOC& editor, int kind) {
    DLIST& list = kind == UNDO_SAVE_FOR_REDO ? editor.redo_list : editor.undo_list;
    if (kind == UNDO_ABANDON) {
        UNDOSNAPSHOT* last = last_of(editor.undo_list);
        if (last != nullptr && !last->committed) destroy(editor.undo_list, last);
        return;
    }
    if (kind == UNDO_BEGIN || kind == UNDO_SAVE_FOR_REDO || kind == UNDO_SAVE_FOR_UNDO) {
        UNDOSNAPSHOT* last = last_of(list);
        if (last == nullptr || last->committed) {
            auto* s = new UNDOSNAPSHOT();
            if (!s->capture(editor)) {
                delete s;
                return;
            }
            list.push_back(s);
        }
    }
    if (kind == UNDO_BEGIN) return;
    UNDOSNAPSHOT* last = last_of(list);
    if (last == nullptr || last->committed) return;
    last->commit(previous_of(last), change_extent(editor));
    if (kind != UNDO_COMMIT) return;
    // Committed steps cannot be redone past; deleted objects and copper are no longer needed
    // by any snapshot.
    while (UNDOSNAPSHOT* r = last_of(editor.redo_list))
        destroy(editor.redo_list, r);
    object_list.free_deleted();
    connection_list.remove_deleted_ends();
    copper_store.release_free_chunks();
    for (int32_t n = length_of(editor.undo_list); n > editor.undo_depth; --n)
        destroy(editor.undo_list, static_cast<UNDOSNAPSHOT*>(editor.undo_list.head()));
    editor.modified = 1;
}

int layout_undo_redo(DESIGNDOC& editor) {
    const bool undo = editor.command == CMD_UNDO;
    DLIST& source = undo ? editor.undo_list : editor.redo_list;
    UNDOSNAPSHOT* s = last_of(source);
    if (s == nullptr) {
        error_text_by_id(3588, "");
        return 1;
    }
    UNDOSNAPSHOT* p = previous_of(s);
    source.unlink(s);
    editor.change_erase = s->extent;
    editor.change_draw = BOX();
    layout_undo_checkpoint(editor, undo ? UNDO_SAVE_FOR_REDO : UNDO_SAVE_FOR_UNDO);
    const int32_t own_origin = editor.own_snap_origin;
    const POINT origin = editor.snap_origin;
    const BOX step = s->extent;
    s->restore(editor);
    if (own_origin) {
        editor.own_snap_origin = own_origin;
        editor.snap_origin = origin;
    }
    editor.modified = 1;
    if (step.is_empty()) {
        layout_hooks()->redraw_all();
    } else {
        BOX area = step;
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
            if (o->tagged) {
                BOX b;
                area.unite(o->get_bounds(b, BOUNDS_ALL));
            }
        BOX tagged_copper;
        if (copper_store.extent(1, tagged_copper)) area.unite(tagged_copper);
        layout_hooks()->repaint_area(area);
    }
    layout_hooks()->restart_mode();
    if (p != nullptr) s->pass_shared_to(*p);
    delete s;
    return 1;
}
