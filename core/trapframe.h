#pragma once
// One protected block. Constructing a frame links it in as this thread's innermost; its
// destructor unlinks it, whether the block ends normally or an error unwinds through it.
// Frames are used through trap_run (core/errortrap.h), which pairs a frame with its catch.
class TRAPFRAME {
public:
    TRAPFRAME();
    ~TRAPFRAME();
    TRAPFRAME(const TRAPFRAME&) = delete;
    TRAPFRAME& operator=(const TRAPFRAME&) = delete;

    // The next outer frame, or null.
    TRAPFRAME* outer() const { return next_; }

private:
    friend class ERRORTRAP;
    TRAPFRAME* next_;
};
