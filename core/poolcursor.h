#pragma once
// A walk over the records of a CHUNKPOOL in storage order, optionally skipping deleted ones:
//   POOLCURSOR c(true); for (c.begin(pool); c.current(); c.next()) ...
// A record whose size is not positive or runs past its chunk's data (damage) ends the walk
// of that chunk; the walk goes on with the next chunk.
#include "core/chunkpool.h"

class POOLCURSOR {
public:
    explicit POOLCURSOR(int skip_deleted = 1) : skip_deleted_(skip_deleted) {}

    void* begin(const CHUNKPOOL& pool);
    // Moves to the next record; nothing after the end.
    void* next();
    void* current() const { return current_; }

    int skip_deleted() const { return skip_deleted_; }
    void set_skip_deleted(int skip) { skip_deleted_ = skip; }

private:
    // Settles on the first sound record from the chunk at the offset on.
    void settle(POOLCHUNK* chunk, int32_t offset);

    int skip_deleted_;
    const CHUNKPOOL* pool_ = nullptr;
    POOLCHUNK* chunk_ = nullptr;
    unsigned char* current_ = nullptr;
};
