#pragma once
// The "Design Rule Errors" list: the design-rule markers on the board, one row each with the
// marker's name and its required and actual clearance. A marker lists itself when it is
// attached to the design and unlists itself when it is detached or destroyed; clearing the list
// deletes every listed marker from the design.
#include <cstdint>
#include <vector>

class DRCMARKER;

class DRCERRORS {
public:
    DRCERRORS() = default;
    DRCERRORS(const DRCERRORS&) = delete;
    DRCERRORS& operator=(const DRCERRORS&) = delete;
    ~DRCERRORS();

    // Appends a row for the marker (once: a marker listed already keeps its row).
    void add(const char* name, int32_t required, int32_t actual, DRCMARKER* marker);
    // Removes the marker's row; nothing when it has none.
    void remove(DRCMARKER* marker);
    // Every row, last first: its marker is detached from the design (which removes the row).
    void clear();

    int32_t count() const { return static_cast<int32_t>(rows_.size()); }
    DRCMARKER* marker_at(int32_t row) const;
    // The listed marker of that serial number, or null.
    DRCMARKER* find(uint32_t serial) const;

private:
    std::vector<DRCMARKER*> rows_;
};

// The list of the design (the editor's window once it exists).
DRCERRORS& drc_errors();
