#pragma once
// The copper store's pool of pad and via records: every record has the same size, and a
// record is deleted when its flag 0x2 is set.
#include "core/chunkpool.h"
#include "layout/padrec.h"

class PADPOOL : public CHUNKPOOL {
public:
    int32_t record_size(const void*) const override { return static_cast<int32_t>(sizeof(PADREC)); }
    int is_deleted(const void* record) const override {
        return static_cast<const PADREC*>(record)->is_deleted() ? 1 : 0;
    }
};
