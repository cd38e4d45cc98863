/*
 * Carries out what the user asks for on libraries and their parts: copying, moving, deleting and
 * renaming parts, editing a part's names, running scripts over parts, and making, deleting,
 * compacting or backing up whole libraries. Copying and deleting parts first check their
 * arguments, then ask, then work through the names with a progress call before each one. Batches
 * over parts run inside while_held, which keeps the library open and gives it back before an error
 * travels on, so callers need a trap of their own. PARTNAMES edits a private list that reaches the
 * library only through apply. Nothing is remembered here between calls.
 */
#include "libman/libmanager.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/datetime.h"
#include "core/pathutil.h"
#include "core/stringlist.h"
#include "core/strtable.h"
#include "layout/library.h"
#include "layout/msgtext.h"
#include "libman/libdump.h"
#include "libman/libmanhooks.h"
#include "libman/libraryfiles.h"
#include "platform/winbase.h"
#include "platform/winshell.h"

namespace {
// The MSG_ numbers are looked up through message_text, whose letter string names the kinds of the
// arguments in order (i an int, s a string), so "iss" must be followed by one int and two strings.
// The last number is read straight from the string table instead.
enum : int {
    MSG_OUTSIDE_LIBRARY_PATH = 61440,
    MSG_NO_SOURCE = 61441,
    MSG_ADI_WRONG_LIBRARY = 61442,
    MSG_ATTRIBUTE_FAILED = 61443,
    MSG_FILE_EXISTS = 61444,
    MSG_ADI_NOTHING_SELECTED = 61445,
    MSG_MAKE_WRITABLE = 61446,
    MSG_MAKE_READ_ONLY = 61447,
    MSG_MOVE_NEEDS_BOTH = 61448,
    MSG_MOVE_LITTLE_ROOM = 61449,
    MSG_MOVE_QUESTION = 61450,
    MSG_MOVE_EXISTS = 61451,
    MSG_MOVE_SHORTFALL = 61452,
    MSG_READ_ONLY = 61453,
    MSG_COMPACT_QUESTION = 61454,
    MSG_NOT_REOPENED = 61455,
    MSG_NAME_IN_USE = 61456,
    MSG_DELETE_LIBRARY = 61457,
    MSG_DELETE_FAILED = 61458,
    MSG_NO_HELP = 61460,
    MSG_OTHER_VERSION = 61461,
    MSG_ADI_EVERY_LIBRARY = 61463,
    MSG_MOVING = 61489,
    MSG_COMPACTING = 61490,
    MSG_MOVE_BUTTONS = 61491,
    MSG_BACKING_UP = 61498,
    MSG_NO_PART = 61509,
    MSG_NOT_GIVEN = 61510,
    STR_QUESTION_BUTTONS = 58882, // the question alert's button list
};

// The answers of the button lists above.
enum : int { ANSWER_YES = 0, ANSWER_NO = 1, ANSWER_STOP = 2, ANSWER_ALL = 3 };

LIBMANHOOKS* ui() {
    return libman_hooks();
}

std::string textf(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
// For the texts worded in this file; the numbered ones go through message_text. The result is cut
// at 1023 characters, and the format attribute lets the compiler check the arguments against the
// pattern.
std::string textf(const char* pattern, ...) {
    char text[1024];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// Holds the library open for a batch of changes, and releases it again even when the work
// raised an error (whose code and text then go on).
template <class WORK> void while_held(LIBRARY& library, WORK&& work) {
    // A library that is already held is neither held again nor released below, so a batch run
    // inside a longer hold leaves that hold in place.
    const bool take = !library.is_held() && library.hold_open(1);
    const int code = trap_run(std::forward<WORK>(work));
    // The text is copied before the release, which runs in a trap of its own and could replace the
    // last error's message.
    const std::string message = code ? ERRORTRAP::message() : "";
    const int released = take ? trap_run([&] { library.hold_open(0); }) : 0;
    // The work's own error goes first, and an error of the release is passed on only when the work
    // succeeded. The message is raised through "%s" because it may itself contain percent signs,
    // for instance from a part name.
    if (code) ERRORTRAP::raise(code, "%s", message.c_str());
    if (released) ERRORTRAP::resume(-1);
}

// The names of the part that can go with it into the destination (the named one first); the
// others are left for the source.
void split_aliases(const LIBRARY& source, const LIBRARY& destination, int32_t offset, const std::string& name,
                   STRINGLIST& carried, STRINGLIST& left) {
    STRINGLIST all;
    source.names_at(offset, all);
    carried.add(name.c_str());
    // Counted from the directory as it stands, so the part itself must already have been added.
    // With 100 entries at most and 98 in use, two more names can go along: of A (the part), B, C
    // and D, where the destination has a B already, A, C and D are carried and B is left.
    int32_t free = destination.max_entries() - destination.directory().count();
    for (int32_t i = 0; i < all.count(); ++i) {
        if (name == all[i]) continue;
        if (free > 0 && !destination.find(all[i])) {
            carried.add(all[i]);
            --free;
        } else {
            left.add(all[i]);
        }
    }
}

// One folder of a path list as a full path without its trailing separator.
std::string folder_key(const std::string& folder) {
    char full[LIBRARY::PATH_SIZE];
    std::string text = parse_file_path(full, sizeof full, folder.c_str()) ? full : folder;
    // Stops at one character so that the root folder "/" does not become an empty text.
    while (text.size() > 1 && (text.back() == '/' || text.back() == '\\'))
        text.pop_back();
    return text;
}

bool on_library_path(const char* path, const char* library_path) {
    char folder[LIBRARY::PATH_SIZE];
    if (!path_dir(folder, path)) return false;
    // A file name without a folder counts as lying in the current folder, so that it can match a
    // path entry that leads there.
    const std::string wanted = folder_key(folder[0] ? folder : ".");
    // Walks the ';'-separated list one item at a time. Empty items, as in "/a;;/b", are passed
    // over and match nothing. Both sides go through folder_key, so "/b/" and "/b" are the same
    // folder.
    for (const char* p = library_path ? library_path : ""; *p;) {
        const char* end = std::strchr(p, ';');
        const std::string item = end ? std::string(p, static_cast<size_t>(end - p)) : std::string(p);
        // Names are case-sensitive here, so the folders are compared as written.
        if (!item.empty() && folder_key(item) == wanted) return true;
        if (!end) break;
        p = end + 1;
    }
    return false;
}

std::string index_value(const char* value) {
    return value && *value ? std::string(value) : message_text(MSG_NOT_GIVEN, "");
}
} // namespace

void report_operation_error() {
    ui()->warn(std::string("Internal Exception: \"") + ERRORTRAP::message() + "\"\nOperation Aborted.");
}

std::string library_display_name(const LIBRARY& library) {
    char name[LIBRARY::PATH_SIZE];
    return path_base_name(name, library.path()) ? std::string(name) : std::string();
}

LIBSET::ELEMENT* element_of(const LIBSET& set, const LIBRARY* library) {
    // Libraries are matched by address, not by name. A null library fails the loop's condition at
    // once and gives null.
    for (int32_t i = 0; library && i < set.all_count(); ++i)
        if (&set.all(i)->library == library) return set.all(i);
    return nullptr;
}

// ---- Parts between two libraries ----

bool same_version(const LIBRARY& source, const LIBRARY& destination) {
    const int a = source.version(), b = destination.version();
    if (a == b) return true;
    ui()->warn(message_text(MSG_OTHER_VERSION, "iiiis", a / 100, a % 100, b / 100, b % 100, LIBMAN_PROGRAM));
    return false;
}

COPYRESULT copy_parts(LIBRARY* source, LIBRARY* destination, const std::vector<std::string>& names,
                      bool move) {
    COPYRESULT result;
    result.selected = static_cast<int>(names.size());
    result.refused = true;
    if (!source) {
        ui()->warn(message_text(MSG_NO_SOURCE, ""));
        return result;
    }
    if (!destination) {
        if (move) ui()->warn(message_text(MSG_MOVE_NEEDS_BOTH, ""));
        return result;
    }
    // The same library on both sides and an empty selection end without a message; only differing
    // versions warn, inside same_version. The result still says refused, which is cleared only
    // after the user's Yes.
    if (source == destination || names.empty() || !same_version(*source, *destination)) return result;

    const int n = result.selected;
    const std::string from = library_display_name(*source), to = library_display_name(*destination);
    // Only an estimate, hence "possibly" in the question: a name the destination already has needs
    // no new entry, while a moved part may bring further names that do. The binding test is made
    // for each part in the loop.
    const int free = destination->max_entries() - destination->directory().count();
    std::string question;
    if (free >= n)
        question = move ? message_text(MSG_MOVE_QUESTION, "iss", n, from.c_str(), to.c_str())
                        : textf("Copy %d Items From \"%s\" To \"%s\"?", n, from.c_str(), to.c_str());
    else
        question =
            move ? message_text(MSG_MOVE_LITTLE_ROOM, "si", to.c_str(), n)
                 : textf("Possibly insufficient space in \"%s\" for %d Items!\nCopy anyway?", to.c_str(), n);
    if (ui()->ask(question, YES_NO) != ANSWER_YES) return result;
    result.refused = false;

    const std::string step = move ? message_text(MSG_MOVING, "") : std::string("Copying");
    std::string move_buttons = move ? message_text(MSG_MOVE_BUTTONS, "") : std::string();
    // The answers are positions in the button list, so a replacement text for the move has to keep
    // the order Yes, No, Stop, All.
    if (move_buttons.empty()) move_buttons = YES_NO_STOP_ALL;
    while_held(*destination, [&] {
        bool overwrite_all = false;
        for (int i = 0; i < n && !result.stopped; ++i) {
            if (ui()->progress(step.c_str(), i, n)) {
                result.stopped = true;
                break;
            }
            const std::string& name = names[static_cast<size_t>(i)];
            const LIBENTRY* entry = source->find(name.c_str());
            // When A and B name the same part and both are selected, moving A can take B along. B
            // is then no longer in the source, and it counts as dealt with instead of being
            // reported as missing.
            if (!entry && move) {
                ++result.processed; // went along with a part moved before
                continue;
            }
            // The source part is addressed by this offset for the rest of the step, since
            // set_names and remove work on the data and all its names, not on a single name.
            const int32_t offset = entry ? entry->offset : 0;
            const LIBRARY::BLOCK block = source->read_entry(entry);
            // One unreadable part ends the whole batch with an error; the parts written before it
            // stay in the destination.
            if (block.empty())
                ERRORTRAP::raise(LIBRARY::CORRUPTED, "Part %s of library %s cannot be read.", name.c_str(),
                                 source->path());
            const bool exists = destination->find(name.c_str()) != nullptr;
            if (exists && !overwrite_all) {
                const std::string ask =
                    move ? message_text(MSG_MOVE_EXISTS, "ss", name.c_str(), to.c_str())
                         : textf("Item \"%s\" Exists In \"%s\"! Overwrite it?", name.c_str(), to.c_str());
                const int answer = ui()->ask(ask, move ? move_buttons.c_str() : YES_NO_STOP_ALL);
                if (answer == ANSWER_NO) {
                    ++result.processed;
                    continue;
                }
                // Stop counts the part it was asked about as processed, while Esc does not count
                // the part whose turn it was. Stop at the third of 5 names gives processed 3 and
                // the message about 3 of 5.
                if (answer == ANSWER_STOP) {
                    ++result.processed;
                    result.stopped = true;
                    break;
                }
                if (answer == ANSWER_ALL) overwrite_all = true;
            }
            // Overwriting needs no free entry, so a full table only matters for a new name.
            // Leaving before the count goes up makes the shortfall message appear.
            if (!exists && destination->directory().count() >= destination->max_entries()) break;
            const int32_t at = destination->add(name.c_str(), block.data());
            ++result.processed;
            ++result.added;
            if (!move) continue;
            STRINGLIST carried, left;
            // The names are split only after add has succeeded, so a failed write raises its error
            // while the source still has the part under all its names.
            split_aliases(*source, *destination, offset, name, carried, left);
            if (carried.count() > 1) destination->set_names(at, carried);
            // Names that could not go along keep the data alive in the source: set_names drops
            // just the carried ones. Only when none is left is the part itself removed.
            if (left.count() > 0)
                source->set_names(offset, left);
            else
                source->remove(offset);
        }
    });
    ui()->progress(nullptr, 0, 0);
    if (result.processed < n)
        ui()->inform(move ? message_text(MSG_MOVE_SHORTFALL, "ii", result.processed, n)
                          : textf("Only %d of %d items copied.", result.processed, n));
    return result;
}

int delete_parts(LIBRARY* library, const std::vector<std::string>& names) {
    if (!library) {
        ui()->warn(message_text(MSG_NO_SOURCE, ""));
        return 0;
    }
    if (names.empty()) return 0;
    ui()->beep();
    const int n = static_cast<int>(names.size());
    if (ui()->ask(textf("Delete %d Items From \"%s\"?", n, library_display_name(*library).c_str()), YES_NO) !=
        ANSWER_YES)
        return 0;
    int removed = 0;
    while_held(*library, [&] {
        for (int i = 0; i < n; ++i) {
            if (ui()->progress("Deleting", i, n)) break;
            // Looked up afresh for each name, because removing a part takes all its names with it.
            // If two selected names belong to one part, the second finds offset 0 and is not
            // counted, so the result counts parts and can be below the selection.
            const int32_t offset = library->offset_of(names[static_cast<size_t>(i)].c_str());
            if (offset && library->remove(offset)) ++removed;
        }
    });
    ui()->progress(nullptr, 0, 0);
    return removed;
}

RENAMEPROMPT rename_prompt(const char* name) {
    RENAMEPROMPT prompt;
    const std::string text = name ? name : "";
    // A name of just "[]" also counts as a script and offers an empty text. Two characters fewer
    // are allowed for scripts because the brackets take up room in the stored name.
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        prompt.script = true;
        prompt.max_length = LIBENTRY::NAME_CHARS - 2;
        prompt.prompt_id = 61494;
        prompt.text = text.substr(1, text.size() - 2);
    } else {
        prompt.text = text;
    }
    if (prompt.text.size() > prompt.max_length) prompt.text.resize(prompt.max_length);
    return prompt;
}

int rename_part(LIBRARY& library, const char* old_name, const char* edited) {
    // The kind of name follows from the old name, not from what was typed, so a script stays a
    // script: "[ABC]" edited to "XYZ" becomes "[XYZ]". The cut comes before the brackets are
    // added, which keeps the closing one from being lost.
    const RENAMEPROMPT prompt = rename_prompt(old_name);
    std::string name = edited ? edited : "";
    if (name.size() > prompt.max_length) name.resize(prompt.max_length);
    if (name.empty()) return 0;
    if (prompt.script) name = "[" + name + "]";
    if (name == old_name) return 0;
    // Comes after the test for an unchanged name, which would otherwise be reported as in use by
    // itself.
    if (library.find(name.c_str())) {
        ui()->warn(message_text(MSG_NAME_IN_USE, "ss", name.c_str(), library_display_name(library).c_str()));
        return 0;
    }
    return library.rename(old_name, name.c_str());
}

// ---- The names of a part ----

PARTNAMES::PARTNAMES(const LIBRARY& library, const char* part) {
    const LIBENTRY* entry = part ? library.find(part) : nullptr;
    if (!entry) return;
    offset_ = entry->offset;
    STRINGLIST list;
    library.names_at(offset_, list);
    for (int32_t i = 0; i < list.count(); ++i)
        names_.emplace_back(list[i]);
    // The part's present names count as available, since apply replaces them. With 2 names, 100
    // entries at most and 95 in use, the maximum is 2 + 100 - 95 = 7. For an unknown part both
    // offset and maximum stay 0, so can_add refuses everything.
    maximum_ = static_cast<int>(names_.size()) + library.max_entries() - library.directory().count();
}

std::string PARTNAMES::title() const {
    return textf("&Names (maximum %d):", maximum_);
}

std::string PARTNAMES::name_of(const std::string& edit) {
    size_t a = 0, b = edit.size();
    while (a < b && (edit[a] == ' ' || edit[a] == '\t'))
        ++a;
    while (b > a && (edit[b - 1] == ' ' || edit[b - 1] == '\t'))
        --b;
    // Blanks are dropped before the cut, so leading ones do not use up the permitted length.
    std::string name = edit.substr(a, b - a);
    if (name.size() > LIBENTRY::NAME_CHARS) name.resize(LIBENTRY::NAME_CHARS);
    return name;
}

bool PARTNAMES::can_add(const std::string& edit) const {
    // Compared in its trimmed and cut form, the one add stores, so " R1 " is refused when "R1" is
    // in the list.
    const std::string name = name_of(edit);
    if (name.empty() || static_cast<int>(names_.size()) >= maximum_) return false;
    for (const std::string& n : names_)
        if (n == name) return false;
    return true;
}

bool PARTNAMES::add(const std::string& edit) {
    if (!can_add(edit)) return false;
    names_.push_back(name_of(edit));
    return true;
}

bool PARTNAMES::replace(size_t index, const std::string& edit) {
    if (index >= names_.size()) return false;
    const std::string name = name_of(edit);
    if (name.empty()) return remove(index);
    // The entry being replaced is left out of the search, so giving it its own name again
    // succeeds. The maximum needs no test because the number of names stays the same.
    for (size_t i = 0; i < names_.size(); ++i)
        if (i != index && names_[i] == name) return false;
    names_[index] = name;
    return true;
}

bool PARTNAMES::remove(size_t index) {
    if (index >= names_.size()) return false;
    names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool PARTNAMES::paste(const char* text) {
    std::string name;
    for (const char* p = text ? text : "";; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // The closing zero acts as a separator too, so the last name needs none after it.
        // "A,B\r\nC" adds A and B, then an empty name between \r and \n that add refuses, then C.
        // Duplicates are passed over in the same way.
        if (c == 0 || c == '\n' || c == '\r' || c == ',') {
            // A full list ends the paste with true, and the remaining names are dropped; false is
            // kept for an unusable character.
            if (static_cast<int>(names_.size()) >= maximum_) return true;
            add(name);
            name.clear();
            if (c == 0) return true;
            continue;
        }
        // Names completed before the character stay in the list, and the one being collected is
        // dropped. A tab stops the paste here as well, although name_of would trim it. The
        // unsigned type keeps characters above 0x7F from looking negative and being refused.
        if (c < 0x20 || c == 0x7F) return false;
        name += static_cast<char>(c);
    }
}

int PARTNAMES::apply(LIBRARY& library) const {
    // The part is found by the offset remembered at construction, not by a name, so every one of
    // its names can be changed in one call.
    if (!offset_) return 0;
    STRINGLIST list;
    for (const std::string& n : names_)
        list.add(n.c_str());
    return library.set_names(offset_, list);
}

// ---- Information ----

LIBINFO library_information(LIBRARY& library, const char* part) {
    LIBINFO info;
    info.path = library.path();
    info.version = version_text(library.version());
    info.max_objects = std::to_string(library.max_entries());
    info.max_prefixes = std::to_string(library.max_prefixes());
    const LIBENTRY* entry = part ? library.find(part) : nullptr;
    if (!entry) {
        const std::string none = message_text(MSG_NO_PART, "");
        // Without a part each field still gets a text, so the form can show them all without
        // testing has_part.
        info.name = info.modified = info.offset = info.checksum = none;
        info.cat = info.subcat = info.desc = info.mfr = none;
        return info;
    }
    info.has_part = true;
    info.name = entry->name;
    if (entry->time_stamp == 0) {
        info.modified = "Unknown";
    } else {
        const std::string date = date_text(static_cast<time_t>(entry->time_stamp), 2);
        info.modified = date + " " + time_text(static_cast<time_t>(entry->time_stamp), 0);
    }
    info.offset = textf("%08X (Hex).", static_cast<uint32_t>(entry->offset));
    info.checksum = textf("%04X (Hex).", static_cast<uint16_t>(entry->checksum));
    // A library kept without index texts gets them from the part for this look.
    LIBENTRY texts(*entry);
    if (!library.indexed() && entry->name[0] != '[') {
        // The index texts are read into the local copy of the entry, so the library's own
        // directory entry is not altered by looking at it.
        const LIBRARY::BLOCK block = library.read_entry(entry);
        if (!block.empty()) library.take_index(&texts, block);
    }
    info.cat = index_value(texts.cat);
    info.subcat = index_value(texts.subcat);
    info.desc = index_value(texts.desc);
    info.mfr = index_value(texts.mfr);
    return info;
}

// ---- ADI scripts ----

bool adi_allowed(const LIBRARY* library, bool every_library, size_t selected) {
    if (!library) {
        ui()->warn(message_text(MSG_NO_SOURCE, ""));
        return false;
    }
    if (!(library->is_type(LIBRARY::DEVICE) || library->is_type(LIBRARY::PACKAGE)) ||
        library->version() < 300) {
        ui()->warn(message_text(MSG_ADI_WRONG_LIBRARY, ""));
        return false;
    }
    // The selection plays no part when all libraries are meant, so the user's answer decides
    // alone, and an empty selection matters only below.
    if (every_library) return ui()->ask(message_text(MSG_ADI_EVERY_LIBRARY, ""), YES_NO) == ANSWER_YES;
    if (selected == 0) {
        ui()->warn(message_text(MSG_ADI_NOTHING_SELECTED, ""));
        return false;
    }
    return true;
}

bool adi_over_parts(const ADISCRIPT& script, LIBRARY& library, const std::vector<std::string>& names) {
    bool stopped = false;
    const std::string name = library_display_name(library);
    const int n = static_cast<int>(names.size());
    while_held(library, [&] {
        for (int i = 0; i < n && !stopped; ++i) {
            // The stop is tested before each part, so a part is either left alone or handed to the
            // script as a whole. Parts changed before the stop stay changed.
            if (ui()->progress("ADI", i, n))
                stopped = true;
            else
                apply_adi_to_part(script, library, name.c_str(), names[static_cast<size_t>(i)].c_str());
        }
    });
    ui()->progress(nullptr, 0, 0);
    return stopped;
}

bool adi_over_set(const ADISCRIPT& script, LIBSET& set,
                  const std::function<void(LIBSET::ELEMENT&)>& visiting) {
    // The list is taken first: applying changes no membership, but a library's hold does.
    std::vector<LIBSET::ELEMENT*> libraries;
    for (int32_t i = 0; i < set.writable_count(); ++i)
        libraries.push_back(set.writable(i));
    for (LIBSET::ELEMENT* element : libraries) {
        if (visiting) visiting(*element);
        std::vector<std::string> names;
        const LIBRARY::DIRECTORY& entries = element->library.directory();
        // The names are copied as texts first, so the run does not depend on directory entries
        // while the script is changing the library. A stop in one library ends the whole run, not
        // just that library.
        for (int32_t k = 0; k < entries.count(); ++k)
            names.emplace_back(entries[k]->name);
        if (adi_over_parts(script, element->library, names)) return true;
    }
    return false;
}

// ---- Library files ----

bool new_library_allowed(const char* path, const char* library_path) {
    if (!path || !*path) return false;
    if (access(path, F_OK) == 0) {
        ui()->warn(message_text(MSG_FILE_EXISTS, "s", path));
        return false;
    }
    // The question is asked only when the folder is not on the path, because || skips it
    // otherwise.
    return on_library_path(path, library_path) ||
           ui()->ask(message_text(MSG_OUTSIDE_LIBRARY_PATH, "s", LIBMAN_PROGRAM), YES_NO) == ANSWER_YES;
}

LIBSET::ELEMENT* make_set_library(LIBSET& set, const char* path, const char* type_text, int objects) {
    LIBRARY made;
    // The count is brought into the 16-bit range before the cast: 40000 becomes 32767, where a
    // plain cast would turn it into -25536, and any negative number becomes -1.
    create_library(made, path, type_text, 0,
                   static_cast<int16_t>(objects < 0       ? -1
                                        : objects > 32767 ? 32767
                                                          : objects));
    return set.add_library(path);
}

LIBSET::ELEMENT* create_set_library(LIBSET& set, const char* path, const char* type_text, int objects,
                                    const char* library_path) {
    if (!new_library_allowed(path, library_path)) return nullptr;
    return make_set_library(set, path, type_text, objects);
}

int delete_set_library(LIBSET& set, LIBRARY* library) {
    LIBSET::ELEMENT* element = element_of(set, library);
    if (!element) {
        ui()->warn(message_text(MSG_NO_SOURCE, ""));
        return 0;
    }
    ui()->beep();
    // Copied because the element belongs to the set, which is asked to drop it below; the text is
    // still needed for the calls and the warning.
    const std::string name = element->name;
    if (library->read_only()) {
        ui()->warn(message_text(MSG_READ_ONLY, "s", name.c_str()));
        return 0;
    }
    std::string buttons = app_strings.text(STR_QUESTION_BUTTONS);
    // An empty button text from the string table falls back to the built-in one. Either way only
    // the first button goes ahead with the deletion.
    if (buttons.empty()) buttons = YES_NO;
    if (ui()->ask(message_text(MSG_DELETE_LIBRARY, "s", name.c_str()), buttons.c_str()) != ANSWER_YES)
        return 0;
    if (!set.delete_library(name.c_str())) {
        ui()->warn(message_text(MSG_DELETE_FAILED, "s", name.c_str()));
        return 0;
    }
    return 1;
}

int compact_set_library(LIBSET& set, LIBRARY* library) {
    LIBSET::ELEMENT* element = element_of(set, library);
    if (!element) {
        ui()->warn(message_text(MSG_NO_SOURCE, ""));
        // The result tells whether the set still stands as it was, not whether anything was
        // compacted. Refusals and a No therefore return 1 as well, and only a library taken out of
        // the set gives 0.
        return 1;
    }
    const std::string name = element->name;
    if (library->read_only()) {
        ui()->warn(message_text(MSG_READ_ONLY, "s", name.c_str()));
        return 1;
    }
    if (ui()->ask(message_text(MSG_COMPACT_QUESTION, "s", name.c_str()), YES_NO) != ANSWER_YES) return 1;
    const std::string step = message_text(MSG_COMPACTING, "");
    ui()->progress(step.c_str(), 0, 0);
    const int opened = compact_library(*library, nullptr);
    ui()->progress(nullptr, 0, 0);
    if (opened) return 1;
    ui()->warn(message_text(MSG_NOT_REOPENED, "s", name.c_str()));
    // A library that did not open again must not stay in the set, where later operations would
    // still find it. After the 0 the caller's pointer to it must not be used.
    set.remove_library(name.c_str());
    return 0;
}

int backup_libraries(LIBRARY* left, LIBRARY* right) {
    const std::string step = message_text(MSG_BACKING_UP, "");
    ui()->progress(step.c_str(), 0, 0);
    int done = 0;
    if (left && left->is_open()) done += backup_library(*left);
    // When both sides show the same library it is backed up once, and the count is then at most 1.
    if (right && right != left && right->is_open()) done += backup_library(*right);
    ui()->progress(nullptr, 0, 0);
    return done;
}

int toggle_read_only(LIBSET& set, LIBRARY* library) {
    LIBSET::ELEMENT* element = element_of(set, library);
    if (!element) {
        ui()->warn(message_text(MSG_NO_SOURCE, ""));
        return 0;
    }
    const std::string name = element->name;
    // The question names the change about to be made, so it is chosen from the present state.
    const int question = library->read_only() ? MSG_MAKE_WRITABLE : MSG_MAKE_READ_ONLY;
    if (ui()->ask(message_text(question, "s", name.c_str()), YES_NO) != ANSWER_YES) return 0;
    if (!set.set_read_only(name.c_str(), -1)) {
        ui()->warn(message_text(MSG_ATTRIBUTE_FAILED, "s", name.c_str()));
        return 0;
    }
    return 1;
}

void set_library_order(LIBSET& set, const std::vector<std::string>& names) {
    std::vector<const char*> order;
    // These pointers refer into the strings of names, so the list must stay unchanged until
    // load_order has returned.
    for (const std::string& n : names)
        order.push_back(n.c_str());
    set.load_order(order.data(), static_cast<int>(order.size()), nullptr, 0);
    set.save_order();
}

int library_manager_help() {
    char program[LIBRARY::PATH_SIZE], folder[LIBRARY::PATH_SIZE], help[LIBRARY::PATH_SIZE];
    const DWORD n = GetModuleFileName(nullptr, program, sizeof program);
    // GetModuleFileName returns the buffer's size when the path was cut, so that counts as a
    // failure just like 0. The bare file name is then used, leaving it to WinHelp to find the
    // file.
    if (n == 0 || n >= sizeof program || !path_dir(folder, program) || !path_join(help, folder, "LIBMAN.HLP"))
        std::snprintf(help, sizeof help, "LIBMAN.HLP");
    if (WinHelp(nullptr, help, HELP_CONTENTS, 0)) return 1;
    ui()->warn(message_text(MSG_NO_HELP, "s", help));
    return 0;
}
