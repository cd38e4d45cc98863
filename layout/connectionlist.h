#pragma once
// All ratsnest connections of the design (one global instance) and the set of nets whose
// connections must be rebuilt after an edit.
#include <cstdint>

#include "core/box.h"
#include "core/point.h"
#include "core/ptrarray.h"
#include "core/sortedarray.h"
#include "layout/connection.h"
#include "layout/net.h"

class DVC;
class SLIST;
struct PADREC;

class CONNECTIONLIST {
public:
    CONNECTIONLIST();
    ~CONNECTIONLIST();
    CONNECTIONLIST(const CONNECTIONLIST&) = delete;
    CONNECTIONLIST& operator=(const CONNECTIONLIST&) = delete;

    // Takes ownership.
    void add(CONNECTION* connection);
    int32_t count() const { return connections_.count(); }
    CONNECTION* at(int32_t index) const { return connections_[index]; }
    // Frees every connection and empties the dirty set.
    void clear();

    // Null, "{NC}" and "{VOID}" are ignored.
    void mark_net_dirty(NET net);
    int is_net_dirty(NET net) const;
    int32_t dirty_count() const { return dirty_.count(); }
    NET dirty_net(int32_t index) const { return static_cast<NET>(dirty_.at(index)); }
    void clear_dirty();

    // Removes and frees every connection with an end among the pads.
    void remove_for_pads(const PADREC* pads, int32_t count);
    void untag_all();

    // The ratsnest.
    void rebuild_all();
    void update(BOX& erase, BOX& draw, int& redraw, DVC* view, int ratsnest_on, int force_vectors);
    void rebuild_net(NET net, PTRARRAY* out_new, PTRARRAY* out_dropped);
    int32_t group_net_pins(NET net);
    void connect_pins(PADREC* run, int32_t count, PTRARRAY* out_new, PTRARRAY* out_dropped, int drop_longer);
    void delete_tagged();
    CONNECTION* hit_test(POINT p, int32_t distance) const;

private:
    PTRARRAYOF<CONNECTION> connections_;
    // Nets by identity (two strings with the same text are two nets).
    SORTEDARRAY dirty_;
    // The net being rebuilt: its pin groups, their pin count, its live connections.
    PTRARRAY groups_;
    int32_t group_pins_ = 0;
    PTRARRAY live_;
    CONNECTION* spare_ = nullptr;
};

extern CONNECTIONLIST connection_list;
