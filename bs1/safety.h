#pragma once
// The safety analysis: walks every path the module can take through the compiled image and
// reports RETURN without GOSUB, subroutines that run off the end, GOSUBs nested deeper than the
// module allows and use of the variables that hold the GOSUB return information in a subroutine.
#include <cstdint>
#include <vector>

namespace bs1 {

class COMPILER;

class SAFETY {
public:
    enum KIND {
        RETURN = 1,
        END = 2,
        APPENDED_END = 3,
        GOTO = 4,
        BRANCH = 5, // a conditional branch: the target, then the next position
        GOSUB = 6,
        VARIABLE = 7,
        NO_GOSUB = 8,
        FALLS_OFF = 9,
        TOO_DEEP = 10,
        IN_SUBROUTINE = 11,
    };

    explicit SAFETY(COMPILER& c) : c_(c) {}

    void start_pass();
    void statement_start(int position);
    void mark(int position, KIND kind, int value = 0);
    void variable_use(int position, int variable);

    // Walks from the first statement and reports what it found. Returns whether a problem exists.
    bool analyse();

    int kind_at(int position) const;

private:
    void walk_flow(int address, int depth, bool in_subroutine);
    void mark_problem(int address, KIND kind, int value = 0);
    void report_safety();

    COMPILER& c_;
    std::vector<uint16_t> map_;
    std::vector<int> visits_;
    bool problem_ = false;
};

} // namespace bs1
