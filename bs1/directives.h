#pragma once
// Compilation directives (#IF, #ELSE, #END IF, #DEFINE, #INCLUDE, #FAIL) and include files.
#include <vector>

namespace bs1 {

class COMPILER;

class DIRECTIVES {
public:
    explicit DIRECTIVES(COMPILER& c) : c_(c) {}

    void start_pass();
    bool active() const { return states_.back(); } // lines are compiled
    int depth() const { return static_cast<int>(states_.size()) - 1; }
    void compile_directive(); // the current token is the line's first
    void include_file();      // the current token is INCLUDE
    void end_of_source();

private:
    void compile_fail();
    COMPILER& c_;
    std::vector<bool> states_{true};
    bool too_deep_ = false;
};

} // namespace bs1
