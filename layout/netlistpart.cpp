/*
 * Keeps a netlist part's pin map in step with its package and carries the result over to the
 * component that places the part. set_package() builds the rows, reading swap groups from the
 * properties, so the properties have to be filled in before it, and set_pin_net() and add_gate()
 * come after it because they write into those rows. apply() then hands value and nets to the
 * placed component, or enters the part in unplaced_parts. Tables may share the same part objects;
 * only an owning table deletes them.
 */
#include "layout/netlistpart.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/strfuncs.h"
#include "core/uihooks.h"
#include "layout/component.h"
#include "layout/msgtext.h"
#include "layout/package.h"

namespace {
constexpr int MSG_UNKNOWN_PIN = 4873;
} // namespace

NETLISTPART::NETLISTPART(const char* part_reference) : reference{}, value{}, device{}, properties(100, 1) {
    str_copy_limited(reference, part_reference, REFERENCE_MAX);
}

NETLISTPART::~NETLISTPART() {
    clear_pin_map();
    // The back link is cleared only while it still points here; a component that has since been
    // given another part keeps that one.
    if (component != nullptr && component->part == this) component->part = nullptr;
}

void NETLISTPART::set_device(const char* text) {
    // Zeroing the whole field first leaves no tail of a longer earlier text behind the new one.
    std::memset(device, 0, sizeof device);
    str_copy_limited(device, text, DEVICE_MAX);
}

void NETLISTPART::set_value(const char* text) {
    std::memset(value, 0, sizeof value);
    str_copy_limited(value, text, VALUE_MAX);
}

void NETLISTPART::clear_pin_map() {
    delete[] pin_map;
    pin_map = nullptr;
    pin_count = 0;
}

void NETLISTPART::set_package(PACKAGE* new_package) {
    package = new_package;
    // The old rows go even when the package stays the same, so nets and gates entered before this
    // call are lost.
    clear_pin_map();
    if (package == nullptr) return;
    pin_count = package->pin_count;
    pin_map = pin_count > 0 ? new PINMAPROW[static_cast<size_t>(pin_count)]() : nullptr;
    for (int32_t i = 0; i < pin_count; ++i)
        pin_map[i].index = static_cast<uint16_t>(i);
    const char* swaps = properties.value("PINSWAP");
    if (swaps == nullptr) return;
    int group = 1;
    // With "1,2;3", the comma keeps pin 2 in group 1, the semicolon raises the group to 2 for pin
    // 3, and the end of the text breaks the loop. The limit of 255 is what the uint8_t swap_group
    // can hold.
    for (const char* p = swaps; *p != '\0' && group <= 255;) {
        std::string name;
        while (*p != '\0' && *p != ',' && *p != ';' && !std::isspace(static_cast<unsigned char>(*p))) {
            if (name.size() < static_cast<size_t>(SWAP_NAME_MAX)) name += *p;
            ++p;
        }
        const int32_t pin = package->find_pin(name.c_str());
        // Names the package does not know are skipped; a pin listed twice keeps the later group.
        if (pin >= 0) pin_map[pin].swap_group = static_cast<uint8_t>(group);
        if (*p == ',') {
            ++p;
        } else if (*p == ';') {
            ++group;
            ++p;
        } else {
            break; // the end, or a separator the list does not know
        }
    }
}

void NETLISTPART::set_pin_net(const char* pin_name, NET net) {
    bool found = false;
    if (package != nullptr && pin_map != nullptr && pin_name != nullptr)
        for (int32_t i = 0; i < pin_count && i < package->pin_count; ++i)
            if (std::strcmp(package->pins[i].name, pin_name) == 0) {
                pin_map[i].net = net;
                found = true;
            }
    // A part made from a placed component that the part list does not name has its package but
    // no pin map: its pins are there, they only take no net.
    if (!found && package != nullptr && pin_map == nullptr && pin_name != nullptr)
        found = package->find_pin(pin_name) >= 0;
    if (!found) warning_by_id(MSG_UNKNOWN_PIN, "ss", pin_name != nullptr ? pin_name : "", reference);
}

void NETLISTPART::set_pin_net_at(int32_t index, NET net) {
    // Unlike set_pin_net(), an index out of range is ignored without a warning.
    if (package != nullptr && pin_map != nullptr && index >= 0 && index < pin_count) pin_map[index].net = net;
}

void NETLISTPART::add_gate(const char* device_name, int type, int letter, const char* const* pin_names,
                           int count) {
    if (device_name == nullptr || std::strcmp(device, device_name) != 0 || package == nullptr ||
        pin_map == nullptr)
        return;
    auto* gate = new GATE{};
    std::snprintf(gate->name, sizeof gate->name, "%s:%c", reference, letter);
    char key[8];
    std::snprintf(key, sizeof key, "EID_%c", letter);
    const char* id = properties.value(key);
    // For letter B the key is "EID_B"; its value "1F" is read as 31, and a missing property gives
    // 0.
    gate->element_id = id != nullptr ? static_cast<int32_t>(std::strtoul(id, nullptr, 16)) : 0;
    gate->part = this;
    gate->type = static_cast<uint8_t>(type);
    gate->letter = static_cast<uint8_t>(letter);
    for (int k = 0; pin_names != nullptr && k < count; ++k) {
        const int32_t pin = package->find_pin(pin_names[k]);
        // k advances past an unknown pin too, so position stays the index in pin_names: if the
        // second of three is unknown, the others get 0 and 2.
        if (pin < 0 || pin >= pin_count) continue;
        pin_map[pin].gate = gate;
        pin_map[pin].position = static_cast<uint8_t>(k);
    }
    // The record is stored even when none of its pins was found; the rows merely point to it, so
    // clearing a pin map does not free it.
    gate_records.insert(gate, -1);
}

PADREC* NETLISTPART::placed_pin(int32_t index) const {
    if (component == nullptr) return nullptr;
    PADREC* first = nullptr;
    int32_t n = 0;
    if (!component->get_pins(first, n) || index < 0 || index >= n) return nullptr;
    return &first[index];
}

int NETLISTPART::replace_package(PACKAGE* old_package, PACKAGE* new_package) {
    if (package == old_package) {
        const int32_t old_pins = old_package != nullptr ? old_package->pin_count : 0;
        const int32_t new_pins = new_package != nullptr ? new_package->pin_count : 0;
        // Rows are tied to pins by index alone, so with equal counts they are kept as they are,
        // even if the pin names differ.
        if (old_pins != new_pins && pin_map != nullptr) {
            char text[96];
            std::snprintf(text, sizeof text, "Netlist information for %s now invalid.", reference);
            ui_hooks()->alert_warning(text);
            clear_pin_map();
        }
        package = new_package;
    }
    return package == new_package;
}

int NETLISTPART::apply() {
    // The local copy is needed because component may become null below while the pins still have
    // to be reached.
    if (COMPONENT* placed = component; placed != nullptr) {
        if (package != placed->package) {
            // Nets are copied by pin index, so a 14-pin component cannot take over a 16-pin
            // package and is detached instead.
            if (package == nullptr || package->pin_count != placed->pin_count) {
                placed->detach();
            } else {
                placed->package_replaced(placed->package, package);
                placed->tag();
            }
        }
        // Read afresh, since detach() may have changed the link.
        if (component != nullptr) {
            if (pin_map != nullptr) {
                placed->value_label.set_text(value);
                for (int32_t i = 0; i < placed->pin_count && i < pin_count; ++i)
                    if (placed->pins[i].net != pin_map[i].net) {
                        // Pins whose net is already right are left untouched, so the import tags
                        // just those it changes.
                        placed->pins[i].set_net(pin_map[i].net);
                        placed->pins[i].set_tagged(1);
                    }
            } else {
                placed->tag();
                placed->part = nullptr;
                component = nullptr;
                for (int32_t i = 0; i < placed->pin_count; ++i) {
                    placed->pins[i].set_net(nullptr);
                    placed->pins[i].set_tagged(1);
                }
            }
        }
    }
    // Tested last, because the steps above may have left the part without a component; the lookup
    // prevents a second entry for the same reference.
    if (component == nullptr && package != nullptr && pin_map != nullptr &&
        unplaced_parts.find(reference) == nullptr)
        unplaced_parts.insert(reference, this);
    return pin_map != nullptr || package == nullptr;
}

// ---- The tables ----

NETLISTPARTTABLE::~NETLISTPARTTABLE() {
    // Has to happen in this destructor: once the base destructor runs, delete_item() no longer
    // resolves to the override here.
    clear();
}

const void* NETLISTPARTTABLE::key_of(const void* item) const {
    // The key points into the part itself, so a reference must not change while its part is in a
    // table.
    return static_cast<const NETLISTPART*>(item)->reference;
}

void NETLISTPARTTABLE::delete_item(void* item) {
    if (owning_) delete static_cast<NETLISTPART*>(item);
}

void NETLISTPARTTABLE::clear() {
    while (count() > 0)
        delete_item(PTRARRAY::remove_at(count() - 1));
}

void netlist_clear() {
    // These entries refer to parts that the next call deletes, so they have to go first.
    unplaced_parts.clear();
    netlist_parts.clear();
    gate_records.delete_all();
}
