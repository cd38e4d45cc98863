#include "layout/netlistimport.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/filestream.h"
#include "core/memstream.h"
#include "core/natural_compare.h"
#include "core/pathutil.h"
#include "core/strfuncs.h"
#include "core/textchar.h"
#include "core/usermsg.h"
#include "layout/component.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/designdoc.h"
#include "layout/layouthooks.h"
#include "layout/libcache.h"
#include "layout/msgtext.h"
#include "layout/netlistpart.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/strategy.h"
#include "layout/stylefile.h"
#include "platform/winbase.h"

int32_t netlist_translation_enabled = 0;
int32_t netlist_total_pins = 0;
int32_t netlist_total_connections = 0;

namespace {

constexpr int MSG_TRACING = 4866;
constexpr int MSG_RATSNEST = 4867;
constexpr int MSG_REMOVED = 4868;
constexpr int MSG_XLT_NOT_SAVED = 4869;
constexpr int MSG_CLEAR_QUESTION = 4870;

constexpr int LINE_MAX = 1023;
constexpr size_t DEVICE_FIELD = 19;
constexpr size_t PACKAGE_FIELD = 19;
constexpr size_t PROPERTY_NAME_MAX = 51;
constexpr size_t NET_NAME_FIELD = 255;
constexpr size_t PIN_COUNT_FIELD = 11;
constexpr size_t OPTION_FIELD = 29;
constexpr size_t PIN_LINE_MAX = 255;
constexpr size_t GATE_PIN_NAME_MAX = 5;
constexpr const char* XLT_NAME = "DEVICE.XLT";

struct TRANSLATION {
    std::string device;
    std::string package;
};
std::vector<TRANSLATION> translations;
std::string translation_path; // where the table was found ("" none)

// One line of the file: at most LINE_MAX bytes kept (the rest of a longer line is passed over),
// the line end dropped. 0 at the end of the stream.
int read_line(STREAM& stream, std::string& out) {
    out.clear();
    int c = stream.getc();
    if (c < 0) return 0;
    for (; c >= 0 && c != '\n'; c = stream.getc())
        if (out.size() < static_cast<size_t>(LINE_MAX)) out += static_cast<char>(c);
    if (!out.empty() && out.back() == '\r') out.pop_back();
    return 1;
}

bool skipped_line(const std::string& line) {
    return line.empty() || line[0] == ';';
}

// The next comma-separated field, cut to max characters: blanks around it dropped, a field in
// double quotes taken up to its closing quote.
std::string next_field(const char*& p, size_t max) {
    std::string out;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"') {
            if (out.size() < max) out += *p;
            ++p;
        }
        if (*p == '"') ++p;
        while (*p != '\0' && *p != ',')
            ++p;
    } else {
        while (*p != '\0' && *p != ',') {
            if (out.size() < max) out += *p;
            ++p;
        }
        while (!out.empty() && (out.back() == ' ' || out.back() == '\t'))
            out.pop_back();
    }
    if (*p == ',') ++p;
    return out;
}

// The decimal count after a section header word, within int32; 0 when there is none.
int32_t header_count(const std::string& line, size_t skip) {
    if (line.size() <= skip) return 0;
    const char* p = line.c_str() + skip;
    char* end = nullptr;
    const long long v = std::strtoll(p, &end, 10);
    if (end == p) return 0;
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < 0) return 0;
    return static_cast<int32_t>(v);
}

int32_t saturated_add(int32_t a, int64_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

std::string upper(std::string s) {
    for (char& c : s)
        c = fold_upper(c);
    return s;
}

// ---- The translation file ----

void load_translations() {
    translations.clear();
    translation_path.clear();
    char list[1024];
    style_search_path(list, sizeof list);
    std::FILE* f = path_search_open(list, XLT_NAME, "rb", 0);
    if (f == nullptr) return; // a missing table is passed over silently
    // The path it came from, so that the table goes back where it was found.
    std::string found;
    if (find_file_nocase(XLT_NAME, found)) {
        translation_path = found;
    } else {
        for (const char* folder = list; *folder != '\0';) {
            const char* end = std::strchr(folder, ';');
            const std::string dir(folder,
                                  end != nullptr ? static_cast<size_t>(end - folder) : std::strlen(folder));
            if (!dir.empty() && find_file_nocase((dir + "/" + XLT_NAME).c_str(), found)) {
                translation_path = found;
                break;
            }
            if (end == nullptr) break;
            folder = end + 1;
        }
    }
    FILESTREAM stream(f);
    std::string line;
    while (read_line(stream, line)) {
        if (skipped_line(line)) continue;
        const char* p = line.c_str();
        TRANSLATION t;
        t.device = next_field(p, DEVICE_FIELD);
        t.package = next_field(p, PACKAGE_FIELD);
        if (!t.device.empty()) translations.push_back(t);
    }
    std::fclose(f);
}

void add_translation(const std::string& device, const std::string& package) {
    for (TRANSLATION& t : translations)
        if (t.device == device) {
            t.package = package.substr(0, PACKAGE_FIELD);
            return;
        }
    translations.push_back({device.substr(0, DEVICE_FIELD), package.substr(0, PACKAGE_FIELD)});
}

// The table goes back to the file it came from, else a new "DEVICE.XLT" in the current
// folder; a failure is reported.
void save_translations() {
    MEMSTREAM out;
    out.printf(";DEVICE TO PACKAGE TRANSLATION FILE\r\n");
    for (const TRANSLATION& t : translations)
        out.printf("%s,%s\r\n", t.device.c_str(), t.package.c_str());
    const std::string target = translation_path.empty() ? std::string(XLT_NAME) : translation_path;
    if (!save_file_atomic(target.c_str(), out.data(), static_cast<size_t>(out.size())))
        error_text_by_id(MSG_XLT_NOT_SAVED, "s", target.c_str());
}

// ---- Interning of net names ----

// The nets of the import: by whole name, and by the name up to "=" (one net per such name).
class NEWNETS {
public:
    void add_reserved(NET net) {
        if (net == nullptr) return;
        whole_[net] = net;
        prefix_[prefix_of(net)] = net;
    }

    // The net of the name. A name equal up to "=" to one already interned takes that entry
    // over (the later name wins, as the table keeps it): pin rows given the earlier string
    // move to the new one, so one net never ends up as two strings.
    NET intern(const std::string& name) {
        if (auto it = whole_.find(name); it != whole_.end()) return it->second;
        const std::string prefix = prefix_of(name.c_str());
        NET earlier = nullptr;
        if (auto it = prefix_.find(prefix); it != prefix_.end()) {
            earlier = it->second;
            if (earlier == net_nc() || earlier == net_void()) return earlier;
        }
        NET net = nullptr;
        if (name[0] != '#') {
            // Keeping the old string keeps the identity of the net for the copper that uses it.
            NET old = net_table.find_net(name.c_str());
            if (old != nullptr && std::strcmp(old, name.c_str()) == 0 && old != earlier) {
                net_table.remove_net(old);
                net = old;
            }
        }
        if (net == nullptr) net = net_new_string(name.c_str());
        whole_[name] = net;
        prefix_[prefix] = net;
        if (earlier != nullptr) {
            for (auto& entry : whole_)
                if (entry.second == earlier) entry.second = net;
            repoint_rows(earlier, net);
        }
        return net;
    }

    // Empties the global table and enters the nets of the import.
    void install() const {
        while (net_table.count() > 0)
            net_table.remove_at(net_table.count() - 1);
        for (const auto& entry : prefix_)
            net_table.add(entry.second);
    }

    bool holds(NET net) const { return ids_contains(net); }

    void collect_ids() {
        ids_.clear();
        for (const auto& entry : prefix_)
            ids_.insert(entry.second);
    }

private:
    static std::string prefix_of(const char* name) {
        const char* eq = std::strchr(name, '=');
        return eq != nullptr ? std::string(name, static_cast<size_t>(eq - name)) : std::string(name);
    }
    static void repoint_rows(NET from, NET to) {
        for (int32_t i = 0; i < netlist_parts.count(); ++i) {
            NETLISTPART* part = netlist_parts.part(i);
            for (int32_t r = 0; part->pin_map != nullptr && r < part->pin_count; ++r)
                if (part->pin_map[r].net == from) part->pin_map[r].net = to;
        }
    }
    bool ids_contains(NET net) const { return ids_.count(net) != 0; }

    // The global table orders names digit-aware (N1 and N01 are one entry there), so the
    // names up to "=" are kept in that same order.
    struct NATURAL {
        bool operator()(const std::string& a, const std::string& b) const {
            return natural_compare(a.c_str(), b.c_str()) < 0;
        }
    };
    std::map<std::string, NET> whole_;
    std::map<std::string, NET, NATURAL> prefix_;
    std::unordered_set<NET> ids_;
};

// ---- Records ----

struct IMPORT {
    NEWNETS nets;
    bool asking = true;
};

void read_part_line(IMPORT& import, const std::string& line) {
    const char* p = line.c_str();
    const std::string reference = next_field(p, NETLISTPART::REFERENCE_MAX);
    const std::string device = next_field(p, DEVICE_FIELD);
    const std::string value = next_field(p, NETLISTPART::VALUE_MAX);
    if (reference.empty()) return;
    NETLISTPART* part = netlist_parts.find_part(reference.c_str());
    const bool known = part != nullptr;
    if (!known) part = new NETLISTPART(reference.c_str());
    part->set_device(device.c_str());
    part->set_value(value.c_str());
    // Properties: a name up to "=", then the value up to the next comma (or in double quotes,
    // so that it may hold commas); a whole field in quotes is split the same way.
    while (*p != '\0') {
        while (*p == ' ' || *p == '\t')
            ++p;
        std::string name, v;
        if (*p == '"') {
            const std::string field = next_field(p, static_cast<size_t>(LINE_MAX));
            const size_t eq = field.find('=');
            if (eq == std::string::npos) continue;
            name = field.substr(0, eq);
            v = field.substr(eq + 1);
        } else {
            while (*p != '\0' && *p != '=' && *p != ',')
                name += *p++;
            if (*p != '=') {
                if (*p == ',') ++p;
                continue;
            }
            ++p;
            v = next_field(p, static_cast<size_t>(LINE_MAX));
        }
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.pop_back();
        if (name.empty()) continue;
        // Names are bounded; the rest of a longer name is dropped.
        if (name.size() > PROPERTY_NAME_MAX) name.resize(PROPERTY_NAME_MAX);
        if (name == "PACKAGE") v = upper(v);
        part->properties.set(name.c_str(), v.c_str());
    }

    const bool placed = part->component != nullptr;
    bool explicit_none = false;
    std::string name;
    if (const char* prop = part->properties.value("PACKAGE")) {
        name = std::string(prop).substr(0, PACKAGE_FIELD);
        explicit_none = name == "NULL" || name == "NONE";
    } else if (const char* t = netlist_translation(part->device)) {
        name = t;
    } else if (placed && part->component->package != nullptr) {
        name = part->component->package->name();
    }
    PACKAGE* package = nullptr;
    bool remember = false;
    if (explicit_none) {
        part->set_package(nullptr);
    } else {
        if (!name.empty()) package = static_cast<PACKAGE*>(package_cache.get(name.c_str(), nullptr, 0));
        while (import.asking && package == nullptr) {
            char buffer[PACKAGE_FIELD + 1];
            str_copy_limited(buffer, name.c_str(), PACKAGE_FIELD);
            const int answer = layout_hooks()->pick_package(part->reference, part->device, part->value,
                                                            buffer, static_cast<int>(sizeof buffer));
            if (answer == 1 || answer == 130) {
                buffer[PACKAGE_FIELD] = '\0';
                name = buffer;
                remember = answer == 130;
                if (!name.empty())
                    package = static_cast<PACKAGE*>(package_cache.get(name.c_str(), nullptr, 0));
            } else {
                if (answer == 3) import.asking = false;
                break;
            }
        }
        if (package != nullptr || !placed) part->set_package(package);
        if (remember && part->package != nullptr) add_translation(part->device, name);
    }
    if (!known) {
        if (part->package != nullptr || explicit_none)
            netlist_parts.insert(part->reference, part);
        else
            delete part;
    }
}

bool known_pin_type(const std::string& type) {
    static const char* const types[] = {"PS",  "IP", "OP", "IO", "TS", "PU", "PD", "PP",
                                        "LBL", "GT", "IT", "OT", "BT", "PT", "PR", "MOD"};
    for (const char* t : types)
        if (type.size() == std::strlen(t) && equal_nocase_n(type.c_str(), t, type.size())) return true;
    return false;
}

// The net line; the number of pin lines that follow.
int32_t read_net_line(IMPORT& import, const std::string& line, NET& net) {
    const char* p = line.c_str();
    std::string name = next_field(p, NET_NAME_FIELD);
    const std::string count_text = next_field(p, PIN_COUNT_FIELD);
    std::string options[8];
    for (std::string& o : options)
        o = next_field(p, OPTION_FIELD);
    char* end = nullptr;
    long long n = std::strtoll(count_text.c_str(), &end, 10);
    if (n < 0) n = 0;
    if (n > std::numeric_limits<int32_t>::max()) n = std::numeric_limits<int32_t>::max();
    const auto pins = static_cast<int32_t>(n);

    netlist_total_pins = saturated_add(netlist_total_pins, pins);
    if (pins > 0) netlist_total_connections = saturated_add(netlist_total_connections, pins - 1);

    if (name.empty()) {
        net = nullptr;
        return pins;
    }
    if (name[0] == '#' && pins == 1) {
        net = net_nc();
        return pins;
    }
    std::string strategy;
    for (const std::string& o : options)
        if (o.compare(0, 5, "STRAT") == 0) {
            name += o.substr(5);
            const size_t eq = o.find('=');
            strategy = eq != std::string::npos ? o.substr(eq + 1) : std::string();
            break;
        }
    if (strategy.empty()) {
        if (name == "VCC" || name == "GND") {
            name += "=POWER";
            strategy = "POWER";
        } else if (name.find('[') != std::string::npos && name.find('=') == std::string::npos) {
            name += "=BUS";
            strategy = "BUS";
        } else if (const size_t eq = name.find('='); eq != std::string::npos) {
            strategy = name.substr(eq + 1);
        } else {
            strategy = "SIGNAL";
        }
    }
    if (!strategy.empty()) strategy_table.make(strategy.c_str());
    if (name.size() > static_cast<size_t>(NET_NAME_MAX)) name.resize(static_cast<size_t>(NET_NAME_MAX));
    net = import.nets.intern(name);
    return pins;
}

void read_pin_line(const std::string& line, NET net) {
    const std::string cut = line.substr(0, PIN_LINE_MAX);
    const char* p = cut.c_str();
    const std::string reference = next_field(p, NETLISTPART::REFERENCE_MAX);
    const std::string type = next_field(p, PIN_LINE_MAX);
    const std::string pin = next_field(p, PIN_LINE_MAX);
    if (!known_pin_type(type) || pin.empty()) return;
    if (NETLISTPART* part = netlist_parts.find_part(reference.c_str())) part->set_pin_net(pin.c_str(), net);
}

// "7400:1 A(1,2,3) B(4,5,6)": each complete gate goes to every part of the device. A character
// the form does not allow ends the line.
void read_gate_line(const std::string& line) {
    const char* p = line.c_str();
    std::string device;
    while (*p != '\0' && *p != ':') {
        if (device.size() < DEVICE_FIELD) device += *p;
        ++p;
    }
    while (!device.empty() && (device.back() == ' ' || device.back() == '\t'))
        device.pop_back();
    while (!device.empty() && (device.front() == ' ' || device.front() == '\t'))
        device.erase(0, 1);
    if (*p != ':') return;
    ++p;
    int type = 0;
    while (*p == ' ' || *p == '\t')
        ++p;
    while (is_digit(*p)) {
        if (type < 1000) type = type * 10 + (*p - '0');
        ++p;
    }
    int letter = 'A';
    for (;;) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '\0') return;
        if (is_alnum(*p)) {
            letter = static_cast<unsigned char>(*p++);
            while (*p == ' ' || *p == '\t')
                ++p;
        }
        if (*p != '(') return;
        ++p;
        std::vector<std::string> names(1);
        for (;;) {
            while (*p == ' ' || *p == '\t')
                ++p;
            if (*p == ')' || *p == '\0') break;
            if (*p == ',') {
                if (names.size() < 256) names.emplace_back();
                ++p;
                continue;
            }
            if (!is_alnum(*p) && *p != '_' && *p != '-' && *p != '+') return;
            if (names.back().size() < GATE_PIN_NAME_MAX) names.back() += *p;
            ++p;
        }
        if (*p != ')') return; // an unfinished gate is not used
        ++p;
        std::vector<const char*> pins;
        for (const std::string& n : names)
            pins.push_back(n.c_str());
        for (int32_t i = 0; i < netlist_parts.count(); ++i)
            netlist_parts.part(i)->add_gate(device.c_str(), type, letter, pins.data(),
                                            static_cast<int>(pins.size()));
    }
}

enum STATE { WAIT_PARTS, PARTS, WAIT_NETS, NETS, WAIT_GATES, GATES, DONE };

void read_sections(IMPORT& import, STREAM& file) {
    STATE state = WAIT_PARTS;
    int32_t left = 0;
    std::string line;
    while (state != DONE && read_line(file, line)) {
        if (skipped_line(line)) continue;
        switch (state) {
        case WAIT_PARTS:
        case WAIT_NETS:
        case WAIT_GATES: {
            static const char* const words[] = {"*PARTLIST", "*NETLIST", "*GATES"};
            const char* word = words[state / 2];
            const size_t n = std::strlen(word);
            if (line.compare(0, n, word) != 0) break;
            left = header_count(line, n + 1);
            state = left > 0 ? static_cast<STATE>(state + 1) : DONE;
            break;
        }
        case PARTS:
            read_part_line(import, line);
            if (--left == 0) state = WAIT_NETS;
            break;
        case NETS: {
            NET net = nullptr;
            int32_t pins = read_net_line(import, line, net);
            // The pin lines follow as they come, comments and blank lines included.
            while (pins > 0 && read_line(file, line)) {
                if (net != nullptr) read_pin_line(line, net);
                --pins;
            }
            if (--left == 0) state = WAIT_GATES;
            break;
        }
        case GATES:
            read_gate_line(line);
            if (--left == 0) state = DONE;
            break;
        case DONE:
            break;
        }
    }
}

// Copper that no pin joins keeps the net it had only while the table still knows that string;
// otherwise it takes the table's net of exactly that name, or none.
void settle_orphan_copper(NEWNETS& nets) {
    nets.collect_ids();
    auto settle = [&](NET net) -> NET {
        if (net == nullptr || nets.holds(net)) return net;
        NET same = net_table.find_net(net);
        return same != nullptr && std::strcmp(same, net) == 0 ? same : nullptr;
    };
    copper_store.for_each_pad([&](PADREC* p) {
        if (p->is_owned()) return;
        NET n = settle(p->net);
        if (n != p->net) p->set_net(n);
    });
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        copper_store.for_each_track(layer, [&](TRACK* t) {
            NET n = settle(t->net);
            if (n != t->net) {
                t->net = n;
                t->mark_redraw();
            }
        });
}

} // namespace

void netlist_forget_deleted_links(const NETLISTPART* part) {
    for (LAYOUTOBJECT* o = object_list.deleted_head(); o != nullptr; o = OBJECTLIST::next(o))
        if (auto* c = dynamic_cast<COMPONENT*>(o);
            c != nullptr && c->part != nullptr && (part == nullptr || c->part == part))
            c->part = nullptr;
}

const char* netlist_translation(const char* device) {
    if (device == nullptr) return nullptr;
    for (const TRANSLATION& t : translations)
        if (t.device == device) return t.package.c_str();
    return nullptr;
}

void read_netlist(STREAM* file) {
    IMPORT import;
    // 1. A new table holding the reserved nets; the old netlist goes.
    create_reserved_nets(net_table);
    import.nets.add_reserved(net_nc());
    import.nets.add_reserved(net_void());
    unplaced_parts.clear();
    netlist_forget_deleted_links(nullptr);
    netlist_parts.clear();
    gate_records.delete_all();
    // 2. Objects relink to fresh parts or drop their pins' nets.
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        o->clear_netlist_link(&netlist_parts);
    netlist_total_pins = 0;
    netlist_total_connections = 0;

    // 3. The file.
    if (file != nullptr) {
        if (netlist_translation_enabled) load_translations();
        read_sections(import, *file);
        if (netlist_translation_enabled) save_translations();
        translations.clear();
        translation_path.clear();
    }

    // 4. The parts follow the netlist; a component that cannot take its part's package leaves
    // the board (undo brings it back), and the user is told how many did. Placed parts go
    // first, from the last; then the parts still unplaced in table order, so that each joins
    // the unplaced table at its end (not at its front, which would move the whole table for
    // each of many thousand parts).
    int32_t removed = 0;
    const int32_t parts = netlist_parts.count();
    std::vector<char> applied(static_cast<size_t>(parts), 0), kept(static_cast<size_t>(parts), 0);
    auto apply = [&](int32_t i) {
        NETLISTPART* part = netlist_parts.part(i);
        const COMPONENT* placed = part->component;
        if (placed != nullptr && part->package != placed->package &&
            (part->package == nullptr || part->package->pin_count != placed->pin_count))
            ++removed;
        kept[static_cast<size_t>(i)] = static_cast<char>(part->apply() != 0);
        applied[static_cast<size_t>(i)] = 1;
    };
    for (int32_t i = parts - 1; i >= 0; --i)
        if (netlist_parts.part(i)->component != nullptr) apply(i);
    for (int32_t i = 0; i < parts; ++i)
        if (!applied[static_cast<size_t>(i)]) apply(i);
    for (int32_t i = parts - 1; i >= 0; --i) {
        NETLISTPART* part = netlist_parts.part(i);
        if (!kept[static_cast<size_t>(i)]) {
            unplaced_parts.PTRARRAY::remove(part);
            for (int32_t g = gate_records.count() - 1; g >= 0; --g)
                if (gate_records[g]->part == part)
                    delete static_cast<GATE*>(gate_records.PTRARRAY::remove_at(g));
            netlist_forget_deleted_links(part);
            delete static_cast<NETLISTPART*>(netlist_parts.PTRARRAY::remove_at(i));
        }
    }

    // 5. The table of the import replaces the old one.
    import.nets.install();
    settle_orphan_copper(import.nets);

    // 6. The copper follows the pins whose nets changed.
    status_by_id(MSG_TRACING);
    copper_store.clear_void_nets();
    int ticks = 0;
    copper_store.for_each_pad([&](PADREC* pin) {
        if (!pin->is_owned() || !pin->is_tagged()) return;
        PTRARRAY pads, tracks;
        copper_store.trace_from_pad(pin, pads, tracks);
        copper_store.set_trace_scope_lists(pads, tracks);
        copper_store.propagate_pin_nets(pads, tracks);
        copper_store.clear_trace_scope();
        for (int32_t k = 0; k < pads.count(); ++k) {
            auto* reached = static_cast<PADREC*>(pads.at(k));
            if (reached->is_owned()) reached->set_tagged(0);
        }
        pin->set_tagged(0);
        if (++ticks % 20 == 0) status_activity_tick(0);
    });
    // Copper that no pin reaches any more stays tagged, for the user to see.

    // 7. The ratsnest.
    status_by_id(MSG_RATSNEST);
    connection_list.rebuild_all();
    if (removed > 0) info_message("%s", message_text(MSG_REMOVED, "i", static_cast<int>(removed)).c_str());
}

int read_netlist_file(const char* path) {
    if (path == nullptr) return 0;
    // Only a regular file: a pipe or a device would block the import or never end it.
    std::FILE* f = open_regular_file(path, "rb");
    if (f == nullptr && errno != EINVAL) {
        std::string found;
        if (find_file_nocase(path, found)) f = open_regular_file(found.c_str(), "rb");
    }
    if (f == nullptr) return 0;
    FILESTREAM stream(f);
    read_netlist(&stream);
    std::fclose(f);
    return 1;
}

int netlist_file_dialog(DESIGNDOC& editor, char* path, int size) {
    if (path == nullptr || size <= 0) return 0;
    if (editor.handed_over_name[0] != '\0') {
        str_copy_limited(path, editor.handed_over_name, static_cast<size_t>(size - 1));
        editor.handed_over_name[0] = '\0';
        return 1;
    }
    if (path_set_ext(path, static_cast<size_t>(size), editor.file_name, "SDF") == nullptr) path[0] = '\0';
    return layout_hooks()->choose_file(0, "Load Netlist", "SDF Files/*.SDF/All Files/*.*", path, size,
                                       nullptr);
}

int cmd_clear_netlist(DESIGNDOC&) {
    if (!layout_hooks()->ask_question(MSG_CLEAR_QUESTION, message_text(MSG_CLEAR_QUESTION, ""))) return 0;
    read_netlist(nullptr);
    object_list.untag_all();
    copper_store.untag_all();
    connection_list.untag_all();
    layout_hooks()->redraw_all();
    return 1;
}
