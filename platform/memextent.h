#pragma once
// Inside the layer: how many bytes from a pointer on belong to a block the layer handed out (a
// GlobalAlloc block or a resource of a loaded library), so readers of templates passed by pointer
// stay inside them. 0 when the pointer lies in no such block.
#include <cstddef>

namespace winimpl {
size_t global_extent(const void* p);
size_t resource_extent(const void* p);
} // namespace winimpl
