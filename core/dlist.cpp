/*
 * Maintains the links of nodes that its callers supply, with null marking both ends of the list.
 * Insertion at either end handles the empty list, and the two relative inserts fall back on it
 * when no neighbour is given. Removal leaves the node's own links in place, which both the freeing
 * loop and the cursor walk rely on.
 */
#include "core/dlist.h"

DLISTLINK* DLIST::push_front(DLISTLINK* node) {
    DLISTLINK* old = head_;
    node->prev = nullptr;
    node->next = head_;
    if (head_ != nullptr)
        head_->prev = node;
    else
        tail_ = node;
    head_ = node;
    return old;
}

DLIST& DLIST::push_back(DLISTLINK* node) {
    node->next = nullptr;
    node->prev = tail_;
    if (tail_ != nullptr)
        tail_->next = node;
    else
        head_ = node;
    tail_ = node;
    return *this;
}

// Returns the node that now precedes the inserted one, so null means it became the head.
DLISTLINK* DLIST::insert_before(DLISTLINK* node, DLISTLINK* other) {
    if (other == nullptr) {
        push_back(node);
        return node->prev;
    }
    node->next = other;
    node->prev = other->prev;
    if (other->prev != nullptr)
        other->prev->next = node;
    else
        head_ = node;
    other->prev = node;
    return node->prev;
}

DLISTLINK* DLIST::insert_after(DLISTLINK* node, DLISTLINK* other) {
    if (other == nullptr) {
        push_front(node);
        return node->next;
    }
    node->prev = other;
    node->next = other->next;
    if (other->next != nullptr)
        other->next->prev = node;
    else
        tail_ = node;
    other->next = node;
    return node->next;
}

// A null prev alone does not prove that the node is the head, so head_ is compared too; the tail
// is treated alike. A node with two null links that is not in the list therefore changes nothing.
DLISTLINK* DLIST::unlink(DLISTLINK* node) {
    if (node->prev != nullptr)
        node->prev->next = node->next;
    else if (head_ == node)
        head_ = node->next;
    if (node->next != nullptr)
        node->next->prev = node->prev;
    else if (tail_ == node)
        tail_ = node->prev;
    return node->next;
}

void DLIST::free_all() {
    while (head_ != nullptr) {
        DLISTLINK* node = head_;
        unlink(node);
        // DLISTLINK has no virtual destructor, so the node must be cast back to the type it was
        // allocated as.
        delete static_cast<DLISTNODE*>(node);
    }
}

// After the end the cursor's node is null again, so one more step starts over at the head.
DLISTLINK* DLIST::step(DLISTCURSOR& cursor) const {
    cursor.node = cursor.node == nullptr ? head_ : cursor.node->next;
    return cursor.node;
}

DLISTLINK* DLIST::step_back(DLISTCURSOR& cursor) const {
    cursor.node = cursor.node == nullptr ? tail_ : cursor.node->prev;
    return cursor.node;
}

int DLIST::walk(DLISTCURSOR& cursor, void** payload) const {
    DLISTLINK* node = step(cursor);
    if (node == nullptr) return 0;
    if (payload != nullptr) *payload = static_cast<DLISTNODE*>(node)->payload;
    return 1;
}

int DLIST::walk_back(DLISTCURSOR& cursor, void** payload) const {
    DLISTLINK* node = step_back(cursor);
    if (node == nullptr) return 0;
    if (payload != nullptr) *payload = static_cast<DLISTNODE*>(node)->payload;
    return 1;
}

DLISTLINK* DLIST::remove_current(DLISTCURSOR& cursor) {
    DLISTLINK* node = cursor.node;
    if (node == nullptr || node == &cursor.placeholder) return nullptr;
    unlink(node);
    // The placeholder takes over both links, so a later step in either direction lands where it
    // would have from the removed node. Until then a second removal returns null.
    cursor.placeholder.next = node->next;
    cursor.placeholder.prev = node->prev;
    cursor.node = &cursor.placeholder;
    return node;
}

int32_t DLIST::count() const {
    int32_t n = 0;
    for (DLISTLINK* p = head_; p != nullptr; p = p->next)
        ++n;
    return n;
}
