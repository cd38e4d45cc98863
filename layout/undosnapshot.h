#pragma once
// One undoable step: the design as the layout file's sections write it, in four parts
// (settings with the net strategies, objects, copper, connections). They are written with the
// selection flag and not the portable one, so records keep their tagged state and pads and
// tracks their full state; nets travel as names and owners as object numbers, so a snapshot
// holds no pointer and reads back after the design (and its net strings) was cleared.
//
// A committed part is kept as blocks cut where its bytes say (a cut depends only on the bytes
// just before it, so an edit moves the cuts near it and no others). A block equal byte for
// byte to one of the previous snapshot of its list is that block, shared: a step that changed
// one record keeps about the blocks around that record and shares the rest.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/box.h"
#include "core/dlist.h"
#include "core/memstream.h"

class DESIGNDOC;

constexpr int UNDO_PARTS = 4;

// Bytes of a snapshot part, shared by the snapshots that hold the same bytes; never changed
// once made.
struct UNDOBLOCK {
    uint64_t hash = 0;
    std::vector<unsigned char> bytes;
};

class UNDOSNAPSHOT : public DLISTLINK {
public:
    UNDOSNAPSHOT();
    UNDOSNAPSHOT(const UNDOSNAPSHOT&) = delete;
    UNDOSNAPSHOT& operator=(const UNDOSNAPSHOT&) = delete;

    // Writes the design into the four parts; 0 when a part could not be written.
    int capture(DESIGNDOC& editor);
    // Cuts the written parts into blocks, shares each block that the previous snapshot holds,
    // marks the snapshot committed and counts its own bytes.
    void commit(UNDOSNAPSHOT* previous, const BOX& step_extent);
    // Clears the design and reads the parts back; 0 (the design then cleared) when a part is
    // damaged.
    int restore(DESIGNDOC& editor);
    // Counts the bytes of the blocks that the previous snapshot (now) does not hold.
    void recount(const UNDOSNAPSHOT* previous);
    // Whether part i is made of exactly the other's blocks.
    bool shares(const UNDOSNAPSHOT& other, int i) const;
    // The bytes of part i.
    int32_t part_size(int i) const;
    // Part i as one buffer (after commit too).
    void part_bytes(int i, MEMSTREAM& out) const;

    int32_t committed = 0;
    // The bytes this snapshot keeps that the one before it in its list does not.
    int32_t size = 0;
    BOX extent;

private:
    // The parts as written, until commit.
    MEMSTREAM written_[UNDO_PARTS];
    std::vector<std::shared_ptr<const UNDOBLOCK>> blocks_[UNDO_PARTS];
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
