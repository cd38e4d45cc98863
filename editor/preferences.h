#pragma once
// The user's preferences. So far the start-up settings are the built-in defaults and the stored
// preferences are not read; the preferences block, its forms and the commands 0x91-0x9f come
// with the settings work.
#include <cstdint>

struct STARTUPSETTINGS {
    int32_t tooltip_delay_ms = 1000;
};

// The start-up settings (read before the frame is made).
STARTUPSETTINGS read_startup_settings();
// The stored preferences, unless skip is set (the switches "/r", "/R", "/m", "/M"); 1 when read.
int read_preferences(const char* program_path, int skip);
// Whether the stored preferences were read this run.
int preferences_read();

// The default styles every design has: graphic styles "DEFAULT" (a line, no fill), "SOLID"
// (line and fill) and "MARKER" as the first three, and the text styles "DEFAULT", "PART
// REFERENCE", "PART VALUE", "DIMENSION" and "SCRIPT". Those missing from the design's tables
// are added (a design read from a file keeps the styles it brought).
void init_default_styles();
