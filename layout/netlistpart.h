#pragma once
// A part of the imported netlist: its reference, value, device and properties, the component
// that places it and its package, and the pin map of nets, gates and swap groups.
#include <cstdint>

#include "core/namevaluelist.h"
#include "core/ptrarray.h"
#include "core/sortedarray.h"
#include "layout/net.h"

class COMPONENT;
class PACKAGE;
class SORTEDARRAY;
struct PADREC;

struct GATE;

// One pin of the part, in package pin order.
struct PINMAPROW {
    NET net;
    GATE* gate;
    uint8_t position;   // in its gate's pin list
    uint8_t swap_group; // 0: none
    uint16_t index;     // the row's own index
};

// One gate of a multi-gate device.
struct GATE {
    char name[36]; // "%s:%c" of the part reference and the gate letter
    int32_t element_id;
    class NETLISTPART* part;
    uint8_t type;
    uint8_t letter;
};

class NETLISTPART {
public:
    static constexpr int REFERENCE_MAX = 30;
    static constexpr int VALUE_MAX = 30;
    static constexpr int DEVICE_MAX = 21;
    // The longest pin name of a "PINSWAP" group.
    static constexpr int SWAP_NAME_MAX = 5;

    explicit NETLISTPART(const char* part_reference);
    ~NETLISTPART();
    NETLISTPART(const NETLISTPART&) = delete;
    NETLISTPART& operator=(const NETLISTPART&) = delete;

    // The texts are cut to their fields; null gives the empty text.
    void set_device(const char* text);
    void set_value(const char* text);
    // Stores the package; with one, a pin map of one empty row per package pin, swap groups
    // from the property "PINSWAP" ("1,2;3,4,5": pins 1, 2 in group 1, pins 3-5 in group 2);
    // with none, no pin map.
    void set_package(PACKAGE* new_package);
    // Every row of a package pin of that name (exact) gets the net; warning 4873 (pin, part)
    // when the package has no such pin.
    void set_pin_net(const char* pin_name, NET net);
    void set_pin_net_at(int32_t index, NET net);
    // For a part of that device with a pin map: a gate record "REF:L" with the element id of
    // the property "EID_L" (hexadecimal), the listed pins the package knows joining it in list
    // order; the record goes to the gate table.
    void add_gate(const char* device_name, int type, int letter, const char* const* pin_names, int count);
    void clear_pin_map();
    // The i-th pin of the component that places the part, or null when it is not placed.
    PADREC* placed_pin(int32_t index) const;
    // When the part uses the old package: a change of pin count drops the pin map (with the
    // box "Netlist information for %s now invalid."), and the part takes the new one. Whether
    // the part now uses the new package.
    int replace_package(PACKAGE* old_package, PACKAGE* new_package);
    // After an import: the placed component follows the part (package, value, pin nets) or
    // leaves the board; an unplaced part with a pin map joins the unplaced parts. Whether the
    // part is kept (it has a pin map or no package).
    int apply();

    char reference[31];
    char value[31];
    char device[22];
    NAMEVALUELIST properties;
    COMPONENT* component = nullptr;
    PACKAGE* package = nullptr;
    PINMAPROW* pin_map = nullptr;
    int32_t pin_count = 0;
};

// A table of netlist parts sorted by reference in natural order, owning its parts or only
// referring to them.
class NETLISTPARTTABLE : public SORTEDARRAY {
public:
    NETLISTPARTTABLE(int32_t grow_step, int owning)
        : SORTEDARRAY(grow_step, KEEP, nullptr), owning_(owning) {}
    ~NETLISTPARTTABLE() override;
    const void* key_of(const void* item) const override;
    void delete_item(void* item) override;
    NETLISTPART* part(int32_t index) const { return static_cast<NETLISTPART*>(at(index)); }
    // Parts only enter through insert, so lookups search the sorted table (netlists of many
    // thousand parts).
    void* find(const void* reference) const {
        const int32_t i = search(reference);
        return i >= 0 ? at(i) : nullptr;
    }
    NETLISTPART* find_part(const char* reference) const { return static_cast<NETLISTPART*>(find(reference)); }
    // The sorted insert; the room grows by half when full (netlists bring parts by the hundred
    // thousand).
    int32_t insert(const void* key, void* item) {
        if (count() >= capacity()) grow(capacity() / 2 + grow_step());
        return SORTEDARRAY::insert(key, item);
    }
    // Empties the table, destroying the parts when it owns them.
    void clear();

private:
    int owning_;
};

// The design's netlist: every part (owned), the parts with a package and a pin map that no
// component places yet (referred to), and the gate records (owned).
extern NETLISTPARTTABLE netlist_parts;
extern NETLISTPARTTABLE unplaced_parts;
extern PTRARRAYOF<GATE> gate_records;
// Empties the three tables (the unplaced ones first, then the parts and the gates).
void netlist_clear();
