/*
 * Hands out a form's arguments one after another, checking each against what the taker expects.
 * The set method copies the list and rewinds; the take functions then read at next_ and advance it
 * by one. A mismatch is reported through refuse, which also passes over the bad argument, so the
 * following takes stay in step with the list.
 */
#include "forms/formargs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/usermsg.h"

namespace {

const char* kind_name(FORMARGKIND kind) {
    switch (kind) {
    case FORMARGKIND::POINTER:
        return "a pointer";
    case FORMARGKIND::INTEGER:
        return "an integer";
    case FORMARGKIND::REAL:
        return "a real number";
    case FORMARGKIND::TEXT:
        return "a text";
    }
    return "?";
}

} // namespace

// Only texts are copied. A pointer item still refers to the caller's variable, which has to live
// as long as the form may read or store it.
void FORMARGCURSOR::set(FORMARGLIST list, const char* owner) {
    owner_ = owner != nullptr ? owner : "";
    items_.assign(list.items, list.items + (list.items != nullptr ? list.count : 0));
    // All the strings are created before any address is taken: growing the vector later could move
    // them and leave the text pointers in items_ dangling.
    texts_.assign(items_.size(), std::string());
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].kind == FORMARGKIND::TEXT && items_[i].text != nullptr) {
            texts_[i] = items_[i].text;
            items_[i].text = texts_[i].c_str();
        }
    next_ = 0;
}

void FORMARGCURSOR::clear() {
    items_.clear();
    texts_.clear();
    next_ = 0;
}

// A view into items_, not a copy; the next set or clear makes it invalid.
FORMARGLIST FORMARGCURSOR::remaining() const {
    if (at_end()) return {};
    return FORMARGLIST{items_.data() + next_, items_.size() - next_};
}

void FORMARGCURSOR::skip(size_t n) {
    // Limiting n first keeps the sum from wrapping for a huge n. With 3 items, next_ at 2 and n at
    // its maximum, 2 + 3 is cut to 3, the end.
    next_ = std::min(items_.size(), next_ + std::min(n, items_.size()));
}

bool FORMARGCURSOR::refuse(const char* what, const char* expected, const char* problem) {
    if (at_end())
        internal_error("Form '%s': %s expects %s, but the %zu arguments are all taken.\n", owner_.c_str(),
                       what, expected, items_.size());
    else
        internal_error("Form '%s': argument %zu is %s, %s %s expects %s.\n", owner_.c_str(), next_ + 1,
                       kind_name(items_[next_].kind), problem, what, expected);
    skip(1);
    return false;
}

bool FORMARGCURSOR::take_variable(FORMVARIABLE& out, size_t min_size, const char* what) {
    return take_pointer(out, min_size, what, true);
}

// Differs from take_variable in accepting read-only memory as well.
bool FORMARGCURSOR::take_array(FORMVARIABLE& out, size_t min_size, const char* what) {
    return take_pointer(out, min_size, what, false);
}

// The size is a minimum, and out receives the real size. With a minimum of 4, a 2-byte variable is
// refused as "of 2 bytes", and a null pointer counts as 0 bytes. On refusal out is unchanged.
bool FORMARGCURSOR::take_pointer(FORMVARIABLE& out, size_t min_size, const char* what, bool writable) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "a pointer to %zu bytes", min_size);
    if (at_end() || items_[next_].kind != FORMARGKIND::POINTER) return refuse(what, expected, "where");
    const FORMARG& a = items_[next_];
    if (writable && a.read_only) return refuse(what, expected, "read-only, where");
    if (a.pointer == nullptr || a.size < min_size) {
        char problem[64];
        std::snprintf(problem, sizeof problem, "of %zu bytes, where", a.pointer != nullptr ? a.size : 0);
        return refuse(what, expected, problem);
    }
    out = FORMVARIABLE{a.pointer, a.size};
    ++next_;
    return true;
}

bool FORMARGCURSOR::take_int(int64_t& out, const char* what) {
    if (at_end() || items_[next_].kind != FORMARGKIND::INTEGER) return refuse(what, "an integer", "where");
    out = items_[next_++].integer;
    return true;
}

bool FORMARGCURSOR::take_real(double& out, const char* what) {
    if (at_end() || items_[next_].kind != FORMARGKIND::REAL) return refuse(what, "a real number", "where");
    out = items_[next_++].real;
    return true;
}

// Accepts a text or a pointer to characters, and turns null into an empty string. The result
// points into the cursor's copy or the caller's memory, so it must not outlive either.
bool FORMARGCURSOR::take_text(const char*& out, const char* what) {
    if (at_end()) return refuse(what, "a text", "where");
    const FORMARG& a = items_[next_];
    if (a.kind == FORMARGKIND::TEXT) {
        out = a.text != nullptr ? a.text : "";
    } else if (a.kind == FORMARGKIND::POINTER &&
               (a.pointer == nullptr || std::memchr(a.pointer, 0, a.size) != nullptr)) {
        out = a.pointer != nullptr ? static_cast<const char*>(a.pointer) : "";
    } else {
        return refuse(what, "a text",
                      a.kind == FORMARGKIND::POINTER ? "not ending in a NUL, where" : "where");
    }
    ++next_;
    return true;
}
