#pragma once
// Inside printing: the printers as this layer knows them and their mode records. Included only by
// platform/ sources.
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "platform/winspool.h"

namespace printimpl {

constexpr WORD DRIVER_VERSION = 0x0100;
// The fields every printer's mode record fills.
constexpr DWORD MODE_FIELDS = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE |
                              DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX |
                              DM_YRESOLUTION | DM_TTOPTION | DM_COLLATE | DM_FORMNAME;

struct PRINTERDEF {
    std::string name;
    std::string port;
    std::string driver = "winspool";
    QString system; // the print service's queue; empty for printers that write PDF files
    bool colour = true;
    bool plotter = false;
    bool canTurn = true;
    bool duplex = false;
    bool isDefault = false;
    int maxCopies = 999;
    int dpi = 600;
    QPageSize paper;
    QMarginsF margins; // millimetres, of the portrait page
};

std::vector<PRINTERDEF> printers();
// By device name (or its first 31 characters, as a mode record holds it); the default printer
// for a null or empty name.
std::optional<PRINTERDEF> find_printer(LPCSTR device);

void default_mode(const PRINTERDEF& p, DEVMODE& mode);
// The set fields of a caller's record over the printer's defaults, each checked; a record too
// short or too long to be one is ignored (false).
bool merge_mode(const PRINTERDEF& p, DEVMODE& mode, const DEVMODE& from);
// The page and resolution a mode record asks of the printer.
QPageLayout layout_of(const PRINTERDEF& p, const DEVMODE& mode);
int dpi_of(const PRINTERDEF& p, const DEVMODE& mode);
int copies_of(const PRINTERDEF& p, const DEVMODE& mode);

// A printer's names record and a mode record in movable memory; null when memory is short.
HGLOBAL names_block(const PRINTERDEF& p);
HGLOBAL mode_block(const DEVMODE& mode);

// Where documents without an output file go when no print service takes them.
QString print_folder();

} // namespace printimpl
