/*
 * Answers for a pad style that is really a table of other styles, one per layer, by passing each
 * question on to the style in the layer's slot. Two parallel arrays carry the state: names, which
 * the stack owns, and style pointers, which it only borrows. Reading a file fills in names alone;
 * resolve_references then turns them into pointers once the styles are in the table, and until
 * then a freshly read stack has no pads to measure, hit or draw. The shape operations here look at
 * copper slots 0-15 only, while the resist and paste slots matter to editing, files and
 * references.
 */
#include "layout/padstack.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/exactmath.h"
#include "core/scanner.h"
#include "core/stream.h"
#include "core/strfuncs.h"
#include "core/textlookup.h"
#include "core/units.h"
#include "layout/drilltool.h"
#include "layout/obstacle.h"
#include "layout/stylefields.h"
#include "layout/styleforms.h"
#include "layout/styletable.h"

// Both the reader and the writer match a "+" line to its layer by position in this array, so a
// changed order would shift the names in existing files. The sequence jumps from 15 to 18: the
// seventeenth line names layer 18.
const int stack_line_layers[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21};

namespace {
// The caller owns the copy and frees it with delete[]; null stays null, which is how an unset
// layer is told apart.
char* copy_text(const char* text) {
    if (text == nullptr) return nullptr;
    size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

bool valid_layer(int layer) {
    return layer >= 0 && layer < STACK_LAYER_SLOTS;
}
} // namespace

// The default goes to the copper layers alone; resist and paste slots start out empty. A default
// that is itself a stack is turned away by set_layer_style.
PADSTACK::PADSTACK(const char* name, PADSTYLE* default_style) : PADSTYLE(name) {
    type_code_ = STYLE_STACK;
    mark = 10 * LENGTH_MIL;
    hole = 20 * LENGTH_MIL;
    if (default_style != nullptr)
        for (int layer = 0; layer < 16; ++layer)
            set_layer_style(layer, default_style);
}

// Names are duplicated because each stack deletes its own; the style pointers are shared, as
// neither stack owns the styles.
PADSTACK::PADSTACK(const PADSTACK& other)
    : PADSTYLE(other), hole_kind(other.hole_kind), slot_a(other.slot_a), slot_b(other.slot_b),
      slot_c(other.slot_c) {
    for (int i = 0; i < STACK_LAYER_SLOTS; ++i) {
        layer_names_[i] = copy_text(other.layer_names_[i]);
        layer_styles_[i] = other.layer_styles_[i];
    }
}

PADSTACK::~PADSTACK() {
    for (char* name : layer_names_)
        delete[] name;
}

int PADSTACK::edit(STYLEEDITCONTEXT& context) {
    register_style_form_callbacks();
    char edited[STYLE_NAME_MAX + 1];
    std::memcpy(edited, name_, sizeof edited);
    // Each layer's list works on a copy of its style; a layer the user leaves as it was keeps
    // its name even when that names no style of the table (its list then shows no pad), so
    // that saving the stack does not lose it.
    STYLE* chosen[STACK_LAYER_SLOTS] = {};
    // The form is given the addresses of these copies, so the slots themselves stay untouched
    // until the user has accepted.
    for (int layer : stack_form_layers)
        chosen[layer] = layer_styles_[layer];
    std::vector<FORMARG> args = {
        FORMARG(edited),  FORMARG(&hole_kind), FORMARG(&mark),   FORMARG(&hole),
        FORMARG(&slot_a), FORMARG(&slot_b),    FORMARG(&slot_c), FORMARG(&context.save_to_file)};
    for (int layer : stack_form_layers)
        args.push_back(form_buffer(&chosen[layer], sizeof chosen[layer]));
    const FORM_RESULT* r = form_open_list("pads_stef", FORMARGLIST{args.data(), args.size()}).result;
    const int accepted = r != nullptr && r->accepted && r->result > 0 ? 1 : 0;
    take_edited_name(edited, pad_styles);
    if (!accepted) return 0;
    for (int layer : stack_form_layers) {
        // The form empties the inner layers of a surface mount stack and the paste of a drilled
        // one: those go, names and all.
        const bool emptied = hole_kind == STACK_SMT ? layer >= 1 && layer <= 14 : layer == 20 || layer == 21;
        STYLE* now = chosen[layer];
        // An untouched layer is skipped, with one exception: if layer 5 holds an unresolved name,
        // both pointers are null and the name would survive, but on a surface mount stack the
        // layer counts as emptied and its name is dropped below.
        if (now == layer_styles_[layer] && !(emptied && now == nullptr)) continue;
        if (now != nullptr && now->is_pad_style()) {
            set_layer_style(layer, static_cast<PADSTYLE*>(now));
        } else {
            // The pointer and the name are cleared separately, since set_layer_style with null
            // would leave the old name behind.
            layer_styles_[layer] = nullptr;
            set_layer_name(layer, nullptr);
        }
    }
    return 1;
}

const char* PADSTACK::layer_name(int layer) const {
    return valid_layer(layer) ? layer_names_[layer] : nullptr;
}

void PADSTACK::set_layer_name(int layer, const char* name) {
    if (!valid_layer(layer)) return;
    if (name != nullptr && (name[0] == '\0' || std::strcmp(name, "<NONE>") == 0)) name = nullptr;
    // Copied before the old text is deleted, so a caller may pass the slot's own current name.
    char* copy = copy_text(name);
    delete[] layer_names_[layer];
    layer_names_[layer] = copy;
}

PADSTYLE* PADSTACK::layer_style(int layer) const {
    return valid_layer(layer) ? layer_styles_[layer] : nullptr;
}

void PADSTACK::set_layer_style(int layer, PADSTYLE* style) {
    if (!valid_layer(layer)) return;
    // A layer never leads to a stack: the shape operations would recurse through it.
    if (style != nullptr && style->is_stack()) style = nullptr;
    layer_styles_[layer] = style;
    // A null style leaves the stored name standing, which lets a layer remember a style it cannot
    // reach at the moment.
    if (style != nullptr) set_layer_name(layer, style->name());
}

// NAME,STACK,HOLE,HOLESIZE,MARK | NAME,STACK,SLOT,A,B,C | NAME,STACK,SMT, then 20 lines
// "+ NAME"; older files: NAME,STACK,HOLESIZE,MARK,N0,...,N15 on one line.
void PADSTACK::read_fields(const char* line, STREAM& stream) {
    const char* c = line;
    char name[STYLE_NAME_MAX + 1] = "";
    if (scan_token(c, name, ",", STYLE_NAME_MAX)) set_name(name);
    if (!scan_skip_past(c, ',')) return;
    char word[21];
    scan_token(c, word, ",", 20);
    if (!scan_skip_past(c, ',')) return;
    // Remembered because the third field decides the form: in "P,STACK,20,10,A" the word "20" is
    // no hole kind, so scanning restarts here and gives hole 20, mark 10 and the name A for layer
    // 0.
    const char* third = c;
    scan_token(c, word, ",", 20);
    int kind = find_string_of(word, "HOLE", "SLOT", "SMT");
    if (kind < 0) {
        // The one-line form of older files.
        c = third;
        hole_kind = STACK_HOLE;
        scan_style_length(c, hole);
        if (scan_skip_past(c, ',')) scan_style_length(c, mark);
        for (int layer = 0; layer < 16; ++layer) {
            char layer_text[13] = "";
            if (!scan_skip_past(c, ',')) break;
            scan_token(c, layer_text, ",", 12);
            set_layer_name(layer, layer_text);
        }
        // The one-line form has no resist entries, so these layers borrow the names of the two
        // outermost copper layers.
        set_layer_name(18, layer_names_[0]);
        set_layer_name(19, layer_names_[15]);
        return;
    }
    // The position of the word in the list above is the stored value, so that list must keep the
    // order of STACK_HOLE, STACK_SLOT and STACK_SMT.
    hole_kind = kind;
    if (kind == STACK_HOLE) {
        if (scan_skip_past(c, ',')) scan_style_length(c, hole);
        if (scan_skip_past(c, ',')) scan_style_length(c, mark);
    } else if (kind == STACK_SLOT) {
        int32_t* fields[] = {&slot_a, &slot_b, &slot_c};
        for (int32_t* field : fields)
            if (scan_skip_past(c, ',')) scan_style_length(c, *field);
    }
    char text[1024];
    for (int layer : stack_line_layers) {
        long at = stream.tell();
        if (!read_style_line(stream, text, sizeof text)) break;
        // A short entry ends at the section's terminator instead of swallowing it.
        if (text[0] == '*') {
            stream.seek(at, 0);
            break;
        }
        const char* p = text;
        scan_skip_white(p);
        // A line without "+" still uses up its layer, which keeps the following lines in step with
        // theirs.
        if (*p != '+') continue;
        // The name starts after the "+" and the blank the writer puts behind it.
        set_layer_name(layer, p[1] != '\0' ? p + 2 : p + 1);
    }
}

void PADSTACK::write_fields(char* buffer, size_t size, STREAM& stream) const {
    char name[2 * STYLE_NAME_MAX + 3];
    const char* n = style_field_name(name_, name, sizeof name);
    char a[NUMBER_TEXT_SIZE], b[NUMBER_TEXT_SIZE], k[NUMBER_TEXT_SIZE];
    if (hole_kind == STACK_SLOT)
        std::snprintf(buffer, size, "%s,%s,SLOT,%s,%s,%s\n", n, keyword(), style_length(slot_a, a),
                      style_length(slot_b, b), style_length(slot_c, k));
    else if (hole_kind == STACK_SMT)
        std::snprintf(buffer, size, "%s,%s,SMT\n", n, keyword());
    else
        std::snprintf(buffer, size, "%s,%s,HOLE,%s,%s\n", n, keyword(), style_length(hole, a),
                      style_length(mark, b));
    // The heading must go out before the loop, which reuses the same buffer for the layer lines.
    stream.puts(buffer);
    for (int layer : stack_line_layers) {
        // The live style's name comes first, so a renamed style is written under its present name;
        // the stored name serves only an unresolved layer. Empty layers still get a line, because
        // the reader counts lines.
        const char* layer_text =
            layer_styles_[layer] != nullptr ? layer_styles_[layer]->name() : layer_names_[layer];
        std::snprintf(buffer, size, "+ %s\n", layer_text != nullptr ? layer_text : "<NONE>");
        stream.puts(buffer);
    }
}

// A pointer still found in the table wins and refreshes the stored name; otherwise the name is
// looked up. The old pointer is merely compared until it is found, never followed, because its
// style may already have been deleted.
void PADSTACK::resolve_references(STYLETABLE& table) {
    for (int layer = 0; layer < STACK_LAYER_SLOTS; ++layer) {
        PADSTYLE* current = layer_styles_[layer];
        bool still_there = false;
        for (int32_t i = 0; current != nullptr && i < table.count() && !still_there; ++i)
            still_there = table.style(i) == current;
        if (still_there) {
            set_layer_name(layer, current->name());
            continue;
        }
        layer_styles_[layer] = nullptr;
        if (layer_names_[layer] == nullptr) continue;
        PADSTYLE* found = table.pad(table.find(layer_names_[layer], -1));
        if (found != nullptr && !found->is_stack()) layer_styles_[layer] = found;
    }
}

// The layers' styles are registered ahead of the stack itself, so its pointers already lead into
// the table when it is entered.
int32_t PADSTACK::register_in(STYLETABLE& table) {
    for (int layer = 0; layer < STACK_LAYER_SLOTS; ++layer) {
        if (layer_styles_[layer] == nullptr) continue;
        int32_t index = layer_styles_[layer]->register_in(table);
        // Point at the table's style of that name, so that the stack stays valid in it.
        PADSTYLE* in_table = table.pad(index);
        layer_styles_[layer] = in_table != nullptr && !in_table->is_stack() ? in_table : nullptr;
    }
    return STYLE::register_in(table);
}

void PADSTACK::replace_reference(const STYLE* old_style, STYLE* new_style) {
    // Without this test a null old style would match each empty slot and fill it with the new one.
    if (old_style == nullptr) return;
    for (int layer = 0; layer < STACK_LAYER_SLOTS; ++layer) {
        if (layer_styles_[layer] != old_style) continue;
        layer_styles_[layer] = nullptr;
        if (new_style != nullptr && new_style->is_pad_style())
            set_layer_style(layer, static_cast<PADSTYLE*>(new_style));
    }
}

// Resist and paste pads do not enlarge the box, even where they reach beyond the copper.
BOX PADSTACK::bounds(const TRANSFORM& placement) const {
    BOX b;
    for (int layer = 0; layer < 16; ++layer)
        if (layer_styles_[layer] != nullptr) b.unite(layer_styles_[layer]->bounds(placement));
    return b;
}

int PADSTACK::is_stack() const {
    return 1;
}

// The hole kind decides, not the hole size: the constructor gives a size to surface mount stacks
// too, and a slot keeps its dimensions in other fields.
int PADSTACK::has_hole() const {
    return hole_kind != STACK_SMT;
}

int PADSTACK::is_smt() const {
    return hole_kind == STACK_SMT;
}

// Narrows the set to layers that have a resolved style: asked for 0, 1 and 15 with styles on 0 and
// 15, it returns 0 and 15.
LAYERSET PADSTACK::copper_layers(LAYERSET layers) const {
    LAYERSET result;
    for (int layer = 0; layer < 16; ++layer)
        if (layer_styles_[layer] != nullptr && layers.has_layer(layer))
            result.add(LAYERSET(static_cast<uint32_t>(layer)));
    return result;
}

// No layer is passed in, so a point counts as a hit when it lies on the pad of any copper layer,
// even one larger than the top pad.
int PADSTACK::hit_test(int32_t x, int32_t y) const {
    for (int layer = 0; layer < 16; ++layer)
        if (layer_styles_[layer] != nullptr && layer_styles_[layer]->hit_test(x, y)) return 1;
    return 0;
}

// A round hole is filed under its size, a slot under the fixed key "SLOT" with slot_a as the size.
// A surface mount stack leaves drill_tool as it is.
void PADSTACK::register_drill_tool(DRILLTOOLLIST& tools) {
    if (hole_kind == STACK_HOLE)
        PADSTYLE::register_drill_tool(tools);
    else if (hole_kind == STACK_SLOT)
        drill_tool = tools.find_or_add("SLOT", slot_a);
}

int32_t PADSTACK::colour(LAYERSET layers, int mode) const {
    return copper_layers(layers).colour(mode);
}

void PADSTACK::add_clearance_shapes(const STRATEGY* strategy, LAYERSET layers, const TRANSFORM& placement,
                                    SHAPELIST& shapes) const {
    bool bare = false;
    for (int layer = 0; layer < 16; ++layer) {
        if (!layers.has_layer(layer)) continue;
        // Each style is asked about its own layer only; given the whole set, it would claim layers
        // that belong to other styles.
        if (const PADSTYLE* own = layer_styles_[layer])
            own->add_clearance_shapes(strategy, LAYERSET(static_cast<uint32_t>(layer)), placement, shapes);
        else
            bare = true;
    }
    // Added once however many layers are bare, since the hole shape already spans all copper
    // layers.
    if (bare) add_hole_shape(strategy, layers, placement, shapes);
}

void PADSTACK::add_zone_obstacle(int layer, const TRANSFORM& placement, int32_t growth,
                                 PTRARRAY& obstacles) const {
    if (const PADSTYLE* own = layer_style(layer)) {
        own->add_zone_obstacle(layer, placement, growth, obstacles);
        return;
    }
    // The growth counts on both sides of the diameter: hole 50800 with growth 12700 gives 76200.
    // The sum is formed in 64 bits and clamped, so a large growth cannot wrap.
    obstacles.insert(new CIRCLEOBSTACLE(placement.offset(), clamp32(hole + 2 * static_cast<int64_t>(growth))),
                     -1);
}

void PADSTACK::write_dsn_shape(DSNWRITER& writer, const char* layer, const TRANSFORM& t) const {
    // The layer arrives as a code and is matched back to its number; a matching layer without a
    // style writes nothing.
    for (int i = 0; i < 16; ++i)
        if (std::strcmp(layer_code(i), layer) == 0) {
            if (const PADSTYLE* own = layer_style(i)) own->write_dsn_shape(writer, layer, t);
            return;
        }
}
