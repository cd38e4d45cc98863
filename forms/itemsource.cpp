/*
 * Brings the different forms in which a control's items arrive into one plain vector of strings.
 * The functions that read from the form's argument cursor take the array first, then its count,
 * then any stride, and report a misfit through internal_error. The others work on memory the
 * caller hands over directly. bounded_text does the cutting for packed texts, which may lack a
 * NUL, while texts reached through a pointer are read up to their NUL.
 */
#include "forms/itemsource.h"

#include <algorithm>
#include <cstring>

#include "core/ptrarray.h"
#include "core/usermsg.h"
#include "forms/formargs.h"

namespace {

// The text at p, at most limit bytes (a text without its NUL ends at the limit).
std::string bounded_text(const char* p, size_t limit) {
    const void* end = std::memchr(p, 0, limit);
    return std::string(p, end != nullptr ? static_cast<const char*>(end) - p : limit);
}

const char* or_unnamed(const char* what) {
    return what != nullptr ? what : "a list";
}

} // namespace

ITEMTEXTS split_item_list(const char* p) {
    ITEMTEXTS out;
    if (p == nullptr) return out;
    std::string item;
    auto finish = [&] {
        // The limit applies to the text as stored, so a backslash that only escapes does not use
        // up one of the 63 characters.
        if (item.size() > ITEM_TEXT_MAX) item.resize(ITEM_TEXT_MAX);
        if (!item.empty()) out.push_back(item);
        item.clear();
    };
    for (; *p != '\0'; ++p) {
        // A backslash at the very end has nothing to escape and is kept as text. The input a\,b,,c
        // gives two items, "a,b" and "c".
        if (*p == '\\' && p[1] != '\0') {
            item.push_back(*++p);
        } else if (*p == ',') {
            finish();
        } else {
            item.push_back(*p);
        }
    }
    // The last item has no comma after it, so it is closed here.
    finish();
    return out;
}

ITEMTEXTS texts_of_packed_run(const char* texts, size_t size) {
    ITEMTEXTS out;
    size_t at = 0;
    while (texts != nullptr && at < size && texts[at] != '\0') {
        std::string t = bounded_text(texts + at, size - at);
        // Steps over the text and its NUL. For a last text without a NUL this lands past the end,
        // which stops the loop: in the 5 bytes "ab\0cd" the position goes 0, 3, 6.
        at += t.size() + 1;
        out.push_back(std::move(t));
    }
    return out;
}

bool take_text_array(FORMARGCURSOR& args, ITEMCOUNT count_kind, bool packed_when_negative, const char* what,
                     ITEMTEXTS& out) {
    FORMVARIABLE array;
    if (!args.take_array(array, 1, what)) return false;
    int64_t count = 0;
    if (count_kind == ITEMCOUNT::POINTER) {
        FORMVARIABLE counter;
        if (!args.take_array(counter, sizeof(int32_t), what)) return false;
        int32_t n = 0;
        // Copied bytewise, so the caller's counter need not be aligned.
        std::memcpy(&n, counter.pointer, sizeof n);
        count = n;
    } else if (!args.take_int(count, what)) {
        return false;
    }
    // Without packed_when_negative a negative count falls through, becomes 0 below and yields no
    // items and no error. The packed branch replaces out, while the pointer branch appends to it.
    if (count < 0 && packed_when_negative) {
        out = texts_of_packed_run(static_cast<const char*>(array.pointer), array.size);
        return true;
    }
    // Whole pointers only: with 8-byte pointers an array of 20 bytes holds 2.
    const size_t held = array.size / sizeof(const char*);
    size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    if (n > held) {
        internal_error("%s: the array of items holds %zu texts, but its count is %lld.\n", or_unnamed(what),
                       held, static_cast<long long>(count));
        n = held;
    }
    const auto* texts = static_cast<const char* const*>(array.pointer);
    for (size_t i = 0; i < n; ++i)
        out.emplace_back(texts[i] != nullptr ? texts[i] : "");
    return true;
}

bool take_packed_records(FORMARGCURSOR& args, const char* what, ITEMTEXTS& out) {
    FORMVARIABLE array;
    int64_t count = 0, stride = 0;
    if (!args.take_array(array, 1, what) || !args.take_int(count, what) || !args.take_int(stride, what))
        return false;
    if (stride <= 0) {
        internal_error("%s: packed items need a record size above 0, not %lld.\n", or_unnamed(what),
                       static_cast<long long>(stride));
        return false;
    }
    const auto* base = static_cast<const char*>(array.pointer);
    const size_t step = static_cast<size_t>(stride);
    // Rounded up so that a shorter last record counts too. With 70 bytes and a stride of 32 there
    // are 3 records, and the last text is limited to the 6 bytes that remain.
    const size_t held = (array.size + step - 1) / step;
    if (count > 0 && static_cast<size_t>(count) > held) {
        internal_error("%s: the packed items hold %zu records, but their count is %lld.\n", or_unnamed(what),
                       held, static_cast<long long>(count));
        count = static_cast<int64_t>(held);
    }
    for (size_t i = 0; i < held && (count < 0 || i < static_cast<size_t>(count)); ++i) {
        const size_t at = i * step;
        std::string t = bounded_text(base + at, std::min(step, array.size - at));
        // An empty text ends the run only when no count was given; with a count it is an item like
        // the others.
        if (count < 0 && t.empty()) break;
        out.push_back(std::move(t));
    }
    return true;
}

// The result has one entry per element, nulls included, so an index into it is also an index into
// the array.
ITEMTEXTS texts_at_offset(const void* const* array, int32_t count, size_t offset) {
    ITEMTEXTS out;
    for (int32_t i = 0; array != nullptr && i < count; ++i)
        out.emplace_back(array[i] != nullptr ? static_cast<const char*>(array[i]) + offset : "");
    return out;
}

ITEMTEXTS texts_of_list(const PTRARRAY& list, size_t offset) {
    ITEMTEXTS out;
    for (int32_t i = 0; i < list.count(); ++i) {
        const void* item = list.at(i);
        out.emplace_back(item != nullptr ? static_cast<const char*>(item) + offset : "");
    }
    return out;
}

ITEMTEXTS texts_of_packed(const void* records, size_t stride, int32_t count) {
    ITEMTEXTS out;
    const auto* base = static_cast<const char*>(records);
    // No size is known here: with a negative count the caller must close the records with one
    // whose text is empty. A null base or a stride of 0 gives no items.
    for (int32_t i = 0; base != nullptr && stride > 0 && (count < 0 || i < count); ++i) {
        std::string t = bounded_text(base + static_cast<size_t>(i) * stride, stride);
        if (count < 0 && t.empty()) break;
        out.push_back(std::move(t));
    }
    return out;
}
