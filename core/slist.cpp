#include "core/slist.h"

SLISTNODE* SLIST::push_front(SLISTNODE* node) {
    SLISTNODE* old = head_;
    node->next = head_;
    if (head_ == nullptr) tail_ = node;
    head_ = node;
    return old;
}

SLISTNODE* SLIST::push_back(SLISTNODE* node) {
    node->next = nullptr;
    if (head_ == nullptr) {
        head_ = tail_ = node;
        return nullptr;
    }
    SLISTNODE* old = tail_;
    tail_->next = node;
    tail_ = node;
    return old;
}

SLISTNODE* SLIST::pop_front() {
    SLISTNODE* node = head_;
    if (node == nullptr) return nullptr;
    head_ = node->next;
    // Never leave the tail pointing at a node the caller may free.
    if (head_ == nullptr) tail_ = nullptr;
    node->next = nullptr;
    return node;
}

int32_t SLIST::count() const {
    int32_t n = 0;
    for (SLISTNODE* p = head_; p != nullptr; p = p->next)
        ++n;
    return n;
}

void ptr_slist_push_back(SLIST& list, void* payload) {
    auto* node = new PTRNODE;
    node->payload = payload;
    list.push_back(node);
}

int ptr_slist_pop(SLIST& list, void** payload) {
    auto* node = static_cast<PTRNODE*>(list.pop_front());
    if (node == nullptr) return 0;
    if (payload != nullptr) *payload = node->payload;
    delete node;
    return 1;
}

int ptr_slist_next(SLISTNODE** cursor, void** payload) {
    auto* node = static_cast<PTRNODE*>(*cursor);
    if (node == nullptr) return 0;
    if (payload != nullptr) *payload = node->payload;
    *cursor = node->next;
    return 1;
}

void ptr_slist_clear(SLIST& list) {
    while (ptr_slist_pop(list, nullptr)) {
    }
}

void point_slist_push_back(SLIST& list, POINT point) {
    auto* node = new POINTNODE;
    node->point = point;
    list.push_back(node);
}

void point_slist_push_front(SLIST& list, POINT point) {
    auto* node = new POINTNODE;
    node->point = point;
    list.push_front(node);
}

int point_slist_pop(SLIST& list, POINT* point) {
    auto* node = static_cast<POINTNODE*>(list.pop_front());
    if (node == nullptr) return 0;
    if (point != nullptr) *point = node->point;
    delete node;
    return 1;
}

int point_slist_next(SLISTNODE** cursor, POINT* point) {
    auto* node = static_cast<POINTNODE*>(*cursor);
    if (node == nullptr) return 0;
    if (point != nullptr) *point = node->point;
    *cursor = node->next;
    return 1;
}

void point_slist_clear(SLIST& list) {
    while (point_slist_pop(list, nullptr)) {
    }
}
