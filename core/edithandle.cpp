/*
 * Holds the single definition of the colours declared extern.
 */
#include "core/edithandle.h"

int32_t edithandle_end_colour = 0x00FFFFFF;
int32_t edithandle_control_colour = 0x00FFFF00;
