#pragma once
// Intrusive singly linked list: every node begins with its next pointer and carries its
// payload behind it. An empty list is recognised by its null head.
#include <cstdint>

#include "core/point.h"

struct SLISTNODE {
    SLISTNODE* next = nullptr;
};

// The two node shapes in use: a pointer payload and a point payload.
struct PTRNODE : SLISTNODE {
    void* payload = nullptr;
};
struct POINTNODE : SLISTNODE {
    POINT point{0, 0};
};

class SLIST {
public:
    SLIST() = default;
    SLIST(const SLIST&) = delete;
    SLIST& operator=(const SLIST&) = delete;

    // The old head; the tail is set when the list was empty.
    SLISTNODE* push_front(SLISTNODE* node);
    // The old tail, null when the list was empty; the node's next becomes null.
    SLISTNODE* push_back(SLISTNODE* node);
    // The first node, unlinked but not freed, or null.
    SLISTNODE* pop_front();
    int32_t count() const;

    SLISTNODE* head() const { return head_; }
    SLISTNODE* tail() const { return head_ != nullptr ? tail_ : nullptr; }
    bool empty() const { return head_ == nullptr; }

private:
    SLISTNODE* head_ = nullptr;
    SLISTNODE* tail_ = nullptr;
};

// Lists of pointer nodes and of point nodes. Nodes are made with new; clearing and popping
// free the nodes but never the payloads.
void ptr_slist_push_back(SLIST& list, void* payload);
// 1 and the payload of the first node (which is freed), 0 when the list is empty.
int ptr_slist_pop(SLIST& list, void** payload);
// A walk: given a cursor set to the head, stores the cursor's payload, advances the cursor
// and returns 1 while a node remains.
int ptr_slist_next(SLISTNODE** cursor, void** payload);
void ptr_slist_clear(SLIST& list);

void point_slist_push_back(SLIST& list, POINT point);
void point_slist_push_front(SLIST& list, POINT point);
int point_slist_pop(SLIST& list, POINT* point);
int point_slist_next(SLISTNODE** cursor, POINT* point);
void point_slist_clear(SLIST& list);
