#pragma once
// A sorted list of name=value pairs, names in natural order ignoring case. Each item is one
// owned allocation holding the name, a NUL, the value and a NUL.
#include "core/sortedarray.h"

class STREAM;
class STRINGOBJ;

class NAMEVALUELIST : public SORTEDARRAY {
public:
    // With overwrite set, a name that exists gets the new value; otherwise set refuses it.
    explicit NAMEVALUELIST(int32_t grow_step = 100, int overwrite = 1);
    ~NAMEVALUELIST() override;

    void delete_item(void* item) override;

    // The index of the pair, or -1 when the name exists and overwrite is off (the old value
    // stays) or the name is null. A null value is stored as an empty one.
    int32_t set(const char* name, const char* value);
    // The value of the first pair whose name tests equal, or null.
    const char* value(const char* name) const;
    // 1 after removing and deleting the pair, 0 for an index outside 0..count-1.
    int remove_at(int32_t index);

    const char* name_at(int32_t index) const { return static_cast<const char*>(at(index)); }
    const char* value_at(int32_t index) const;
    int overwrite() const { return overwrite_; }

    // The binary form: int32 count, then per pair an int32 length L (both texts and both
    // NULs) and the L bytes. Reading replaces the list; 0 when the data is damaged or ends
    // early (the pairs read before the damage are kept).
    int read(STREAM& stream);
    int write(STREAM& stream) const;

    // Adds the name=value lines of one section of a property text: the lines after a line
    // "*" + the section's name (ignoring case), or with no section those before the first
    // "*" line. Names are read up to "=" (at most 63 characters, or quoted); lines with an
    // empty name, a name beginning ";" or nothing after "=" are passed over. The number of
    // pairs added.
    int load_section(const STRINGOBJ& text, const char* section);

private:
    int overwrite_;
};
