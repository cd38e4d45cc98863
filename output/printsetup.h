#pragma once
// The printer that printing and plotting use, remembered between runs, and what the program
// can learn of it: its page, resolution, colours and copies (PRINTERINFO), and a log of its
// capabilities and mode record for the user to read.
//
// The chosen printer is two blocks of movable memory kept for the whole run: its names block
// (DEVNAMES: driver, device and output port) and its mode block (DEVMODE: the driver's
// settings). They are stored in the settings under "Printers": "Last Printer" holds the names
// block and "<device> (<port>)" each printer's mode block, both in their fixed little-endian
// layouts. A stored block that is not sound (a mode block of another size or another driver's
// version, a names block whose offsets do not point inside it at NUL-ended texts) is left
// alone and the driver's own settings are used.
//
//   HDC dc = printer_dc(0, 1);            // the chosen printer, else the default one
//   PRINTERINFO info;
//   printer_info_read(printer_names_block, printer_mode_block, info);
#include <cstdint>
#include <string>
#include <vector>

#include "platform/winspool.h"

class STREAM;

// Messages: no printer at all (the caller's alert), the set-up was stored (status, the value
// name and the product).
enum : int { MSG_NO_PRINTER = 0xF200, MSG_PRINTER_SAVED = 0xF201 };

// The settings key of the printers and the value of the last one chosen.
constexpr const char* PRINTERS_KEY = "Printers";
constexpr const char* LAST_PRINTER_VALUE = "Last Printer";
// The name the program stores its settings under, which the saved-set-up message shows.
constexpr const char* PRODUCT_KEY = "QUOR";

// The chosen printer's blocks (null until the first need).
extern HGLOBAL printer_names_block;
extern HGLOBAL printer_mode_block;

// What the chosen printer is, in device pixels where not said otherwise.
struct PRINTERINFO {
    static constexpr int NAME_SIZE = 128;
    char device[NAME_SIZE] = "";
    char port[NAME_SIZE] = "";
    int32_t ppi_x = 0, ppi_y = 0;
    int32_t page_width = 0, page_height = 0; // the whole paper
    int32_t offset_x = 0, offset_y = 0;      // the unprintable strip on the left and top
    int32_t margin_right = 0, margin_bottom = 0;
    int32_t to_file = 0;     // the port is a file ("FILE" and anything after, any case)
    int32_t colour_bits = 0; // bits a pixel times planes; 0 for a plotter
    int32_t plotter = 0;
    int32_t max_copies = 0;
    int32_t copies = 1;
    int32_t can_turn = 0; // the printer offers landscape
    int32_t landscape = 0;
};

// ---- Stored blocks ----

// The stored forms of the blocks. A mode block is DEVMODE's 156 bytes (plus its driver's extra
// bytes, none here); a names block its 8-byte header and the three texts.
std::vector<uint8_t> mode_block_bytes(const DEVMODE& mode);
// False for bytes that are not one mode record of this layer's size.
bool mode_block_from_bytes(const uint8_t* data, size_t size, DEVMODE& out);
// The three names of a names block held in bytes; false unless each offset points inside the
// bytes, past the header, at a NUL-ended text.
bool names_from_bytes(const uint8_t* data, size_t size, std::string& driver, std::string& device,
                      std::string& port);
// The names of a names block in memory (as names_from_bytes).
bool names_of_block(HGLOBAL names, std::string& driver, std::string& device, std::string& port);
// A names block in movable memory made from the three names; null when memory is short.
HGLOBAL make_names_block(const std::string& driver, const std::string& device, const std::string& port);
// A copy of the mode block's record; false when the block holds none.
bool mode_of_block(HGLOBAL mode, DEVMODE& out);
// The stored value name of a printer's mode block: "<device> (<port>)".
std::string printer_mode_value_name(const char* device, const char* port);

// ---- The chosen printer ----

// The last printer stored, with its stored mode block when that was made by the same version
// of the same driver (else the driver's own): 1 when both blocks were made, the old ones then
// released.
int printer_setup_load(HGLOBAL* names, HGLOBAL* mode);
// printer_setup_load, else the system's default printer: 1 when there is a printer.
int printer_setup_default(HGLOBAL* names, HGLOBAL* mode);
// Stores the chosen printer's mode block and, with the flag, the names block as the last
// printer; status MSG_PRINTER_SAVED.
void printer_setup_save(int last_printer);
// Loads the set-up when none is chosen yet (stored, else default): 1 when there is a printer.
int printer_setup_ensure();
// Releases the blocks (at the end of the run).
void printer_setup_free();
// A device context (or, with the flag, an information context) on the chosen printer, with its
// mode block when asked; the set-up is loaded first. Null when there is no printer.
HDC printer_dc(int information_context, int with_mode);

// Copies and orientation of a mode block: copies are the block's when set and above 0, else 1;
// landscape when the orientation is set and not portrait.
void printer_mode_get_options(const DEVMODE* mode, PRINTERINFO& info);
// Writes copies and orientation (landscape 2, portrait 1) into the block.
void printer_mode_set_options(DEVMODE* mode, const PRINTERINFO& info);
// The printer's record from a context made with the mode block and from the driver's
// capabilities: 1 when the driver reports pixels per inch both ways (0, with the record only
// partly filled, when not or when there is no such printer).
int printer_info_read(HGLOBAL names, HGLOBAL mode, PRINTERINFO& info);

// ---- The printer information log ----

// The log of the chosen printer (the default one when none is chosen): general information,
// the capabilities and the mode record. 1 when written; title receives the device name.
int log_printer_info(STREAM& stream, std::string& title);
// The mode record's dump ("DEVMODE pointer NULL." without one).
void log_printer_mode(STREAM& stream, const DEVMODE* mode);
// One label column: the prefix and the label padded with '.' to the first width; with a name,
// "(name)" padded with '.' to the second; then ": ".
void log_label(STREAM& stream, const char* prefix, const char* label, int width, const char* name,
               int name_width);
