#pragma once
// Nets. A net is one interned name string: every pad, track, netlist pin row, connection and
// route on the net points at the same string, and nets are compared by pointer. Names compare
// equal up to the first "=" (GND and GND=POWER are one entry of the net table); the text after
// "=" names the net's strategy. "{NC}" (not connected) and "{VOID}" (copper joining no pin or
// pins of different nets) are reserved and recognised by identity; names beginning with "%"
// are made automatically ("%%%05d"). A name that is absent or begins with "%" is unnamed.
//
// Ownership of net names (the one rule; keep to it):
//   Every net string is made by net_new_string and owned by the design's net store. It lives
//   until the design is cleared (nets_clear, run only by the design clear, which also empties
//   every record that could point at a net: copper, objects, netlist parts, connections).
//   Taking a name out of the net table -- a join that renames an automatic net, a split, a
//   netlist import that drops a name -- only stops the table from finding it; the string stays
//   valid, so copper or a pin row still pointing at it never sees freed memory. Nothing else
//   frees a net string, and nothing may free one itself.
#include <cstdint>

class NETTABLE;
class PTRARRAY;
class CONNECTION;
struct PADREC;

using NET = const char*;

// Longest net name kept (names travel as length-byte strings).
constexpr int NET_NAME_MAX = 255;

// A new string owned by the net store (the name cut to NET_NAME_MAX characters); it is not
// entered into any table. Never null.
NET net_new_string(const char* name);
// Empties the net table and frees every net string; the reserved names are made anew by the
// next create_reserved_nets. Only the design clear may call it, after it has emptied the
// objects, the copper store, the netlist parts, the connections and the dirty-net set.
void nets_clear();
// How many strings the store holds (for tests).
int32_t net_store_count();

// The reserved nets of the design (null until create_reserved_nets has run).
NET net_nc();
NET net_void();
// Makes the two reserved names (once per design: later calls, such as the start of a netlist
// import, reuse the same strings so that copper already on them keeps being recognised) and
// adds them to the table.
void create_reserved_nets(NETTABLE& table);

// Orders nets by identity (for sets of nets: two strings of one text are two nets).
int net_identity_compare(const char* a, const char* b);

// Null or a name beginning with "%".
bool net_is_unnamed(NET net);
inline bool net_is_user_named(NET net) {
    return !net_is_unnamed(net);
}
inline const char* net_text(NET net, const char* none = "<NONE>") {
    return net != nullptr ? net : none;
}

// The smallest n from 0 upward for which "%%%05d" of n is not in the net table; the new name is
// added to the table and returned.
NET new_auto_net();

// Everything joined to the pad by copper or by an open ratsnest connection: the reached pads
// (tagged as they are collected; callers untag) and tracks, appended to the lists.
void collect_net_island(PADREC* pad, PTRARRAY& pads, PTRARRAY& tracks);
// Gives the pad's island the net and marks the net dirty in the ratsnest.
void set_island_net(PADREC* pad, NET net);
// Used when copper or a command joins two pads; whether they now have the same net.
int join_pad_nets(PADREC* a, PADREC* b);
// Used when the user deletes a ratsnest connection; 1 when the net was split.
int split_net_at_connection(CONNECTION* connection);
