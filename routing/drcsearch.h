#pragma once
// Where the design check finds what lies near an item: the live layout objects whose cached
// extent meets a box, the live pads whose extent meets it, and the live tracks of one copper
// layer whose extent meets it, each in the order of the design's own walks (object list order,
// pad pool order, track pool order), so that the markers of a run come in a fixed order.
//
// The objects are filed in a grid when the search is made, for the whole run (the check adds
// only its markers to the list, which give no shapes). Pads and tracks come from the copper
// store's spatial index, which files a pad by its centre and a track by its centre line: the
// query is widened by the largest pad of the style table and the widest trace style, then each
// candidate's extent is tested. Nothing may move or delete an object, a pad or a track while the
// search is in use.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/box.h"

class LAYOUTOBJECT;
struct PADREC;
struct TRACK;

class DRCSEARCH {
public:
    // with_objects: file the object list too (the check of the whole board).
    explicit DRCSEARCH(int with_objects);

    void objects_in(const BOX& box, std::vector<LAYOUTOBJECT*>& out) const;
    void pads_in(const BOX& box, std::vector<PADREC*>& out) const;
    void tracks_in(int layer, const BOX& box, std::vector<TRACK*>& out) const;

private:
    // Cells of 2^20 length units (about 10 mm): a few components each.
    static constexpr int CELL_SHIFT = 20;
    // An object covering more cells than this is met in every query instead.
    static constexpr int64_t MOST_CELLS = 256;
    // How far a pad's extent reaches from its centre, and a track's from its centre line.
    int32_t pad_reach_ = 0;
    int32_t track_reach_ = 0;
    struct FILED {
        LAYOUTOBJECT* object;
        int32_t order;
    };
    static uint64_t cell_key(int32_t cx, int32_t cy);
    std::unordered_map<uint64_t, std::vector<FILED>> cells_;
    std::vector<FILED> wide_;
};
