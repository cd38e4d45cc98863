// Printers: the list the print service gives (or the PDF printer), their mode records, the
// printer handles, DocumentProperties and DeviceCapabilities.
#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/platform_test.h"
#include "platform/printimpl.h"
#include "platform/winbase.h"
#include "platform/winerror.h"

using namespace printimpl;

namespace {

// Keeps the list of printers and turns their properties into mode records, page layouts and memory
// blocks. The list is read from the print service on first use, or set by the test hooks, and
// shared through one STATE; when it is empty a PDF printer stands in. A mode record starts from
// default_mode, takes the caller's checked fields through merge_mode, and is then read by
// layout_of, dpi_of and copies_of. Printer handles carry a name that is looked up again on use.
struct PAPERCODE {
    SHORT code;
    QPageSize::PageSizeId id;
};
// Read in both directions, from Qt size to code and back, and listed by DC_PAPERS in this order. A
// paper missing here can still be used through its length and width.
constexpr PAPERCODE paper_codes[] = {
    {DMPAPER_LETTER, QPageSize::Letter},
    {DMPAPER_TABLOID, QPageSize::Tabloid},
    {DMPAPER_LEDGER, QPageSize::Ledger},
    {DMPAPER_LEGAL, QPageSize::Legal},
    {DMPAPER_EXECUTIVE, QPageSize::Executive},
    {DMPAPER_A3, QPageSize::A3},
    {DMPAPER_A4, QPageSize::A4},
    {DMPAPER_A5, QPageSize::A5},
    {DMPAPER_B4, QPageSize::B4},
    {DMPAPER_B5, QPageSize::B5},
};

// 0 stands for a paper outside the table. For A6 the record then holds code 0 with 1480 by 1050
// tenths of a millimetre, from which layout_of rebuilds the size.
SHORT paper_code(const QPageSize& s) {
    for (const PAPERCODE& c : paper_codes)
        if (c.id == s.id()) return c.code;
    return 0;
}

struct STATE {
    bool testing = false;
    // Tells a list not yet read from one read and found empty, so that a system without printers
    // is not asked again on each call.
    bool loaded = false;
    std::vector<PRINTERDEF> list;
    // Overrides the folder for PDF files; empty means the user's documents folder.
    QString folder;
    // The handles now open. Membership is checked before a handle is cast, so a closed or foreign
    // one is never dereferenced.
    std::set<HANDLE> handles;
};
// Built on first use, so it does not depend on the order in which static objects are set up.
STATE& state() {
    static STATE s;
    return s;
}

// Letter goes with the US system alone; UK imperial and metric locales get A4.
QPageSize local_paper() {
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                        : QPageSize::A4);
}

// Its system name stays empty, and that is what makes StartDoc write a file. The margins stay zero
// and the resolution 600 dpi, the defaults of PRINTERDEF.
PRINTERDEF pdf_printer() {
    PRINTERDEF p;
    p.name = "PDF";
    p.port = "FILE:";
    p.isDefault = true;
    p.paper = local_paper();
    return p;
}

std::vector<PRINTERDEF> system_printers() {
    std::vector<PRINTERDEF> out;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        if (info.isNull() || info.printerName().isEmpty()) continue;
        PRINTERDEF p;
        p.name = info.printerName().toStdString();
        p.port = "CUPS:";
        p.system = info.printerName();
        p.colour = info.supportedColorModes().contains(QPrinter::Color);
        // One-sided printing counts as a mode too, so a printer needs more than one to be able to
        // print on both sides.
        p.duplex = info.supportedDuplexModes().size() > 1;
        p.isDefault = info.isDefault();
        p.paper = info.defaultPageSize().isValid() ? info.defaultPageSize() : local_paper();
        // Takes the highest resolution up to 1200 dpi: 300, 600 and 2400 give 600. With nothing
        // from 72 to 1200 on offer, the default of 600 stays.
        int best = 0;
        for (int r : info.supportedResolutions())
            if (r <= 1200) best = std::max(best, r);
        if (best >= 72) p.dpi = best;
        // The margins are read from a QPrinter set up for this printer, as its page layout holds
        // them.
        QPrinter probe(info, QPrinter::HighResolution);
        QPageLayout l = probe.pageLayout();
        p.margins = l.margins(QPageLayout::Millimeter);
        out.push_back(std::move(p));
    }
    // Some printer has to be the default, or a lookup without a name would find nothing.
    if (!out.empty() && std::none_of(out.begin(), out.end(), [](const PRINTERDEF& p) { return p.isDefault; }))
        out.front().isDefault = true;
    return out;
}

// Cuts at 31 bytes and fills the rest with zeros, so the field is terminated whatever the length
// of the name.
void copy_name(BYTE (&to)[32], const std::string& from) {
    std::memset(to, 0, sizeof to);
    std::memcpy(to, from.data(), std::min(from.size(), sizeof to - 1));
}

// A cut name is recognised by its exact length of 31: a 40-character printer name matches its
// first 31 characters, while "Office" does not match "Office 2". Case counts.
bool same_device(const std::string& name, const char* device) {
    if (name == device) return true;
    // A mode record keeps 31 characters of the name.
    size_t n = std::strlen(device);
    return n == CCHDEVICENAME - 1 && name.size() > n && name.compare(0, n, device) == 0;
}

} // namespace

namespace printimpl {

// Returns a copy that is never empty. The PDF printer is made on the spot and not stored, so an
// empty stored list keeps its meaning.
std::vector<PRINTERDEF> printers() {
    STATE& s = state();
    if (!s.loaded) {
        s.list = system_printers();
        s.loaded = true;
    }
    if (s.list.empty()) return {pdf_printer()};
    return s.list;
}

std::optional<PRINTERDEF> find_printer(LPCSTR device) {
    // Both sources of the list mark a default, so a null or empty name finds a printer; another
    // name that matches none gives nullopt. If several match, the first in the list wins.
    std::vector<PRINTERDEF> all = printers();
    for (const PRINTERDEF& p : all)
        if (device && *device ? same_device(p.name, device) : p.isDefault) return p;
    return std::nullopt;
}

void default_mode(const PRINTERDEF& p, DEVMODE& m) {
    // Callers copy the record out as a whole, so padding and unset fields must be zero too.
    std::memset(&m, 0, sizeof m);
    copy_name(m.dmDeviceName, p.name);
    m.dmSpecVersion = DM_SPECVERSION;
    m.dmDriverVersion = DRIVER_VERSION;
    m.dmSize = sizeof(DEVMODE);
    m.dmDriverExtra = 0;
    m.dmFields = MODE_FIELDS;
    m.dmOrientation = DMORIENT_PORTRAIT;
    m.dmPaperSize = paper_code(p.paper);
    // Lengths are in tenths of a millimetre and describe the upright sheet, also when the
    // orientation is landscape: A4 is 2970 long and 2100 wide.
    QSizeF mm = p.paper.size(QPageSize::Millimeter);
    m.dmPaperLength = SHORT(std::lround(mm.height() * 10));
    m.dmPaperWidth = SHORT(std::lround(mm.width() * 10));
    m.dmScale = 100;
    m.dmCopies = 1;
    m.dmDefaultSource = DMBIN_AUTO;
    m.dmPrintQuality = SHORT(p.dpi);
    m.dmColor = p.colour ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    m.dmDuplex = DMDUP_SIMPLEX;
    m.dmYResolution = SHORT(p.dpi);
    m.dmTTOption = DMTT_DOWNLOAD;
    m.dmCollate = DMCOLLATE_FALSE;
    copy_name(m.dmFormName, p.paper.name().toStdString());
}

bool merge_mode(const PRINTERDEF& p, DEVMODE& m, const DEVMODE& from) {
    // Records of other sizes come from elsewhere (or are damaged): the printer's defaults stand.
    if (from.dmSize != sizeof(DEVMODE)) return false;
    // Works on m in place, so m must already hold the defaults. A field that is not flagged, or
    // whose value fails its check, leaves the one there alone.
    DWORD f = from.dmFields & MODE_FIELDS;
    if ((f & DM_ORIENTATION) &&
        (from.dmOrientation == DMORIENT_PORTRAIT || from.dmOrientation == DMORIENT_LANDSCAPE))
        m.dmOrientation = p.canTurn ? from.dmOrientation : DMORIENT_PORTRAIT;
    // A paper code from the table wins over a length and width in the same record; those count
    // when the code is absent or unknown.
    bool known = false;
    if (f & DM_PAPERSIZE)
        for (const PAPERCODE& c : paper_codes)
            if (c.code == from.dmPaperSize) {
                QPageSize s(c.id);
                QSizeF mm = s.size(QPageSize::Millimeter);
                m.dmPaperSize = c.code;
                // Length and width follow the code, so the record never names one paper and gives
                // the size of another.
                m.dmPaperLength = SHORT(std::lround(mm.height() * 10));
                m.dmPaperWidth = SHORT(std::lround(mm.width() * 10));
                copy_name(m.dmFormName, s.name().toStdString());
                known = true;
            }
    // A size of its own: 1 cm to 2 m each way.
    if (!known && (f & DM_PAPERLENGTH) && (f & DM_PAPERWIDTH) && from.dmPaperLength >= 100 &&
        from.dmPaperWidth >= 100 && from.dmPaperLength <= 20000 && from.dmPaperWidth <= 20000) {
        // Code 0 makes layout_of use the length and width: 1500 by 1000 is a sheet of 15 by 10 cm.
        // The old form name no longer fits and is cleared.
        m.dmPaperSize = 0;
        m.dmPaperLength = from.dmPaperLength;
        m.dmPaperWidth = from.dmPaperWidth;
        std::memset(m.dmFormName, 0, sizeof m.dmFormName);
    }
    if ((f & DM_SCALE) && from.dmScale >= 1 && from.dmScale <= 1000) m.dmScale = from.dmScale;
    // Zero and negative counts are ignored, larger ones are cut: 5000 becomes 999 on a printer
    // with that limit.
    if ((f & DM_COPIES) && from.dmCopies >= 1) m.dmCopies = SHORT(std::min<int>(from.dmCopies, p.maxCopies));
    if (f & DM_DEFAULTSOURCE) m.dmDefaultSource = from.dmDefaultSource;
    // The quality may also be one of the negative DMRES codes, which fail this range and leave the
    // printer's own resolution. Both directions get the same value.
    if ((f & DM_PRINTQUALITY) && from.dmPrintQuality >= 72 && from.dmPrintQuality <= 2400)
        m.dmPrintQuality = m.dmYResolution = from.dmPrintQuality;
    // Colour asked of a monochrome printer is ignored, while monochrome is accepted by both kinds.
    if ((f & DM_COLOR) && (from.dmColor == DMCOLOR_MONOCHROME || (from.dmColor == DMCOLOR_COLOR && p.colour)))
        m.dmColor = from.dmColor;
    // A printer without duplex turns a two-sided request into simplex instead of refusing the
    // record.
    if ((f & DM_DUPLEX) && from.dmDuplex >= DMDUP_SIMPLEX && from.dmDuplex <= DMDUP_HORIZONTAL)
        m.dmDuplex = p.duplex ? from.dmDuplex : DMDUP_SIMPLEX;
    if ((f & DM_TTOPTION) && from.dmTTOption >= DMTT_BITMAP && from.dmTTOption <= DMTT_SUBDEV)
        m.dmTTOption = from.dmTTOption;
    if ((f & DM_COLLATE) && (from.dmCollate == DMCOLLATE_FALSE || from.dmCollate == DMCOLLATE_TRUE))
        m.dmCollate = from.dmCollate;
    return true;
}

// The size is the printer's own paper unless the record has a known code, or code 0 with a length
// and width. An unknown code thus falls back to the printer's paper.
QPageLayout layout_of(const PRINTERDEF& p, const DEVMODE& m) {
    QPageSize size = p.paper;
    for (const PAPERCODE& c : paper_codes)
        if (c.code == m.dmPaperSize) size = QPageSize(c.id);
    if (m.dmPaperSize == 0 && m.dmPaperLength > 0 && m.dmPaperWidth > 0)
        size = QPageSize(QSizeF(m.dmPaperWidth / 10.0, m.dmPaperLength / 10.0), QPageSize::Millimeter);
    bool landscape = m.dmOrientation == DMORIENT_LANDSCAPE;
    // The unprintable margins stay with the paper's edges when it turns: the long edge fed first
    // becomes the left one.
    QMarginsF g = p.margins;
    // Portrait margins of left 3, top 5, right 3 and bottom 12 become left 12, top 3, right 5 and
    // bottom 3.
    if (landscape) g = QMarginsF(g.bottom(), g.left(), g.top(), g.right());
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, g,
                       QPageLayout::Millimeter);
}

// A record that did not come through merge_mode may hold a negative quality code or zero; the
// printer's resolution is used then.
int dpi_of(const PRINTERDEF& p, const DEVMODE& m) {
    return m.dmPrintQuality >= 72 && m.dmPrintQuality <= 2400 ? m.dmPrintQuality : p.dpi;
}

int copies_of(const PRINTERDEF& p, const DEVMODE& m) {
    // The inner max keeps the bounds in order, which std::clamp requires even when maxCopies is 0.
    return std::clamp<int>(m.dmCopies, 1, std::max(1, p.maxCopies));
}

// The strings follow the DEVNAMES header, and the offsets count from the start of the block. With
// an 8-byte header, "winspool", "PDF" and "FILE:" start at 8, 17 and 21. The caller owns the block
// and frees it with GlobalFree.
HGLOBAL names_block(const PRINTERDEF& p) {
    std::string strings = p.driver + '\0' + p.name + '\0' + p.port + '\0';
    HGLOBAL n = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + strings.size());
    if (!n) return nullptr;
    auto* dn = static_cast<DEVNAMES*>(GlobalLock(n));
    dn->wDriverOffset = WORD(sizeof(DEVNAMES));
    dn->wDeviceOffset = WORD(sizeof(DEVNAMES) + p.driver.size() + 1);
    dn->wOutputOffset = WORD(dn->wDeviceOffset + p.name.size() + 1);
    dn->wDefault = p.isDefault ? DN_DEFAULTPRN : 0;
    // Copies by length, since the string has zero bytes inside it that end each name.
    std::memcpy(reinterpret_cast<char*>(dn) + sizeof(DEVNAMES), strings.data(), strings.size());
    GlobalUnlock(n);
    return n;
}

// Holds one whole record without driver data behind it. The caller owns it.
HGLOBAL mode_block(const DEVMODE& m) {
    HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODE));
    if (!b) return nullptr;
    std::memcpy(GlobalLock(b), &m, sizeof m);
    GlobalUnlock(b);
    return b;
}

// The folder set by set_print_folder comes first, then the documents folder, then the home folder.
QString print_folder() {
    STATE& s = state();
    if (!s.folder.isEmpty()) return s.folder;
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::HomeLocation) : docs;
}

} // namespace printimpl

// ---- Printer handles ----
namespace {
// Holds the name and not the definition, so later calls see the printer list as it is then.
struct PRINTERHANDLE {
    std::string name;
};
} // namespace

BOOL OpenPrinter(LPCSTR name, HANDLE* printer, const void*) {
    if (!printer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *printer = nullptr;
    // Unlike find_printer, an empty or null name is an error here and does not mean the default
    // printer.
    std::optional<PRINTERDEF> p = name && *name ? find_printer(name) : std::nullopt;
    if (!p) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    // Stores the full name from the list, even if the caller passed one cut to 31 characters.
    // ClosePrinter frees the handle.
    auto* h = new PRINTERHANDLE{p->name};
    state().handles.insert(h);
    *printer = h;
    return TRUE;
}

BOOL ClosePrinter(HANDLE printer) {
    // Erasing comes first and tells whether the handle was open, so a second close fails instead
    // of deleting twice.
    if (!state().handles.erase(printer)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete static_cast<PRINTERHANDLE*>(printer);
    return TRUE;
}

// Shows no dialog, whatever the mode asks for. A printer handle takes precedence over the device
// name, and with neither the call fails.
LONG DocumentProperties(HWND, HANDLE printer, LPCSTR device, DEVMODE* out, const DEVMODE* in, DWORD mode) {
    std::string name;
    if (printer) {
        if (!state().handles.count(printer)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return -1;
        }
        name = static_cast<PRINTERHANDLE*>(printer)->name;
    } else if (device) {
        name = device;
    }
    std::optional<PRINTERDEF> p = name.empty() ? std::nullopt : find_printer(name.c_str());
    if (!p) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return -1;
    }
    // Mode 0 asks for the size of the buffer that the caller must provide; neither record is
    // touched.
    if (mode == 0) return LONG(sizeof(DEVMODE));
    // Built in a local record and copied out at the end, so in and out may be the same buffer.
    DEVMODE m;
    default_mode(*p, m);
    if ((mode & DM_IN_BUFFER) && in) merge_mode(*p, m, *in);
    if (mode & DM_OUT_BUFFER) {
        if (!out) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        *out = m;
    }
    return 1; // IDOK
}

// A null or empty name is refused, and the port and mode record are ignored. The answers describe
// the printer, not a particular mode.
int DeviceCapabilities(LPCSTR device, LPCSTR, WORD capability, LPSTR output, const DEVMODE*) {
    std::optional<PRINTERDEF> p = device && *device ? find_printer(device) : std::nullopt;
    if (!p) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return -1;
    }
    switch (capability) {
    case DC_FIELDS:
        return int(MODE_FIELDS);
    case DC_SIZE:
        return int(sizeof(DEVMODE));
    case DC_EXTRA:
        return 0;
    case DC_VERSION:
        return DM_SPECVERSION;
    case DC_DRIVER:
        return DRIVER_VERSION;
    case DC_COPIES:
        return p->maxCopies;
    case DC_ORIENTATION:
        // The angle by which a landscape page is turned; 0 says that there is no landscape.
        return p->canTurn ? 90 : 0;
    case DC_DUPLEX:
        return p->duplex ? 1 : 0;
    case DC_COLLATE:
        return 1;
    case DC_COLORDEVICE:
        return p->colour ? 1 : 0;
    case DC_PAPERS: {
        std::vector<WORD> codes;
        for (const PAPERCODE& c : paper_codes)
            codes.push_back(WORD(c.code));
        // Callers ask first with a null output for the count, then pass room for that many WORDs:
        // 10 papers take 20 bytes.
        if (output) std::memcpy(output, codes.data(), codes.size() * sizeof(WORD));
        return int(codes.size());
    }
    default:
        SetLastError(ERROR_NOT_SUPPORTED);
        return -1;
    }
}

// Gives both blocks or neither. The outputs are nulled first, so after a failure there is nothing
// to free; after success the caller owns what it asked for.
bool default_printer_blocks(HGLOBAL* names, HGLOBAL* mode) {
    if (names) *names = nullptr;
    if (mode) *mode = nullptr;
    std::optional<PRINTERDEF> p = find_printer(nullptr);
    if (!p) return false;
    DEVMODE m;
    default_mode(*p, m);
    HGLOBAL n = names_block(*p), b = mode_block(m);
    // One allocation may have worked while the other failed, so whichever exists is released.
    if (!n || !b) {
        if (n) GlobalFree(n);
        if (b) GlobalFree(b);
        return false;
    }
    // Either pointer may be null, and the block nobody asked for is freed here.
    if (names)
        *names = n;
    else
        GlobalFree(n);
    if (mode)
        *mode = b;
    else
        GlobalFree(b);
    return true;
}

// ---- Test hooks ----
namespace platform_test {

// Marking the list as loaded keeps printers() from asking the print service. The system name stays
// empty, so documents on these printers become PDF files. An empty list leaves the PDF printer.
void set_printers(const std::vector<TESTPRINTER>& list) {
    STATE& s = state();
    s.loaded = true;
    s.list.clear();
    for (const TESTPRINTER& t : list) {
        PRINTERDEF p;
        p.name = t.name;
        p.port = t.port;
        p.colour = t.colour;
        p.plotter = t.plotter;
        p.canTurn = t.canTurn;
        p.duplex = false;
        p.isDefault = t.isDefault;
        p.maxCopies = t.maxCopies;
        p.dpi = t.dpi;
        p.paper = QPageSize(t.letter ? QPageSize::Letter : QPageSize::A4);
        p.margins = QMarginsF(t.marginMM, t.marginMM, t.marginMM, t.marginMM);
        s.list.push_back(std::move(p));
    }
    // Same rule as for system printers: without a marked default, the first one becomes it.
    if (!s.list.empty() &&
        std::none_of(s.list.begin(), s.list.end(), [](const PRINTERDEF& p) { return p.isDefault; }))
        s.list.front().isDefault = true;
}

// The next printers() call reads the print service again. A folder set for tests is kept.
void use_system_printers() {
    state().loaded = false;
    state().list.clear();
}

void set_print_folder(const std::string& folder) {
    // An empty string returns to the user's documents folder.
    state().folder = QString::fromStdString(folder);
}

} // namespace platform_test
