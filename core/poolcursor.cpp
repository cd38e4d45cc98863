#include "core/poolcursor.h"

void* POOLCURSOR::begin(const CHUNKPOOL& pool) {
    pool_ = &pool;
    settle(pool.first(), 0);
    return current_;
}

void* POOLCURSOR::next() {
    if (current_ == nullptr) return nullptr;
    auto offset = static_cast<int32_t>(current_ - chunk_->records());
    settle(chunk_, offset + pool_->checked_size(chunk_, offset));
    return current_;
}

void POOLCURSOR::settle(POOLCHUNK* chunk, int32_t offset) {
    for (; chunk != nullptr; chunk = chunk->next, offset = 0) {
        while (offset < chunk->used) {
            int32_t size = pool_->checked_size(chunk, offset);
            if (size == 0) break; // damaged: the rest of this chunk cannot be walked
            unsigned char* record = chunk->records() + offset;
            if (!skip_deleted_ || !pool_->is_deleted(record)) {
                chunk_ = chunk;
                current_ = record;
                return;
            }
            offset += size;
        }
    }
    chunk_ = nullptr;
    current_ = nullptr;
}
