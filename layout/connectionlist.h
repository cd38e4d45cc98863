#pragma once
// All ratsnest connections of the design (one global instance) and the set of nets whose
// connections must be rebuilt after an edit.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/box.h"
#include "core/point.h"
#include "core/ptrarray.h"
#include "core/sortedarray.h"
#include "layout/connection.h"
#include "layout/net.h"

class DVC;
struct PADREC;

// The colour of open ratsnest lines and of force vectors (the editor's settings set them).
extern int32_t ratsnest_colour;
extern int32_t force_vector_colour;
// The fixed colour of a draw mode (1 the background, 4 highlight, 5 tagged), -1 for modes
// without one.
int32_t colour_table_entry(int entry);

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
    // Removes and frees every connection with a deleted end (before the pad records go).
    void remove_deleted_ends();
    // Removes and frees every connection that is gone (done, or an end deleted).
    void drop_gone();
    void untag_all();

    // The ratsnest. Every net of the table except the reserved ones, from nothing.
    void rebuild_all();
    // After every change: the dirty nets rebuilt, every line refreshed (gone ones freed), and
    // the force vectors of the objects that have them reset and, when wanted, pulled and
    // updated.
    void update(BOX& erase, BOX& draw, int& redraw, DVC* view, int ratsnest_on, int force_vectors);
    // Nothing for null or the reserved nets. New connections go to out_new when given (and then
    // not into the list); connections that became done go to out_dropped when given.
    void rebuild_net(NET net, PTRARRAY* out_new, PTRARRAY* out_dropped);
    // The number of groups; each pin's group field holds its group until the groups are cleared.
    int32_t group_net_pins(NET net);
    // An object's pins placed or changed: for each of their nets, its pins grouped (a pin of the
    // run not reached that way is a group of its own) and the minimum connections added.
    void connect_pins(PADREC* run, int32_t count, PTRARRAY* out_new, PTRARRAY* out_dropped, int drop_longer);
    void delete_tagged();
    // The open or tagged connection closest to the point within the distance; among equals the
    // later one.
    CONNECTION* hit_test(POINT p, int32_t distance) const;

    // The groups of the last grouping (until cleared): the pins of group g, in order.
    int32_t group_count() const { return static_cast<int32_t>(group_start_.size()) - 1; }
    std::vector<PADREC*> group(int32_t g) const;
    int32_t grouped_pin_count() const { return group_pins_; }
    void clear_groups();

private:
    // Removes and frees every connection the test picks.
    void remove_where(bool (*picked)(const CONNECTION* c));
    // What a rebuild needs of one net, gathered for all nets in one walk of the objects, the
    // copper store and the list, so that rebuilding many nets does not walk them once per net:
    // the pins in object order, the live pads and copper tracks in store order (what the trace
    // scope of the net holds) and the connections with an end on the net in list order.
    struct NETITEMS {
        std::vector<PADREC*> pins;
        PTRARRAY pads;
        PTRARRAY tracks;
        std::vector<CONNECTION*> connections;
    };
    using NETINDEX = std::unordered_map<NET, NETITEMS>;
    NETINDEX index_nets() const;
    // group_net_pins and rebuild_net; with an index they take the net's items from it. The
    // index holds while only connections change (rebuilding a net adds lines of that net only).
    int32_t group_pins(NET net, NETINDEX* index);
    void rebuild_net_from(NET net, PTRARRAY* out_new, PTRARRAY* out_dropped, NETINDEX* index);
    // The group of a pin of the last grouping, -1 when it was not grouped.
    int32_t group_of(const PADREC* pad) const;
    // Appends a group; its pins get its index.
    void add_group(const std::vector<PADREC*>& pins, bool copper);
    // The connections of the list that are not gone and have an end on the net.
    void collect_live(NET net);
    // Drops every live connection with an end on the pin's net that lies closer to the pin than
    // the connection is long.
    void drop_longer(const PADREC* pin, NET rebuilding, PTRARRAY* out_dropped);
    // The net's minimum connections between its groups, to the list or the out list.
    void add_minimum_connections(PTRARRAY* out_new);

    PTRARRAYOF<CONNECTION> connections_;
    // Nets by identity (two strings with the same text are two nets).
    SORTEDARRAY dirty_;
    // The net being rebuilt: its grouped pins, group by group (group g from group_start_[g] to
    // group_start_[g + 1]), each pin's group, the pin count and the net's live connections.
    std::vector<PADREC*> pins_;
    std::vector<int32_t> group_start_{0};
    std::unordered_map<const PADREC*, int32_t> group_index_;
    int32_t group_pins_ = 0;
    PTRARRAY live_;
};

extern CONNECTIONLIST connection_list;
