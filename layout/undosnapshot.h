#pragma once
// One undoable step: the design as the layout file's sections write it, in four memory
// streams (settings with the net strategies, objects, copper, connections). Streams carry the
// selection flag and not the portable one, so records keep their tagged state and pads and
// tracks their full state; nets travel as names and owners as object numbers, so a snapshot
// holds no pointer and reads back after the design (and its net strings) was cleared.
//
// A part equal byte for byte to the same part of the previous snapshot of its list shares that
// buffer: of the snapshots sharing one, the newest owns it and the older ones read it.
#include <cstdint>

#include "core/box.h"
#include "core/dlist.h"
#include "core/memstream.h"

class DESIGNDOC;

constexpr int UNDO_PARTS = 4;

class UNDOSNAPSHOT : public DLISTLINK {
public:
    UNDOSNAPSHOT();
    UNDOSNAPSHOT(const UNDOSNAPSHOT&) = delete;
    UNDOSNAPSHOT& operator=(const UNDOSNAPSHOT&) = delete;

    // Writes the design into the four parts; 0 when a part could not be written.
    int capture(DESIGNDOC& editor);
    // Shares each part that equals the previous snapshot's, marks the snapshot committed and
    // counts its own bytes.
    void commit(UNDOSNAPSHOT* previous, const BOX& step_extent);
    // Clears the design and reads the parts back; 0 (the design then cleared) when a part is
    // damaged.
    int restore(DESIGNDOC& editor);
    // Hands every buffer this snapshot owns and the other reads to the other.
    void pass_shared_to(UNDOSNAPSHOT& other);
    // Whether part i reads the same buffer as the other's part i.
    bool shares(const UNDOSNAPSHOT& other, int i) const;

    int32_t committed = 0;
    MEMSTREAM parts[UNDO_PARTS];
    int32_t size = 0;
    BOX extent;
};

// Kinds of layout_undo_checkpoint.
enum : int {
    UNDO_BEGIN = 0,
    UNDO_COMMIT = 1,
    UNDO_ABANDON = 2,
    UNDO_SAVE_FOR_REDO = 3, // begin and commit at once on the redo list
    UNDO_SAVE_FOR_UNDO = 4, // begin and commit at once on the undo list, without the clean-up
};

// Begin opens a step (an open step continues), commit closes it (frees the redo list, the
// deleted objects and released copper, trims the list to the undo depth and marks the design
// modified), abandon drops an open step.
void layout_undo_checkpoint(DESIGNDOC& editor, int kind);
// Undo when the editor's command is the undo command, else redo: error 3588 when there is
// nothing to take back. 1.
int layout_undo_redo(DESIGNDOC& editor);
