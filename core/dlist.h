#pragma once
// Intrusive doubly linked list. Every element begins its list part with a DLISTLINK {next,
// prev}. Two forms: a separate DLISTNODE carrying a payload pointer, or an object that
// derives from DLISTLINK (layout objects, copper records) and is its own node.
#include <cstdint>

struct DLISTLINK {
    DLISTLINK* next = nullptr;
    DLISTLINK* prev = nullptr;
};

struct DLISTNODE : DLISTLINK {
    void* payload = nullptr;
};

// A walk position. It carries its own placeholder node, so a walk can remove the node it
// stands on and go on, and several walks (nested ones too) never disturb each other.
struct DLISTCURSOR {
    DLISTCURSOR() = default;
    // A copy would point into the original's placeholder.
    DLISTCURSOR(const DLISTCURSOR&) = delete;
    DLISTCURSOR& operator=(const DLISTCURSOR&) = delete;

    DLISTLINK* node = nullptr;
    DLISTLINK placeholder;
};

class DLIST {
public:
    DLIST() = default;
    DLIST(const DLIST&) = delete;
    DLIST& operator=(const DLIST&) = delete;

    // The old head.
    DLISTLINK* push_front(DLISTLINK* node);
    DLIST& push_back(DLISTLINK* node);
    // Links the node before other (other null: at the back); the node's new prev.
    DLISTLINK* insert_before(DLISTLINK* node, DLISTLINK* other);
    // Links the node after other (other null: at the front); the node's new next.
    DLISTLINK* insert_after(DLISTLINK* node, DLISTLINK* other);
    // The node's next. Head, tail and neighbours are fixed; the node's own links stay.
    DLISTLINK* unlink(DLISTLINK* node);
    // Unlinks and deletes every node; for lists of DLISTNODEs (payloads are not freed).
    void free_all();

    // Walks of DLISTNODE lists: a cursor whose node is null starts at the head (tail); each
    // call stores the next node's payload and returns 1 while a node remains.
    int walk(DLISTCURSOR& cursor, void** payload) const;
    int walk_back(DLISTCURSOR& cursor, void** payload) const;
    // The link-level steps of the same walks, for lists of embedded links: the next (prev)
    // link, or null at the end.
    DLISTLINK* step(DLISTCURSOR& cursor) const;
    DLISTLINK* step_back(DLISTCURSOR& cursor) const;
    // Unlinks the cursor's node (returned, not freed); the walk goes on from its neighbours.
    DLISTLINK* remove_current(DLISTCURSOR& cursor);

    DLISTLINK* head() const { return head_; }
    DLISTLINK* tail() const { return tail_; }
    bool empty() const { return head_ == nullptr; }
    int32_t count() const;

private:
    DLISTLINK* head_ = nullptr;
    DLISTLINK* tail_ = nullptr;
};

// Next and previous element of the embedded form (null stays null).
template <class T> T* dlist_next(const T* element) {
    return static_cast<T*>(static_cast<const DLISTLINK*>(element)->next);
}
template <class T> T* dlist_prev(const T* element) {
    return static_cast<T*>(static_cast<const DLISTLINK*>(element)->prev);
}
