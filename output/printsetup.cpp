/*
 * Keeps the chosen printer as two global memory blocks, one with the driver, device and port names
 * and one with the DEVMODE record, and moves them between the settings store, the Windows print
 * API and an information log. Loading reads the last printer's names, asks its driver for a fresh
 * record and prefers a saved one of the same version; if that fails, the system default printer is
 * taken. Device contexts and the log first make sure both blocks exist. Stored bytes are checked
 * before they replace anything. The log is driven by tables of capabilities and mode fields, whose
 * column widths are measured before printing.
 */
#include "output/printsetup.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "core/recordfields.h"
#include "core/registry.h"
#include "core/stream.h"
#include "core/usermsg.h"
#include "output/cformat.h"
#include "platform/commdlg.h"
#include "platform/winbase.h"
#include "platform/wingdi.h"

// The two blocks describe one printer and are loaded, replaced and freed as a pair. Both are null
// until printer_setup_ensure fills them, and whatever handle is held here is owned here: replace
// it through release, or the old block leaks.
HGLOBAL printer_names_block = nullptr;
HGLOBAL printer_mode_block = nullptr;

namespace {

// The stored size of a mode record, which mode_fields must add up to: two 32-byte texts (64),
// eighteen 16-bit fields (36) and fourteen 32-bit fields (56) make 156. A field added to or
// dropped from that walk breaks the sum and makes saved records unreadable.
constexpr size_t MODE_BYTES = 156;
// Four 16-bit words: the offsets of driver, device and port, then the default flag. The texts
// start right behind them, so no valid offset is below 8.
constexpr size_t NAMES_HEADER = 8;
// No names block of a printer comes near this; anything longer is not one.
constexpr int32_t NAMES_MOST = 3 * 1024;

// ---- Field by field ----

class BYTEWRITER {
public:
    // Holds a reference, so the vector must outlive the writer. Bytes are appended behind whatever
    // the vector already contains.
    explicit BYTEWRITER(std::vector<uint8_t>& out) : out_(out) {}
    // Low byte first, whatever the machine's own order: 0x0401 is stored as 01 04. This is the
    // order get_le16 reads back.
    void u16(uint16_t v) {
        out_.push_back(static_cast<uint8_t>(v));
        out_.push_back(static_cast<uint8_t>(v >> 8));
    }
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i)
            out_.push_back(b[i]);
    }

private:
    std::vector<uint8_t>& out_;
};

// The counterpart of BYTEWRITER: a pointer that moves on by the size of each field read. It knows
// no end, so the caller must have checked the length beforehand, as mode_block_from_bytes does.
class BYTEREADER {
public:
    explicit BYTEREADER(const uint8_t* p) : p_(p) {}
    uint16_t u16() {
        const uint16_t v = get_le16(p_);
        p_ += 2;
        return v;
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() {
        const auto v = static_cast<uint32_t>(get_le32(p_));
        p_ += 4;
        return v;
    }
    void bytes(void* out, size_t n) {
        std::memcpy(out, p_, n);
        p_ += n;
    }

private:
    const uint8_t* p_;
};

// The record's fields in their stored order; one walk serves writing and reading.
template <class IO, class MODE> void mode_fields(IO& io, MODE& m) {
    // A fixed 32-byte field, copied whole with whatever follows its terminator, so a record
    // survives a write and a read unchanged. The IO type decides the direction; for writing, MODE
    // is deduced as a const DEVMODE.
    io.bytes(m.dmDeviceName, sizeof m.dmDeviceName);
    io.field16(m.dmSpecVersion);
    io.field16(m.dmDriverVersion);
    io.field16(m.dmSize);
    io.field16(m.dmDriverExtra);
    io.field32(m.dmFields);
    // The position shares its eight bytes with the first four paper fields.
    io.field16(m.dmOrientation);
    io.field16(m.dmPaperSize);
    io.field16(m.dmPaperLength);
    io.field16(m.dmPaperWidth);
    io.field16(m.dmScale);
    io.field16(m.dmCopies);
    io.field16(m.dmDefaultSource);
    io.field16(m.dmPrintQuality);
    io.field16(m.dmColor);
    io.field16(m.dmDuplex);
    io.field16(m.dmYResolution);
    io.field16(m.dmTTOption);
    io.field16(m.dmCollate);
    io.bytes(m.dmFormName, sizeof m.dmFormName);
    io.field16(m.dmLogPixels);
    io.field32(m.dmBitsPerPel);
    io.field32(m.dmPelsWidth);
    io.field32(m.dmPelsHeight);
    // In the Windows record dmNup lies over this field, so storing this one keeps both and dmNup
    // needs no entry of its own.
    io.field32(m.dmDisplayFlags);
    io.field32(m.dmDisplayFrequency);
    io.field32(m.dmICMMethod);
    io.field32(m.dmICMIntent);
    io.field32(m.dmMediaType);
    io.field32(m.dmDitherType);
    io.field32(m.dmReserved1);
    io.field32(m.dmReserved2);
    io.field32(m.dmPanningWidth);
    io.field32(m.dmPanningHeight);
}

// Gives BYTEWRITER the three calls mode_fields uses: field16, field32 and bytes. Signed fields
// pass through the unsigned type of the same width, so a negative print quality keeps its bit
// pattern.
struct MODEWRITER : BYTEWRITER {
    using BYTEWRITER::BYTEWRITER;
    template <class T> void field16(const T& v) { u16(static_cast<uint16_t>(v)); }
    template <class T> void field32(const T& v) { u32(static_cast<uint32_t>(v)); }
    void bytes(const void* p, size_t n) { BYTEWRITER::bytes(p, n); }
};

// The same three calls in the reading direction. The fields come in by reference and are cast back
// to their own type, which restores the sign of the SHORT fields.
struct MODEREADER : BYTEREADER {
    using BYTEREADER::BYTEREADER;
    template <class T> void field16(T& v) { v = static_cast<T>(u16()); }
    template <class T> void field32(T& v) { v = static_cast<T>(u32()); }
    void bytes(void* p, size_t n) { BYTEREADER::bytes(p, n); }
};

// Lays out a names block in one piece. With a driver of 8 letters, a device of 5 and a port of 5,
// the offsets are 8, 17 and 23 and the block is 29 bytes long, each text taking one byte more for
// its terminator.
std::vector<uint8_t> names_bytes(const std::string& driver, const std::string& device,
                                 const std::string& port, uint16_t default_flag) {
    std::vector<uint8_t> out;
    BYTEWRITER w(out);
    const auto driver_at = static_cast<uint16_t>(NAMES_HEADER);
    const auto device_at = static_cast<uint16_t>(driver_at + driver.size() + 1);
    const auto port_at = static_cast<uint16_t>(device_at + device.size() + 1);
    w.u16(driver_at);
    w.u16(device_at);
    w.u16(port_at);
    w.u16(default_flag);
    // The texts must follow in the order their offsets were worked out. Size plus one takes the
    // terminator along, which names_from_bytes insists on finding.
    for (const std::string* s : {&driver, &device, &port})
        w.bytes(s->c_str(), s->size() + 1);
    return out;
}

// Copies the data into a new movable block, the kind of handle the print dialog also exchanges.
// The caller owns the result; null means the allocation failed.
HGLOBAL block_of(const void* data, size_t n) {
    HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n);
    if (b == nullptr) return nullptr;
    std::memcpy(GlobalLock(b), data, n);
    GlobalUnlock(b);
    return b;
}

// Takes a copy so that the block need not stay locked while it is parsed. A null handle gives an
// empty vector. GlobalSize may report more than was asked for at allocation, so the copy can end
// in spare bytes; the names parser goes by offsets and terminators and is not disturbed by them.
std::vector<uint8_t> bytes_of_block(HGLOBAL b) {
    std::vector<uint8_t> out;
    if (b == nullptr) return out;
    const size_t n = GlobalSize(b);
    const auto* p = static_cast<const uint8_t*>(GlobalLock(b));
    if (p != nullptr) out.assign(p, p + n);
    GlobalUnlock(b);
    return out;
}

// The one way a held handle changes. The old block is freed unless it is the replacement itself,
// which would otherwise be held after being freed; a null replacement just empties the holder.
void release(HGLOBAL* held, HGLOBAL replacement) {
    if (*held != nullptr && *held != replacement) GlobalFree(*held);
    *held = replacement;
}

// Decides whether a saved record still suits the installed driver. A change in any of the four
// values, for example after a driver update, makes printer_setup_load drop the saved options and
// keep the driver's own.
bool same_version(const DEVMODE& a, const DEVMODE& b) {
    return a.dmSpecVersion == b.dmSpecVersion && a.dmDriverVersion == b.dmDriverVersion &&
           a.dmSize == b.dmSize && a.dmDriverExtra == b.dmDriverExtra;
}

// A fixed field that is filled to its last byte has no terminator, so the length is limited to n
// instead of being left to strlen.
std::string fixed_text(const BYTE* p, size_t n) {
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), n));
}

// Cuts text that is too long and still terminates it: a 40-letter name in a 32-byte field keeps
// its first 31 letters.
void copy_text(char* out, size_t size, const std::string& s) {
    std::snprintf(out, size, "%s", s.c_str());
}

} // namespace

// ---- Stored blocks ----

std::vector<uint8_t> mode_block_bytes(const DEVMODE& mode) {
    std::vector<uint8_t> out;
    out.reserve(MODE_BYTES);
    MODEWRITER w(out);
    mode_fields(w, mode);
    return out;
}

// The exact size is demanded before reading because the reader does no checking of its own. The
// record is built in a local, so out is untouched when false is returned.
bool mode_block_from_bytes(const uint8_t* data, size_t size, DEVMODE& out) {
    if (data == nullptr || size != MODE_BYTES) return false;
    DEVMODE m{};
    MODEREADER r(data);
    mode_fields(r, m);
    // The record must agree with its own length. One that announces private driver bytes is
    // refused, since the 156 stored bytes hold only the public fields.
    if (m.dmSize != MODE_BYTES || m.dmDriverExtra != 0) return false;
    out = m;
    return true;
}

// Finds the three texts by their offsets, in whatever order they lie in the block. On failure the
// texts before the bad one have already been assigned, so the outputs count only when the result
// is true. The default flag at byte 6 is not looked at.
bool names_from_bytes(const uint8_t* data, size_t size, std::string& driver, std::string& device,
                      std::string& port) {
    if (data == nullptr || size <= NAMES_HEADER) return false;
    std::string* texts[3] = {&driver, &device, &port};
    for (int i = 0; i < 3; ++i) {
        // Entry i is the 16-bit offset at byte 2 * i. It must point behind the header and inside
        // the data, which also keeps size - at above zero for the search below.
        const size_t at = get_le16(data + 2 * i);
        if (at < NAMES_HEADER || at >= size) return false;
        // The terminator must lie within the data. Without this test a damaged block would have
        // its last text run on into foreign memory.
        const void* end = std::memchr(data + at, 0, size - at);
        if (end == nullptr) return false;
        texts[i]->assign(reinterpret_cast<const char*>(data + at),
                         static_cast<const uint8_t*>(end) - (data + at));
    }
    return true;
}

// A null or unlockable block arrives as zero bytes and fails the size test, so callers need no
// null check of their own.
bool names_of_block(HGLOBAL names, std::string& driver, std::string& device, std::string& port) {
    const std::vector<uint8_t> bytes = bytes_of_block(names);
    return names_from_bytes(bytes.data(), bytes.size(), driver, device, port);
}

// The default flag is written as 0, so the block names this printer explicitly and does not claim
// that it is the system default. The caller owns the handle.
HGLOBAL make_names_block(const std::string& driver, const std::string& device, const std::string& port) {
    const std::vector<uint8_t> bytes = names_bytes(driver, device, port, 0);
    return block_of(bytes.data(), bytes.size());
}

// Copies only the public DEVMODE at the start of the block. A block may be longer, as drivers can
// keep private bytes behind the record, but a shorter one is refused and out stays unchanged.
bool mode_of_block(HGLOBAL mode, DEVMODE& out) {
    if (mode == nullptr || GlobalSize(mode) < sizeof(DEVMODE)) return false;
    std::memcpy(&out, GlobalLock(mode), sizeof out);
    GlobalUnlock(mode);
    return true;
}

// Names the settings value that holds one printer's options: device "Laser" on port "LPT1:" gives
// "Laser (LPT1:)". Saving and loading both go through here, so a change of format orphans the
// options already stored. Null counts as empty text.
std::string printer_mode_value_name(const char* device, const char* port) {
    return std::string(device != nullptr ? device : "") + " (" + (port != nullptr ? port : "") + ")";
}

// ---- The chosen printer ----

int printer_setup_load(HGLOBAL* names, HGLOBAL* mode) {
    // Until both new blocks exist nothing of the caller's is touched, so each return of 0 leaves
    // the handles as they were. Sizes from 9 to 3072 bytes pass; the upper limit keeps a damaged
    // value from causing a large allocation.
    const int32_t n = settings_value_size(PRINTERS_KEY, LAST_PRINTER_VALUE);
    if (n <= static_cast<int32_t>(NAMES_HEADER) || n > NAMES_MOST) return 0;
    std::vector<uint8_t> stored(static_cast<size_t>(n));
    // A short read would leave zeros at the end of the buffer that could pass for terminators, so
    // exactly n bytes must arrive.
    if (settings_get_binary(PRINTERS_KEY, LAST_PRINTER_VALUE, stored.data(), n) != n) return 0;
    std::string driver, device, port;
    if (!names_from_bytes(stored.data(), stored.size(), driver, device, port)) return 0;

    // The driver's own record: its size first, then the record, which it must give.
    HANDLE printer = nullptr;
    // Fails when the remembered printer has been removed or cannot be reached;
    // printer_setup_default then turns to the system default.
    if (!OpenPrinter(device.c_str(), &printer, nullptr)) return 0;
    DEVMODE own{};
    // With mode 0 DocumentProperties only reports the bytes it needs. Exactly one plain DEVMODE is
    // accepted, because the second call fills a fixed local record and a driver that wants more
    // room would write past its end.
    const LONG size = DocumentProperties(nullptr, printer, device.c_str(), nullptr, nullptr, 0);
    const bool have_own =
        size == static_cast<LONG>(sizeof(DEVMODE)) &&
        DocumentProperties(nullptr, printer, device.c_str(), &own, nullptr, DM_OUT_BUFFER) == IDOK;
    // Closed before the result is tested, so no later return has a printer handle to clean up.
    ClosePrinter(printer);
    if (!have_own) return 0;

    // The driver's own record is the fallback. A missing, damaged or outdated saved record costs
    // the user's options but does not make the load fail.
    DEVMODE chosen = own;
    const std::string value = printer_mode_value_name(device.c_str(), port.c_str());
    const int32_t m = settings_value_size(PRINTERS_KEY, value.c_str());
    // The size is compared first because the local buffer holds exactly 156 bytes.
    if (m == static_cast<int32_t>(MODE_BYTES)) {
        uint8_t bytes[MODE_BYTES];
        DEVMODE saved{};
        if (settings_get_binary(PRINTERS_KEY, value.c_str(), bytes, m) == m &&
            mode_block_from_bytes(bytes, MODE_BYTES, saved) && same_version(saved, own))
            chosen = saved;
    }
    // Both blocks are built before either is handed over, so the caller cannot end up with the
    // names of one printer and the mode of another.
    HGLOBAL new_names = make_names_block(driver, device, port);
    HGLOBAL new_mode = block_of(&chosen, sizeof chosen);
    // If one of the two allocations failed, the other block belongs to nobody yet and is freed
    // here.
    if (new_names == nullptr || new_mode == nullptr) {
        if (new_names != nullptr) GlobalFree(new_names);
        if (new_mode != nullptr) GlobalFree(new_mode);
        return 0;
    }
    release(names, new_names);
    release(mode, new_mode);
    return 1;
}

int printer_setup_default(HGLOBAL* names, HGLOBAL* mode) {
    // The remembered printer comes first; the system default is asked for only when it cannot be
    // used.
    if (printer_setup_load(names, mode)) return 1;
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    // With this flag PrintDlg shows no dialog and returns the default printer's blocks. It
    // requires both handles to be null on entry, which the zeroed structure provides.
    pd.Flags = PD_RETURNDEFAULT;
    if (!PrintDlg(&pd)) return 0;
    // The dialog's blocks become the caller's property, so they go through release like home-made
    // ones and are not freed here.
    release(names, pd.hDevNames);
    release(mode, pd.hDevMode);
    return 1;
}

// Stores the options of the current printer under its own value name, so each printer keeps its
// own. Only a nonzero last_printer also makes it the one that printer_setup_load picks next time.
// If either block is unreadable nothing is written and no message appears.
void printer_setup_save(int last_printer) {
    std::string driver, device, port;
    DEVMODE mode{};
    if (!names_of_block(printer_names_block, driver, device, port) ||
        !mode_of_block(printer_mode_block, mode))
        return;
    const std::string value = printer_mode_value_name(device.c_str(), port.c_str());
    const std::vector<uint8_t> bytes = mode_block_bytes(mode);
    settings_set_binary(PRINTERS_KEY, value.c_str(), bytes.data(), static_cast<int32_t>(bytes.size()));
    if (last_printer) {
        // Rebuilt from the texts instead of copied from the block, so spare bytes at the block's
        // end are not stored and the default flag is 0.
        const std::vector<uint8_t> names = names_bytes(driver, device, port, 0);
        settings_set_binary(PRINTERS_KEY, LAST_PRINTER_VALUE, names.data(),
                            static_cast<int32_t>(names.size()));
    }
    status_by_id(MSG_PRINTER_SAVED, value.c_str(), PRODUCT_KEY);
}

// A cheap check before any use of the blocks. If just one is missing both are fetched again, and
// the leftover is freed by release on the way. Returns 0 when there is no usable printer at all.
int printer_setup_ensure() {
    if (printer_names_block != nullptr && printer_mode_block != nullptr) return 1;
    return printer_setup_default(&printer_names_block, &printer_mode_block);
}

// Leaves both holders null, so a second call does nothing and a later printer_setup_ensure loads
// the printer afresh.
void printer_setup_free() {
    release(&printer_names_block, nullptr);
    release(&printer_mode_block, nullptr);
}

// Opens a context on the chosen printer, loading it first if need be. The caller deletes the
// result with DeleteDC. An information context answers queries but cannot be drawn on.
HDC printer_dc(int information_context, int with_mode) {
    if (!printer_setup_ensure()) return nullptr;
    std::string driver, device, port;
    if (!names_of_block(printer_names_block, driver, device, port)) return nullptr;
    DEVMODE mode{};
    const bool have_mode = with_mode && mode_of_block(printer_mode_block, mode);
    // A null record makes the driver use its own defaults. That happens when with_mode is zero and
    // also when the mode block cannot be read, which is not treated as a failure.
    const DEVMODE* m = have_mode ? &mode : nullptr;
    return information_context ? CreateIC(driver.c_str(), device.c_str(), port.c_str(), m)
                               : CreateDC(driver.c_str(), device.c_str(), port.c_str(), m);
}

void printer_mode_get_options(const DEVMODE* mode, PRINTERINFO& info) {
    // These values stand when there is no record or when the driver has not assigned the fields.
    info.copies = 1;
    info.landscape = 0;
    if (mode == nullptr) return;
    // A field means something only while its bit in dmFields is set. A count of zero or less is
    // passed over and the 1 from above remains.
    if ((mode->dmFields & DM_COPIES) && mode->dmCopies > 0) info.copies = mode->dmCopies;
    info.landscape = (mode->dmFields & DM_ORIENTATION) && mode->dmOrientation != DMORIENT_PORTRAIT;
}

void printer_mode_set_options(DEVMODE* mode, const PRINTERINFO& info) {
    if (mode == nullptr) return;
    // dmCopies is a signed 16-bit field, so the count is limited before the cast: 0 becomes 1, and
    // 40000 becomes 32767 instead of turning negative.
    mode->dmCopies = static_cast<SHORT>(std::clamp(info.copies, 1, 32767));
    mode->dmOrientation = info.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // Without these bits the new values would count as unassigned, for the driver and for
    // printer_mode_get_options alike.
    mode->dmFields |= DM_COPIES | DM_ORIENTATION;
}

// Works on the blocks passed in, not on the global pair, so a printer can be examined before it is
// adopted. On failure info may already be partly filled; its values count only when the result is
// 1.
int printer_info_read(HGLOBAL names, HGLOBAL mode, PRINTERINFO& info) {
    std::string driver, device, port;
    if (!names_of_block(names, driver, device, port)) return 0;
    copy_text(info.device, sizeof info.device, device);
    copy_text(info.port, sizeof info.port, port);
    // Compares just the first four letters, in either case, so that "FILE:" with its colon is
    // recognised.
    info.to_file = strncasecmp(port.c_str(), "FILE", 4) == 0;
    DEVMODE m{};
    const bool have_mode = mode_of_block(mode, m);
    printer_mode_get_options(have_mode ? &m : nullptr, info);
    // An information context is enough for measurements. The record is passed along so that the
    // page size and margins reflect its paper and orientation.
    HDC dc = CreateIC(driver.c_str(), device.c_str(), port.c_str(), have_mode ? &m : nullptr);
    if (dc == nullptr) return 0;
    info.ppi_x = GetDeviceCaps(dc, LOGPIXELSX);
    info.ppi_y = GetDeviceCaps(dc, LOGPIXELSY);
    info.page_width = GetDeviceCaps(dc, PHYSICALWIDTH);
    info.page_height = GetDeviceCaps(dc, PHYSICALHEIGHT);
    info.offset_x = GetDeviceCaps(dc, PHYSICALOFFSETX);
    info.offset_y = GetDeviceCaps(dc, PHYSICALOFFSETY);
    // Windows gives the left and top offsets directly, but the right and bottom margins are what
    // remains. A page 5100 pixels wide with an offset of 150 and 4800 printable pixels leaves 5100
    // - 150 - 4800 = 150.
    info.margin_right = info.page_width - info.offset_x - GetDeviceCaps(dc, HORZRES);
    info.margin_bottom = info.page_height - info.offset_y - GetDeviceCaps(dc, VERTRES);
    info.plotter = GetDeviceCaps(dc, TECHNOLOGY) == DT_PLOTTER;
    // Depth is bits per pixel times planes, so 8 bits in 3 planes count as 24. A plotter gets 0,
    // which sets it apart from any raster depth.
    info.colour_bits = info.plotter ? 0 : GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    DeleteDC(dc);
    // DeviceCapabilities returns -1 on failure; the lower limit of 1 keeps the maximum usable as a
    // range.
    info.max_copies =
        std::max(1, DeviceCapabilities(device.c_str(), port.c_str(), DC_COPIES, nullptr, nullptr));
    // The answer is the rotation angle used for landscape, normally 90 or 270. Zero means no
    // landscape and -1 a failed query, so only positive values count.
    info.can_turn = DeviceCapabilities(device.c_str(), port.c_str(), DC_ORIENTATION, nullptr, nullptr) > 0;
    // A driver that reports no resolution is a failure, since callers could not convert pixels to
    // lengths without dividing by zero.
    return info.ppi_x > 0 && info.ppi_y > 0;
}

// ---- The printer information log ----

namespace {

const char* const RULE = "==============================================================================";

// Serves two kinds of table: in value tables name_of looks for an exact match, in flag tables
// value is a bit mask tested against the whole capability word.
struct NAMEDVALUE {
    int value;
    const char* name;
};
struct NAMES {
    const NAMEDVALUE* items;
    size_t count;
};
// Takes the length from the array type, so entries can be added to a table without a count to keep
// in step. Only the address is stored, which is why the tables have static lifetime.
template <size_t N> constexpr NAMES names_of(const NAMEDVALUE (&a)[N]) {
    return {a, N};
}

constexpr NAMEDVALUE technology_names[] = {
    {DT_PLOTTER, "Vector plotter"},  {DT_RASDISPLAY, "Raster display"},   {DT_RASPRINTER, "Raster printer"},
    {DT_RASCAMERA, "Raster camera"}, {DT_CHARSTREAM, "Character stream"}, {DT_METAFILE, "Metafile"},
    {DT_DISPFILE, "Display file"},
};
// Bits without an entry, such as 0x0020, are not listed by name; they still show in the
// hexadecimal total that is printed first.
constexpr NAMEDVALUE raster_flags[] = {
    {0x0001, "RC_BITBLT"},       {0x0002, "RC_BANDING"},      {0x0004, "RC_SCALING"},
    {0x0008, "RC_BITMAP64"},     {0x0010, "RC_GDI20_OUTPUT"}, {0x0080, "RC_DI_BITMAP"},
    {0x0100, "RC_PALETTE"},      {0x0200, "RC_DIBTODEV"},     {0x0400, "RC_BIGFONT"},
    {0x0800, "RC_STRETCHBLT"},   {0x1000, "RC_FLOODFILL"},    {0x2000, "RC_STRETCHDIB"},
    {0x4000, "RC_OP_DX_OUTPUT"}, {0x8000, "RC_DEVBITS"},
};
constexpr NAMEDVALUE curve_flags[] = {
    {0x0001, "CC_CIRCLES"},    {0x0002, "CC_PIE"},       {0x0004, "CC_CHORD"},
    {0x0008, "CC_ELLIPSES"},   {0x0010, "CC_WIDE"},      {0x0020, "CC_STYLED"},
    {0x0040, "CC_WIDESTYLED"}, {0x0080, "CC_INTERIORS"}, {0x0100, "CC_ROUNDRECT"},
};
constexpr NAMEDVALUE line_flags[] = {
    {0x0002, "LC_POLYLINE"}, {0x0004, "LC_MARKER"},     {0x0008, "LC_POLYMARKER"}, {0x0010, "LC_WIDE"},
    {0x0020, "LC_STYLED"},   {0x0040, "LC_WIDESTYLED"}, {0x0080, "LC_INTERIORS"},
};
constexpr NAMEDVALUE polygon_flags[] = {
    {0x0001, "PC_POLYGON"},    {0x0002, "PC_RECTANGLE"}, {0x0004, "PC_WINDPOLYGON"},
    {0x0008, "PC_SCANLINE"},   {0x0010, "PC_WIDE"},      {0x0020, "PC_STYLED"},
    {0x0040, "PC_WIDESTYLED"}, {0x0080, "PC_INTERIORS"}, {0x0100, "PC_POLYPOLYGON"},
    {0x0200, "PC_PATHS"},
};
constexpr NAMEDVALUE text_flags[] = {
    {0x0001, "TC_OP_CHARACTER"}, {0x0002, "TC_OP_STROKE"},  {0x0004, "TC_CP_STROKE"},
    {0x0008, "TC_CR_90"},        {0x0010, "TC_CR_ANY"},     {0x0020, "TC_SF_X_YINDEP"},
    {0x0040, "TC_SA_DOUBLE"},    {0x0080, "TC_SA_INTEGER"}, {0x0100, "TC_SA_CONTIN"},
    {0x0200, "TC_EA_DOUBLE"},    {0x0400, "TC_IA_ABLE"},    {0x0800, "TC_UA_ABLE"},
    {0x1000, "TC_SO_ABLE"},      {0x2000, "TC_RA_ABLE"},    {0x4000, "TC_VA_ABLE"},
    {0x8000, "TC_RESERVED"},     {0x10000, "TC_SCROLLBLT"},
};
constexpr NAMEDVALUE shadeblend_flags[] = {
    {0x0001, "SB_CONST_ALPHA"}, {0x0002, "SB_PIXEL_ALPHA"}, {0x0004, "SB_PREMULT_ALPHA"},
    {0x0010, "SB_GRAD_RECT"},   {0x0020, "SB_GRAD_TRI"},
};

// What a capability row shows: a number, yes or no, a version, one of named values, flags, or an
// empty line.
enum class CAPKIND : char { NUMBER = 'I', YESNO = 'B', VERSION = 'V', NAMED = 'E', FLAGS = 'F', EMPTY = '-' };

// One line of the capability log. index is the GetDeviceCaps query, and names is used only by the
// NAMED and FLAGS kinds. EMPTY rows carry null texts, which the width measurement has to skip.
struct CAPROW {
    int index;
    CAPKIND kind;
    NAMES names;
    const char* name;
    const char* description;
};

constexpr NAMES NO_NAMES{nullptr, 0};
const CAPROW capability_rows[] = {
    {DRIVERVERSION, CAPKIND::VERSION, NO_NAMES, "DRIVERVERSION", "Device driver version"},
    {TECHNOLOGY, CAPKIND::NAMED, names_of(technology_names), "TECHNOLOGY", "Device technology"},
    {HORZSIZE, CAPKIND::NUMBER, NO_NAMES, "HORZSIZE", "Width of the printable area (mm)"},
    {VERTSIZE, CAPKIND::NUMBER, NO_NAMES, "VERTSIZE", "Height of the printable area (mm)"},
    {HORZRES, CAPKIND::NUMBER, NO_NAMES, "HORZRES", "Width of the printable area (pixels)"},
    {VERTRES, CAPKIND::NUMBER, NO_NAMES, "VERTRES", "Height of the printable area (pixels)"},
    {LOGPIXELSX, CAPKIND::NUMBER, NO_NAMES, "LOGPIXELSX", "Pixels per logical inch (X)"},
    {LOGPIXELSY, CAPKIND::NUMBER, NO_NAMES, "LOGPIXELSY", "Pixels per logical inch (Y)"},
    {BITSPIXEL, CAPKIND::NUMBER, NO_NAMES, "BITSPIXEL", "Colour bits per pixel"},
    {PLANES, CAPKIND::NUMBER, NO_NAMES, "PLANES", "Colour planes"},
    {NUMMARKERS, CAPKIND::NUMBER, NO_NAMES, "NUMMARKERS", "Device markers"},
    {NUMBRUSHES, CAPKIND::NUMBER, NO_NAMES, "NUMBRUSHES", "Device brushes"},
    {NUMPENS, CAPKIND::NUMBER, NO_NAMES, "NUMPENS", "Device pens"},
    {NUMFONTS, CAPKIND::NUMBER, NO_NAMES, "NUMFONTS", "Device fonts"},
    {SIZEPALETTE, CAPKIND::NUMBER, NO_NAMES, "SIZEPALETTE", "Entries in the system palette"},
    {NUMCOLORS, CAPKIND::NUMBER, NO_NAMES, "NUMCOLORS", "Entries in the colour table"},
    {COLORRES, CAPKIND::NUMBER, NO_NAMES, "COLORRES", "Colour resolution (bits per pixel)"},
    {ASPECTX, CAPKIND::NUMBER, NO_NAMES, "ASPECTX", "Relative width of a pixel"},
    {ASPECTY, CAPKIND::NUMBER, NO_NAMES, "ASPECTY", "Relative height of a pixel"},
    {ASPECTXY, CAPKIND::NUMBER, NO_NAMES, "ASPECTXY", "Relative diagonal of a pixel"},
    {CLIPCAPS, CAPKIND::YESNO, NO_NAMES, "CLIPCAPS", "Can clip to a rectangle"},
    {PHYSICALWIDTH, CAPKIND::NUMBER, NO_NAMES, "PHYSICALWIDTH", "Physical page width (pixels)"},
    {PHYSICALHEIGHT, CAPKIND::NUMBER, NO_NAMES, "PHYSICALHEIGHT", "Physical page height (pixels)"},
    {PHYSICALOFFSETX, CAPKIND::NUMBER, NO_NAMES, "PHYSICALOFFSETX", "Left page margin (pixels)"},
    {PHYSICALOFFSETY, CAPKIND::NUMBER, NO_NAMES, "PHYSICALOFFSETY", "Top page margin (pixeels)"},
    {SCALINGFACTORX, CAPKIND::NUMBER, NO_NAMES, "SCALINGFACTORX", "Scaling factor (X)"},
    {SCALINGFACTORY, CAPKIND::NUMBER, NO_NAMES, "SCALINGFACTORY", "Scaling factor (Y)"},
    {BLTALIGNMENT, CAPKIND::NUMBER, NO_NAMES, "BLTALIGNMENT", "Preferred drawing alignment (pixels)"},
    {0, CAPKIND::EMPTY, NO_NAMES, nullptr, nullptr},
    {RASTERCAPS, CAPKIND::FLAGS, names_of(raster_flags), "RASTERCAPS", "Raster Capabilities"},
    {0, CAPKIND::EMPTY, NO_NAMES, nullptr, nullptr},
    {CURVECAPS, CAPKIND::FLAGS, names_of(curve_flags), "CURVECAPS", "Curve Capabilities"},
    {0, CAPKIND::EMPTY, NO_NAMES, nullptr, nullptr},
    {LINECAPS, CAPKIND::FLAGS, names_of(line_flags), "LINECAPS", "Line Capabilities"},
    {0, CAPKIND::EMPTY, NO_NAMES, nullptr, nullptr},
    {POLYGONALCAPS, CAPKIND::FLAGS, names_of(polygon_flags), "POLYGONALCAPS", "Polygon Capabilities"},
    {0, CAPKIND::EMPTY, NO_NAMES, nullptr, nullptr},
    {TEXTCAPS, CAPKIND::FLAGS, names_of(text_flags), "TEXTCAPS", "Text Capabilities"},
    {0, CAPKIND::EMPTY, NO_NAMES, nullptr, nullptr},
    {SHADEBLENDCAPS, CAPKIND::FLAGS, names_of(shadeblend_flags), "SHADEBLENDCAPS",
     "Shading and Blending Capabilities"},
};
// A deliberate tripwire: adding or removing a row must be matched by changing this number.
static_assert(std::size(capability_rows) == 40);

// Exact comparison, first match wins. Null means the value has no name, and each caller then
// prints the number in its own way.
const char* name_of(NAMES names, int value) {
    for (size_t i = 0; i < names.count; ++i)
        if (names.items[i].value == value) return names.items[i].name;
    return nullptr;
}

// Null entries are skipped because the blank rows of the capability table have no texts. An empty
// list gives 0.
int widest(const char* const* texts, size_t n) {
    size_t w = 0;
    for (size_t i = 0; i < n; ++i)
        if (texts[i] != nullptr) w = std::max(w, std::strlen(texts[i]));
    return static_cast<int>(w);
}

// Runs over the table twice, first to measure the columns and then to print, so that every value
// starts in the same column however the texts change.
void log_capabilities(STREAM& s, HDC dc) {
    std::vector<const char*> labels, names;
    int flag_width = 0;
    for (const CAPROW& r : capability_rows) {
        labels.push_back(r.description);
        names.push_back(r.name);
        // The kind test sits in the loop condition, so only flag rows are measured. One width is
        // shared by all flag tables, which keeps their sublists aligned with each other.
        for (size_t i = 0; r.kind == CAPKIND::FLAGS && i < r.names.count; ++i)
            flag_width = std::max(flag_width, static_cast<int>(std::strlen(r.names.items[i].name)));
    }
    const int label_width = widest(labels.data(), labels.size()) + 2;
    // log_label puts parentheses round the name, so 4 means two for those and two filler dots: the
    // 15 letters of PHYSICALOFFSETX give a column of 19. Labels have no parentheses and get just
    // the 2 dots.
    const int name_width = widest(names.data(), names.size()) + 4;
    for (const CAPROW& r : capability_rows) {
        // Must come before the query: a blank row has index 0, which is also the index of
        // DRIVERVERSION, and its null texts are not meant for the label.
        if (r.kind == CAPKIND::EMPTY) {
            s.puts("\n");
            continue;
        }
        const int v = GetDeviceCaps(dc, r.index);
        log_label(s, nullptr, r.description, label_width, r.name, name_width);
        switch (r.kind) {
        case CAPKIND::NUMBER:
            s.printf("%d\n", v);
            break;
        case CAPKIND::YESNO:
            s.printf("%s\n", v ? "Yes" : "No");
            break;
        case CAPKIND::VERSION:
            // The last two decimal digits are the minor version, so 105 prints as 1.05.
            s.printf("%d.%02d\n", v / 100, v % 100);
            break;
        case CAPKIND::NAMED:
            if (const char* n = name_of(r.names, v))
                s.printf("%s (%d)\n", n, v);
            else
                s.printf("Unknown (0x%08X)\n", static_cast<unsigned>(v));
            break;
        case CAPKIND::FLAGS: {
            s.printf("0x%08X.\n", static_cast<unsigned>(v));
            int shown = 0;
            for (size_t i = 0; i < r.names.count; ++i) {
                // The flags are single bits, so any nonzero result means that the flag is set.
                if ((v & r.names.items[i].value) == 0) continue;
                log_label(s, "   ", r.names.items[i].name, flag_width + 2, nullptr, 0);
                s.printf("0x%08X\n", static_cast<unsigned>(r.names.items[i].value));
                ++shown;
            }
            // Tells a device without any named capability apart from a list that was cut off.
            if (shown == 0) s.puts("   None.\n");
            break;
        }
        case CAPKIND::EMPTY:
            break;
        }
    }
}

// ---- The mode record's dump ----

constexpr NAMEDVALUE orientation_names[] = {{DMORIENT_PORTRAIT, "Portrait"},
                                            {DMORIENT_LANDSCAPE, "Landscape"}};
constexpr NAMEDVALUE paper_names[] = {
    {1, "Letter, 8 1/2 x 11 in"},
    {2, "Letter Small, 8 1/2 x 11 in"},
    {3, "Tabloid, 11 x 17 in"},
    {4, "Ledger, 17 x 11 in"},
    {5, "Legal, 8 1/2 x 14 in"},
    {6, "Statement, 5 1/2 x 8 1/2 in"},
    {7, "Executive, 7 1/4 x 10 1/2 in"},
    {8, "A3, 297 x 420 mm"},
    {9, "A4, 210 x 297 mm"},
    {10, "A4 Small, 210 x 297 mm"},
    {11, "A5, 148 x 210 mm"},
    {12, "B4, 250 x 354 mm"},
    {13, "B5, 182 x 257 mm"},
    {14, "Folio, 8 1/2 x 13 in"},
    {15, "Quarto, 215 x 275 mm"},
    {16, "10 x 14 in"},
    {17, "11 x 17 in"},
    {18, "Note, 8 1/2 x 11 in"},
    {19, "Envelope #9"},
    {20, "Envelope #10"},
    {27, "Envelope DL"},
    {28, "Envelope C5"},
    {34, "Envelope B5"},
    {37, "Envelope Monarch"},
};
constexpr NAMEDVALUE source_names[] = {
    {1, "Upper or only one bin"},
    {2, "Lower bin"},
    {3, "Middle bin"},
    {4, "Manual feed"},
    {5, "Envelope bin"},
    {6, "Envelope manual feed"},
    {7, "Automatic"},
    {8, "Tractor feed"},
    {9, "Small format"},
    {10, "Large format"},
    {11, "Large capacity"},
    {14, "Cassette"},
    {15, "Form source"},
};
// The Windows constants for these are negative. A positive print quality is a resolution instead,
// which mode_field_text prints as dpi.
constexpr NAMEDVALUE quality_names[] = {
    {DMRES_DRAFT, "Draft"}, {DMRES_LOW, "Low"}, {DMRES_MEDIUM, "Medium"}, {DMRES_HIGH, "High"}};
constexpr NAMEDVALUE colour_names[] = {{DMCOLOR_MONOCHROME, "Monochrome"}, {DMCOLOR_COLOR, "Colour"}};
constexpr NAMEDVALUE duplex_names[] = {{DMDUP_SIMPLEX, "Simplex"},
                                       {DMDUP_VERTICAL, "Vertical (long edge)"},
                                       {DMDUP_HORIZONTAL, "Horizontal (short edge)"}};
constexpr NAMEDVALUE truetype_names[] = {{DMTT_BITMAP, "Graphics"},
                                         {DMTT_DOWNLOAD, "Soft fonts"},
                                         {DMTT_SUBDEV, "Device fonts"},
                                         {4, "Outline soft fonts"}};
constexpr NAMEDVALUE collate_names[] = {{DMCOLLATE_FALSE, "No"}, {DMCOLLATE_TRUE, "Yes"}};
constexpr NAMEDVALUE icm_method_names[] = {{1, "None"}, {2, "System"}, {3, "Driver"}, {4, "Device"}};
constexpr NAMEDVALUE icm_intent_names[] = {
    {1, "Saturation"}, {2, "Contrast"}, {3, "Colorimetric"}, {4, "Absolute colorimetric"}};
constexpr NAMEDVALUE media_names[] = {{1, "Standard"}, {2, "Transparency"}, {3, "Glossy"}};
constexpr NAMEDVALUE dither_names[] = {{1, "None"},     {2, "Coarse"},          {3, "Fine"},
                                       {4, "Line art"}, {5, "Error diffusion"}, {10, "Grey scale"}};
constexpr NAMEDVALUE nup_names[] = {{1, "By the system"}, {2, "By the printer"}};

// What a mode field holds: a named value, a number, a text or a point.
enum class MODEKIND : char { NAMED = 'E', NUMBER = 'I', TEXT = 'S', POINT = 'P' };

// One line of the mode dump. bit does double duty: it is tested in dmFields to see whether the
// field is assigned, and it selects the field in mode_value.
struct MODEROW {
    DWORD bit;
    MODEKIND kind;
    NAMES names;
    const char* label;
    const char* name;
};

const MODEROW mode_rows[] = {
    {DM_ORIENTATION, MODEKIND::NAMED, names_of(orientation_names), "Orientation", "dmOrientation"},
    {DM_PAPERSIZE, MODEKIND::NAMED, names_of(paper_names), "Standard paper size", "dmPaperSize"},
    {DM_PAPERLENGTH, MODEKIND::NUMBER, NO_NAMES, "Paper length (tenths of mm)", "dmPaperLength"},
    {DM_PAPERWIDTH, MODEKIND::NUMBER, NO_NAMES, "Paper width  (tenths of mm)", "dmPaperWidth"},
    {DM_SCALE, MODEKIND::NUMBER, NO_NAMES, "Scaling (percent)", "dmScale"},
    {DM_COPIES, MODEKIND::NUMBER, NO_NAMES, "Number of printed copies", "dmCopies"},
    {DM_DEFAULTSOURCE, MODEKIND::NAMED, names_of(source_names), "Paper source", "dmDefaultSource"},
    {DM_PRINTQUALITY, MODEKIND::NAMED, names_of(quality_names), "Printer quality", "dmPrintQuality"},
    {DM_COLOR, MODEKIND::NAMED, names_of(colour_names), "Color/monochrome mode", "dmColor"},
    {DM_DUPLEX, MODEKIND::NAMED, names_of(duplex_names), "Duplex printing mode", "dmDuplex"},
    {DM_YRESOLUTION, MODEKIND::NUMBER, NO_NAMES, "Y resolution (DPI)", "dmYResolution"},
    {DM_TTOPTION, MODEKIND::NAMED, names_of(truetype_names), "TrueType fonts handled as", "dmTTOption"},
    {DM_COLLATE, MODEKIND::NAMED, names_of(collate_names), "Ouput is collated", "dmCollate"},
    {DM_ICMMETHOD, MODEKIND::NAMED, names_of(icm_method_names), "ICMMethod", "dmICMMethod"},
    {DM_ICMINTENT, MODEKIND::NAMED, names_of(icm_intent_names), "ICMIntent", "dmICMIntent"},
    {DM_MEDIATYPE, MODEKIND::NAMED, names_of(media_names), "MediaType", "dmMediaType"},
    {DM_DITHERTYPE, MODEKIND::NAMED, names_of(dither_names), "DitherType", "dmDitherType"},
    {DM_POSITION, MODEKIND::POINT, NO_NAMES, "Position", "dmPosition"},
    {DM_FORMNAME, MODEKIND::TEXT, NO_NAMES, "Form Name", "dmFormName"},
    {DM_LOGPIXELS, MODEKIND::NUMBER, NO_NAMES, "Pixels Per Logical Inch", "dmLogPixels"},
    {DM_BITSPERPEL, MODEKIND::NUMBER, NO_NAMES, "Bits per Pixel", "dmBitsPerPel"},
    {DM_PELSWIDTH, MODEKIND::NUMBER, NO_NAMES, "Pixel Width", "dmPelsWidth"},
    {DM_PELSHEIGHT, MODEKIND::NUMBER, NO_NAMES, "Pixel Heighy", "dmPelsHeight"},
    {DM_DISPLAYFLAGS, MODEKIND::NUMBER, NO_NAMES, "Display Flags", "dmDisplayFlags"},
    {DM_NUP, MODEKIND::NAMED, names_of(nup_names), "Where NUP Is Done", "dmNup"},
    {DM_DISPLAYFREQUENCY, MODEKIND::NUMBER, NO_NAMES, "Display Frequency", "dmDisplayFrequency"},
    {DM_PANNINGWIDTH, MODEKIND::NUMBER, NO_NAMES, "Panning Width", "dmPanningWidth"},
    {DM_PANNINGHEIGHT, MODEKIND::NUMBER, NO_NAMES, "Panning Height", "dmPanningHeight"},
};
// Guards the row count as for the capabilities. A new row also needs a case in mode_value, which
// otherwise answers 0 for it.
static_assert(std::size(mode_rows) == 28);

// The field's value as a number (texts and points answer whether they hold anything).
int64_t mode_value(const DEVMODE& m, DWORD bit) {
    // The result is 64 bits wide so that negative SHORT values and the full range of unsigned
    // DWORD fields both fit without changing.
    switch (bit) {
    case DM_ORIENTATION:
        return m.dmOrientation;
    case DM_PAPERSIZE:
        return m.dmPaperSize;
    case DM_PAPERLENGTH:
        return m.dmPaperLength;
    case DM_PAPERWIDTH:
        return m.dmPaperWidth;
    case DM_SCALE:
        return m.dmScale;
    case DM_COPIES:
        return m.dmCopies;
    case DM_DEFAULTSOURCE:
        return m.dmDefaultSource;
    case DM_PRINTQUALITY:
        return m.dmPrintQuality;
    case DM_COLOR:
        return m.dmColor;
    case DM_DUPLEX:
        return m.dmDuplex;
    case DM_YRESOLUTION:
        return m.dmYResolution;
    case DM_TTOPTION:
        return m.dmTTOption;
    case DM_COLLATE:
        return m.dmCollate;
    case DM_ICMMETHOD:
        return m.dmICMMethod;
    case DM_ICMINTENT:
        return m.dmICMIntent;
    case DM_MEDIATYPE:
        return m.dmMediaType;
    case DM_DITHERTYPE:
        return m.dmDitherType;
    case DM_POSITION:
        // The position lies over the paper fields, so it can be nonzero without being assigned:
        // portrait (1) on paper 9 reads as x = 9 * 65536 + 1 = 589825.
        return m.dmPosition.x != 0 || m.dmPosition.y != 0;
    case DM_FORMNAME:
        return m.dmFormName[0] != 0;
    case DM_LOGPIXELS:
        return m.dmLogPixels;
    case DM_BITSPERPEL:
        return m.dmBitsPerPel;
    case DM_PELSWIDTH:
        return m.dmPelsWidth;
    case DM_PELSHEIGHT:
        return m.dmPelsHeight;
    case DM_DISPLAYFLAGS:
        return m.dmDisplayFlags;
    case DM_NUP:
        // Reads the same storage as dmDisplayFlags; which of the two is meant depends on the bit
        // set in dmFields.
        return m.dmNup;
    case DM_DISPLAYFREQUENCY:
        return m.dmDisplayFrequency;
    case DM_PANNINGWIDTH:
        return m.dmPanningWidth;
    case DM_PANNINGHEIGHT:
        return m.dmPanningHeight;
    default:
        return 0;
    }
}

// Writes the value alone, without a line end, because log_printer_mode uses it both for assigned
// fields and behind the "but field contains" remark and ends the line itself.
void mode_field_text(STREAM& s, const DEVMODE& m, const MODEROW& r) {
    const int64_t v = mode_value(m, r.bit);
    switch (r.kind) {
    case MODEKIND::NAMED:
        // A known name comes first, then the special case of the print quality, where 600 prints
        // as "600 dpi". What is left is a driver's own code, shown as a number.
        if (const char* n = name_of(r.names, static_cast<int>(v)))
            s.printf("%s", n);
        else if (r.bit == DM_PRINTQUALITY && v > 0)
            s.printf("%lld dpi", static_cast<long long>(v));
        else
            s.printf("Assigned but none-standard (%lld).", static_cast<long long>(v));
        break;
    case MODEKIND::NUMBER:
        s.printf("%lld", static_cast<long long>(v));
        break;
    case MODEKIND::TEXT:
        // The text comes from the record itself, since mode_value only tells whether there is one.
        s.printf("'%s'", fixed_text(m.dmFormName, sizeof m.dmFormName).c_str());
        break;
    case MODEKIND::POINT:
        s.printf("(%d,%d)", static_cast<int>(m.dmPosition.x), static_cast<int>(m.dmPosition.y));
        break;
    }
}

} // namespace

// Writes the left part of a log line, filled with dots and ended by a colon. "Colour planes" with
// width 16 and the name PLANES with width 10 give "Colour planes...(PLANES)..: ". Texts wider than
// their column are not cut; they push the value to the right. Null prefix, label or name is left
// out.
void log_label(STREAM& stream, const char* prefix, const char* label, int width, const char* name,
               int name_width) {
    std::string column = std::string(prefix != nullptr ? prefix : "") + (label != nullptr ? label : "");
    // The prefix is added to the width, so an indented line keeps its full label column instead of
    // losing part of it to the indent. A negative width counts as 0.
    const size_t padded =
        (prefix != nullptr ? std::strlen(prefix) : 0) + static_cast<size_t>(std::max(width, 0));
    if (column.size() < padded) column.append(padded - column.size(), '.');
    if (name != nullptr) {
        std::string n = std::string("(") + name + ")";
        if (n.size() < static_cast<size_t>(std::max(name_width, 0)))
            n.append(static_cast<size_t>(name_width) - n.size(), '.');
        column += n;
    }
    column += ": ";
    stream.puts(column.c_str());
}

void log_printer_mode(STREAM& stream, const DEVMODE* mode) {
    if (mode == nullptr) {
        stream.puts("DEVMODE pointer NULL.\n");
        return;
    }
    const DEVMODE& m = *mode;
    // The first six labels are printed by position as labels[0] to labels[5] below, so their order
    // must not change. The table's labels are appended only to be measured, which gives both
    // groups the same column.
    std::vector<const char*> labels = {
        "Specification Version",           "Driver Version",
        "Compiled DEVMODE Structure size", "Base     DEVMODE structure size",
        "Extra    DEVMODE structure size", "Fields assigned in DEVMODE structure"};
    std::vector<const char*> names;
    for (const MODEROW& r : mode_rows) {
        labels.push_back(r.label);
        names.push_back(r.name);
    }
    const int width = widest(labels.data(), labels.size()) + 2;
    const int name_width = widest(names.data(), names.size()) + 4;
    log_label(stream, nullptr, labels[0], width, nullptr, 0);
    // The version is packed with the major part in the high byte: 0x0401 prints as 4.01.
    stream.printf("%d.%02d\n", m.dmSpecVersion >> 8, m.dmSpecVersion & 0xFF);
    log_label(stream, nullptr, labels[1], width, nullptr, 0);
    stream.printf("%d.%02d\n", m.dmDriverVersion >> 8, m.dmDriverVersion & 0xFF);
    log_label(stream, nullptr, labels[2], width, nullptr, 0);
    // The size this program was built with, next to the size the driver states in dmSize. A
    // difference between the two shows that they use different forms of the record.
    stream.printf("%d bytes\n", static_cast<int>(sizeof(DEVMODE)));
    log_label(stream, nullptr, labels[3], width, nullptr, 0);
    stream.printf("%d bytes\n", m.dmSize);
    log_label(stream, nullptr, labels[4], width, nullptr, 0);
    stream.printf("%d bytes\n", m.dmDriverExtra);
    log_label(stream, nullptr, labels[5], width, nullptr, 0);
    stream.printf("0x%08X\n", static_cast<unsigned>(m.dmFields));
    for (const MODEROW& r : mode_rows) {
        log_label(stream, nullptr, r.label, width, r.name, name_width);
        if (m.dmFields & r.bit) {
            mode_field_text(stream, m, r);
        } else {
            stream.puts("Not assigned");
            // Some drivers fill a field without setting its bit. Such a value is shown as a
            // remark, so that it is visible but not mistaken for a valid setting; zero is passed
            // over as empty.
            if (mode_value(m, r.bit) != 0) {
                stream.puts(" but field contains: ");
                mode_field_text(stream, m, r);
            }
        }
        stream.puts("\n");
    }
}

// Writes three sections: general data, device capabilities and the mode record. A return of 0
// comes before any output, so stream and title are then unchanged; title receives the device name
// only at the end.
int log_printer_info(STREAM& stream, std::string& title) {
    if (!printer_setup_ensure()) return 0;
    // An information context with the chosen mode, so the measurements match the paper and
    // orientation the user has set.
    HDC dc = printer_dc(1, 1);
    if (dc == nullptr) return 0;
    std::string driver, device, port;
    // The result needs no test, because printer_dc has just read the same block successfully in
    // order to open the context.
    names_of_block(printer_names_block, driver, device, port);

    status_message("Creating log of general printer information...");
    stream.printf("%s\nGeneral Information\n%s\n\n", RULE, RULE);
    stream.printf("Printer Driver Name.....: \"%s\".\n", driver.c_str());
    stream.printf("Printer Device Name.....: \"%s\".\n", device.c_str());
    stream.printf("Printer Output Name.....: \"%s\".\n", port.c_str());
    const int ppi_x = GetDeviceCaps(dc, LOGPIXELSX), ppi_y = GetDeviceCaps(dc, LOGPIXELSY);
    // The resolutions are divisors for each measure below, so a driver that reports zero gets a
    // notice in place of the page dimensions and the log carries on.
    if (ppi_x > 0 && ppi_y > 0) {
        const auto in_x = [&](int pixels) { return static_cast<double>(pixels) / ppi_x; };
        const auto in_y = [&](int pixels) { return static_cast<double>(pixels) / ppi_y; };
        // Pixels become inches by the resolution of their own axis, as the two can differ: 5100
        // pixels at 600 per inch are 8.50 inches, or 215.90 mm.
        const double pw = in_x(GetDeviceCaps(dc, PHYSICALWIDTH)),
                     ph = in_y(GetDeviceCaps(dc, PHYSICALHEIGHT));
        const double aw = in_x(GetDeviceCaps(dc, HORZRES)), ah = in_y(GetDeviceCaps(dc, VERTRES));
        const double ox = in_x(GetDeviceCaps(dc, PHYSICALOFFSETX)),
                     oy = in_y(GetDeviceCaps(dc, PHYSICALOFFSETY));
        stream.puts(c_format("Physical Page Size......: %.02f\" x %.02f\" (%.02fmm x %.02fmm).\n", pw, ph,
                             pw * 25.4, ph * 25.4)
                        .c_str());
        stream.puts(c_format("Printable Area..........: %.02f\" x %.02f\" (%.02fmm x %.02fmm).\n", aw, ah,
                             aw * 25.4, ah * 25.4)
                        .c_str());
        stream.puts(
            c_format("Printable Area Indent...: %.02f\" (%.02fmm) from left, %.02f\" (%.02fmm) from top.\n",
                     ox, ox * 25.4, oy, oy * 25.4)
                .c_str());
    } else {
        stream.puts("*** Page dimensions cannot be determined as\n"
                    "*** the driver returns zero for logical pixels/inch!\n");
    }

    status_message("Creating log of printer capabilities...");
    stream.printf("\n%s\nDump of Device Capabilities\n%s\n\n", RULE, RULE);
    stream.puts("The following represents the output of calls to the Windows API GetDeviceCaps()\n"
                "function:\n\n");
    log_capabilities(stream, dc);
    // Released after the last query; the mode section reads the stored block and needs no context.
    DeleteDC(dc);

    status_message("Creating log of printer device mode...");
    stream.printf("\n%s\nDump of Device Mode\n%s\n\n", RULE, RULE);
    stream.puts("The following represents a dump of the DEVMODE structure returned by PrintDlg()\n"
                "for the printer. If you have used the Printer Setup option then this structure\n"
                "should reflect any changes made to the printer configuration.\n\n");
    // A missing record is reported in the log and does not fail it, since the first two sections
    // are useful by themselves.
    DEVMODE mode{};
    if (mode_of_block(printer_mode_block, mode))
        log_printer_mode(stream, &mode);
    else
        stream.puts("\n*** No DEVMODE structure was obtained for this printer. ***\n");
    stream.puts("\nA 'Not Assigned' means that this field of the DEVMODE structure was not\n"
                "initialised by the device.\n");
    title = device;
    return 1;
}
