#pragma once
// Records of varying size stored back to back in a chain of heap chunks. The pool does not
// know the record layout: each owner derives from it and says how large a record is and
// whether it is marked deleted. Records never move while they live.
#include <cstddef>
#include <cstdint>
#include <functional>

struct POOLCHUNK {
    POOLCHUNK* next;
    int32_t used; // bytes of records behind the header
    // Records follow, aligned for any field type.
    unsigned char* records() { return reinterpret_cast<unsigned char*>(this) + header_size; }
    static constexpr size_t header_size = (sizeof(void*) + sizeof(int32_t) + alignof(std::max_align_t) - 1) /
                                          alignof(std::max_align_t) * alignof(std::max_align_t);
};

class CHUNKPOOL {
public:
    CHUNKPOOL() = default;
    virtual ~CHUNKPOOL();
    CHUNKPOOL(const CHUNKPOOL&) = delete;
    CHUNKPOOL& operator=(const CHUNKPOOL&) = delete;

    // The size of the record in bytes, which is the distance to the next one.
    virtual int32_t record_size(const void* record) const = 0;
    virtual int is_deleted(const void* record) const = 0;

    void free_all();
    // n zero-filled bytes of record space in a new chunk of exactly n bytes at the end of the
    // chain; the caller fills it with one record or a run of records. Null for n <= 0.
    void* alloc(int32_t n);
    // Frees every chunk all of whose records are deleted; live records stay where they are.
    // Each record of a chunk about to go is first shown to freed (when given), so that whoever
    // keeps its address can forget it.
    void compact(const std::function<void(void* record)>& freed = {});

    POOLCHUNK* first() const { return first_; }
    POOLCHUNK* last() const { return last_; }

    // The size of the record at offset in the chunk when it is a sound record (above 0 and
    // within the chunk's used bytes), else 0.
    int32_t checked_size(POOLCHUNK* chunk, int32_t offset) const;

private:
    POOLCHUNK* first_ = nullptr;
    POOLCHUNK* last_ = nullptr;
};
