#pragma once
// The copper store's pool of tracks of one layer: a record's size follows from its segment
// count, and it is deleted when its flag 0x8 is set.
#include "core/chunkpool.h"
#include "layout/track.h"

class TRACKPOOL : public CHUNKPOOL {
public:
    int32_t record_size(const void* record) const override {
        return TRACK::size_for(static_cast<const TRACK*>(record)->segments);
    }
    int is_deleted(const void* record) const override {
        return static_cast<const TRACK*>(record)->is_deleted() ? 1 : 0;
    }
};
