#pragma once
// Where the items of a combo or list come from: texts in the control's parameter text, or
// arrays the caller passes among the form's arguments, or the program's own arrays, name lists
// and packed records. Every reader is bounded by the size the argument carries; what it cannot
// read is an internal error, and the items read before it are kept.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FORMARGCURSOR;
class PTRARRAY;

using ITEMTEXTS = std::vector<std::string>;

// The longest item text written in a parameter text.
constexpr size_t ITEM_TEXT_MAX = 63;

// The items written in a parameter text (from p up to its end): separated by commas, a
// backslash taking the next character as it is, each cut to ITEM_TEXT_MAX characters, empty
// ones skipped.
ITEMTEXTS split_item_list(const char* p);

// How the count of an array of item texts is passed.
enum class ITEMCOUNT {
    POINTER, // a pointer to a 32-bit count (source letter D)
    VALUE,   // the count itself (W)
};

// An array of text pointers and its count from the arguments. With packed_when_negative a
// negative count means the array is packed texts instead, each NUL-terminated, ending with an
// empty text. False (and an internal error) when an argument is of the wrong kind; an array
// smaller than its count gives the texts it holds.
bool take_text_array(FORMARGCURSOR& args, ITEMCOUNT count_kind, bool packed_when_negative, const char* what,
                     ITEMTEXTS& out);
// Packed records from the arguments: the array, a count (-1: up to the first empty text) and
// the stride in bytes; the text of record i starts i * stride into the array.
bool take_packed_records(FORMARGCURSOR& args, const char* what, ITEMTEXTS& out);

// The texts at a byte offset inside each element of an array of record pointers (offset 0 and
// an array of text pointers: the texts themselves); null elements give empty texts.
ITEMTEXTS texts_at_offset(const void* const* array, int32_t count, size_t offset);
// The same over the items of a list (a sorted name list).
ITEMTEXTS texts_of_list(const PTRARRAY& list, size_t offset);
// The texts that start each record of packed records: count records of stride bytes (a text
// is cut at the record's end), or with a negative count up to the first empty text.
ITEMTEXTS texts_of_packed(const void* records, size_t stride, int32_t count);
// Texts one after another, each NUL-terminated, up to an empty text or size bytes.
ITEMTEXTS texts_of_packed_run(const char* texts, size_t size);
