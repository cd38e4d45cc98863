#pragma once
// A part of the imported netlist: its reference, value, device and properties, the component
// that places it and its package, and the pin map of nets, gates and swap groups.
#include <cstdint>

#include "core/namevaluelist.h"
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
    explicit NETLISTPART(const char* part_reference);
    ~NETLISTPART();
    NETLISTPART(const NETLISTPART&) = delete;
    NETLISTPART& operator=(const NETLISTPART&) = delete;

    void set_device(const char* text);
    void set_value(const char* text);
    void set_package(PACKAGE* new_package);
    void set_pin_net(const char* pin_name, NET net);
    void set_pin_net_at(int32_t index, NET net);
    void add_gate(const char* device_name, int type, int letter, const char* const* pin_names, int count);
    void clear_pin_map();
    PADREC* placed_pin(int32_t index) const;
    int replace_package(PACKAGE* old_package, PACKAGE* new_package);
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
