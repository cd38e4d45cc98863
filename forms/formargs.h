#pragma once
// The caller's arguments of a form: one typed item per argument, in template order (the
// caption's `*` first, then one per bound control and per `*` in a control's parameters).
// An item is a pointer to a variable with the byte size it points to, an integer, a real or a
// text. Each taker asks for the kind it expects; a wrong kind, a variable too small for what
// the control stores, or a list that has run out is an internal error and binds nothing.
//
//   int32_t width = 5;
//   char name[32] = "R1";
//   form_open("ed_ncf", "Title", &width, name);    // a text, 4 bytes, 32 bytes
//   form_open("ed_x", form_buffer(p, size));       // a buffer known only by pointer and size
//
// Pointers to single variables carry sizeof the variable; char arrays carry their size (they
// are buffers to write); other arrays carry their whole size (an index array to fill, an array
// of item texts to read); const char* and string literals are texts. A bare char* does not
// compile: its size is unknown, so it is either a text (pass it as const char*) or a buffer
// (form_buffer). An array of const elements is read-only: it can be read (take_array) but is
// never bound as a variable to store into.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

enum class FORMARGKIND : uint8_t { POINTER, INTEGER, REAL, TEXT };

struct FORMARG {
    FORMARGKIND kind = FORMARGKIND::INTEGER;
    void* pointer = nullptr;
    size_t size = 0;
    int64_t integer = 0;
    double real = 0;
    const char* text = nullptr;
    bool read_only = false;

    FORMARG() = default;
    FORMARG(std::nullptr_t) : kind(FORMARGKIND::POINTER) {}
    template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>) FORMARG(T value)
        : kind(FORMARGKIND::INTEGER), integer(static_cast<int64_t>(value)) {}
    FORMARG(double value) : kind(FORMARGKIND::REAL), real(value) {}
    FORMARG(float value) : kind(FORMARGKIND::REAL), real(value) {}
    FORMARG(const char* value) : kind(FORMARGKIND::TEXT), text(value) {}
    template <size_t N> FORMARG(char (&buffer)[N]) : kind(FORMARGKIND::POINTER), pointer(buffer), size(N) {}
    template <class T, size_t N>
    requires(!std::is_same_v<std::remove_cv_t<T>, char>) FORMARG(T (&array)[N])
        : kind(FORMARGKIND::POINTER), pointer(const_cast<std::remove_cv_t<T>*>(array)), size(sizeof array),
          read_only(std::is_const_v<T>) {}
    // Taken by reference so that an array is not read as a pointer to its first element.
    template <class T>
    requires(!std::is_const_v<T> && !std::is_same_v<T, char> && !std::is_void_v<T> && !std::is_function_v<T>)
        FORMARG(T* const& variable)
        : kind(FORMARGKIND::POINTER), pointer(variable), size(sizeof(T)) {}
};

// A buffer known by its pointer and size.
inline FORMARG form_buffer(void* pointer, size_t size) {
    FORMARG a(nullptr);
    a.pointer = pointer;
    a.size = pointer != nullptr ? size : 0;
    return a;
}
// Data to be read only (item texts, records), known by its pointer and size.
inline FORMARG form_items(const void* pointer, size_t size) {
    FORMARG a = form_buffer(const_cast<void*>(pointer), size);
    a.read_only = true;
    return a;
}

// A run of argument items (not owned).
struct FORMARGLIST {
    const FORMARG* items = nullptr;
    size_t count = 0;
};

// A pointer taken from the arguments with the number of bytes it points to.
struct FORMVARIABLE {
    void* pointer = nullptr;
    size_t size = 0;
};

// The arguments a form holds: its own copy of the caller's items (texts copied too, so a
// callback may read them while the form lives) and the cursor through them. `owner` names the
// form in the messages of the internal-error log.
class FORMARGCURSOR {
public:
    void set(FORMARGLIST list, const char* owner);
    void clear();
    // The items not yet taken (valid until the next set).
    FORMARGLIST remaining() const;
    size_t position() const { return next_; }
    // Steps over n items (for a page that took its share of a tabbed form's list).
    void skip(size_t n);
    bool at_end() const { return next_ >= items_.size(); }

    // The next item as a pointer to at least min_size bytes, for `what` (the taker's name). A
    // read-only item is refused: the taker stores into it.
    bool take_variable(FORMVARIABLE& out, size_t min_size, const char* what);
    // The same for data the taker only reads; read-only items are taken too.
    bool take_array(FORMVARIABLE& out, size_t min_size, const char* what);
    bool take_int(int64_t& out, const char* what);
    bool take_real(double& out, const char* what);
    // A text, or a pointer to bytes holding a NUL; a null pointer is an empty text.
    bool take_text(const char*& out, const char* what);

private:
    // Reports a taker's problem with the current item (or the end of the list) and steps over it.
    bool refuse(const char* what, const char* expected, const char* problem);
    bool take_pointer(FORMVARIABLE& out, size_t min_size, const char* what, bool writable);

    std::vector<FORMARG> items_;
    std::vector<std::string> texts_;
    size_t next_ = 0;
    std::string owner_;
};
