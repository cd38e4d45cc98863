/*
 * Defines the shared view state, starting in thou on black.
 */
#include "view/viewstate.h"

VIEWSTATE view_state;
