/*
 * Keeps two separate name-to-callback maps, one for forms and one for pages, behind the shared
 * helpers find_in and add_to. Neither lookup falls back on the other map, so a caller that wants a
 * page's callback and then a form's must ask twice. A null or unknown name gives null.
 */
#include "forms/formcallbacks.h"

#include <map>
#include <string>
#include <strings.h>

namespace {

// A strict "less than" that ignores case, as std::map requires: "ED_X" and "ed_x" are one key.
struct NOCASE {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};
using REGISTRY = std::map<std::string, FORMCALLBACK, NOCASE>;

// Built at the first call, so rows may be registered even during static initialisation.
REGISTRY& forms() {
    static REGISTRY r;
    return r;
}

REGISTRY& pages() {
    static REGISTRY r;
    return r;
}

FORMCALLBACK find_in(const REGISTRY& r, const char* name) {
    if (name == nullptr) return nullptr;
    auto it = r.find(name);
    return it != r.end() ? it->second : nullptr;
}

// A null table or a row without a name is passed over. A null callback is stored, and later looks
// the same as no entry.
void add_to(REGISTRY& r, const FORMCALLBACKROW* rows, size_t count) {
    for (size_t i = 0; rows != nullptr && i < count; ++i)
        if (rows[i].name != nullptr) r[rows[i].name] = rows[i].callback;
}

} // namespace

FORMCALLBACK find_form_callback(const char* name) {
    return find_in(forms(), name);
}

void register_form_callbacks(const FORMCALLBACKROW* rows, size_t count) {
    add_to(forms(), rows, count);
}

void register_form_callback(const char* name, FORMCALLBACK callback) {
    FORMCALLBACKROW row{name, callback};
    add_to(forms(), &row, 1);
}

FORMCALLBACK find_page_callback(const char* name) {
    return find_in(pages(), name);
}

void register_page_callbacks(const FORMCALLBACKROW* rows, size_t count) {
    add_to(pages(), rows, count);
}

void clear_form_callbacks() {
    forms().clear();
    pages().clear();
}
