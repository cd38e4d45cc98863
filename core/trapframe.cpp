/*
 * Ties a frame's place in ERRORTRAP's chain to its own lifetime.
 */
#include "core/trapframe.h"

#include "core/errortrap.h"

TRAPFRAME::TRAPFRAME() {
    ERRORTRAP::link_frame(this);
}

TRAPFRAME::~TRAPFRAME() {
    ERRORTRAP::unlink_frame(this);
}
