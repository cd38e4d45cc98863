#pragma once
// A static tree of boxes, each with a number, answering which boxes meet a query box (touching
// counts). Built once in one pass (boxes sorted into slices by x, then by y, and packed into
// nodes of up to 16); a query visits only the nodes whose boxes meet it.
#include <cstdint>
#include <vector>

#include "core/box.h"

class SEGMENTTREE {
public:
    struct ITEM {
        BOX box;
        int32_t id;
    };

    void build(std::vector<ITEM> items);
    // Appends the number of every box that meets the query, in no particular order.
    void query(const BOX& box, std::vector<int32_t>& out) const;
    bool empty() const { return items_.empty(); }

private:
    struct NODE {
        BOX box;
        int32_t first; // first child node, or first item for a leaf
        int32_t count;
    };

    std::vector<ITEM> items_;
    // Level 0 are the leaves over items_; the last level holds the root.
    std::vector<std::vector<NODE>> levels_;
};
