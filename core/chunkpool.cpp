/*
 * Chains separately allocated chunks and hands out zeroed record space at the tail. The deriving
 * class judges size and deletion through virtual calls; checked_size bounds the sizes it reports,
 * and compact walks each chunk with it before releasing one. Both ends of the chain are kept, and
 * compact finds the tail again after unlinking.
 */
#include "core/chunkpool.h"

#include <cstring>
#include <new>

CHUNKPOOL::~CHUNKPOOL() {
    free_all();
}

void CHUNKPOOL::free_all() {
    for (POOLCHUNK* c = first_; c != nullptr;) {
        POOLCHUNK* next = c->next;
        ::operator delete(c);
        c = next;
    }
    first_ = last_ = nullptr;
}

void* CHUNKPOOL::alloc(int32_t n) {
    if (n <= 0) return nullptr;
    auto* chunk = static_cast<POOLCHUNK*>(::operator new(POOLCHUNK::header_size + static_cast<size_t>(n)));
    chunk->next = nullptr;
    chunk->used = n;
    std::memset(chunk->records(), 0, static_cast<size_t>(n));
    if (last_ != nullptr)
        last_->next = chunk;
    else
        first_ = chunk;
    last_ = chunk;
    return chunk->records();
}

int32_t CHUNKPOOL::checked_size(POOLCHUNK* chunk, int32_t offset) const {
    int32_t size = record_size(chunk->records() + offset);
    // Subtracting offset from used, instead of adding it to size, keeps a huge size from
    // overflowing.
    return size > 0 && size <= chunk->used - offset ? size : 0;
}

void CHUNKPOOL::compact(const std::function<void(void* record)>& freed) {
    POOLCHUNK** link = &first_;
    while (POOLCHUNK* chunk = *link) {
        bool all_deleted = true;
        for (int32_t offset = 0; offset < chunk->used;) {
            int32_t size = checked_size(chunk, offset);
            // A damaged record cannot be judged: keep the chunk.
            if (size == 0 || !is_deleted(chunk->records() + offset)) {
                all_deleted = false;
                break;
            }
            offset += size;
        }
        if (all_deleted) {
            if (freed)
                for (int32_t offset = 0; offset < chunk->used; offset += checked_size(chunk, offset))
                    freed(chunk->records() + offset);
            *link = chunk->next;
            ::operator delete(chunk);
        } else {
            // The link moves on past a kept chunk alone; after an unlink, *link already holds the
            // following chunk.
            link = &chunk->next;
        }
    }
    // The old tail may be gone, and alloc appends through last_.
    last_ = nullptr;
    for (POOLCHUNK* c = first_; c != nullptr; c = c->next)
        last_ = c;
}
