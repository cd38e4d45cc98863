#pragma once
// A memory stream whose own blocks are pages mapped straight from the operating system
// (large, short-lived buffers such as a converter's output). Growing maps a fresh block and
// copies the data over. Buffers handed in with attach and out with detach are ordinary
// malloc blocks, as for MEMSTREAM.
#include "core/memstream.h"

class VMEMSTREAM : public MEMSTREAM {
public:
    VMEMSTREAM() = default;
    ~VMEMSTREAM() override;

protected:
    bool resize_block(int64_t capacity) override;
    void release_buffer() override;
    void shrink_to_size() override;

private:
    bool mapped_ = false;
};
