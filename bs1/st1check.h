#pragma once
// The check against the outside compiler ST1.EXE: the same source compiled by it, and the two
// 256-byte images compared byte by byte.
namespace bs1 {

class COMPILER;

class ST1CHECK {
public:
    explicit ST1CHECK(COMPILER& c) : c_(c) {}
    bool check_with_st1(); // true when the images match

private:
    COMPILER& c_;
};

} // namespace bs1
