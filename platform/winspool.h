#pragma once
// Printing: printers by name, their mode records (DEVMODE) and name records (DEVNAMES), printer
// device contexts and documents, on QPrinter.
//
// The printers are those the system's print service knows (CUPS, through QPrinterInfo). Where
// none is set up there is one printer, "PDF" on the port "FILE:", that writes PDF files. The
// driver name of every printer is "winspool".
//
// A print run, as the print job drives it:
//
//   HDC dc = CreateDC("winspool", "PDF", "FILE:", mode);   // mode: a DEVMODE, or null
//   SetAbortProc(dc, abort_proc);                           // asked at each EndPage and EndDoc
//   DOCINFO di{sizeof di, "Board - demo.pcb", "/tmp/out.pdf"};
//   if (StartDoc(dc, &di) <= 0) ...                         // GetLastError tells why
//   StartPage(dc);  ...GDI drawing in device pixels...  EndPage(dc);
//   EndDoc(dc);                                             // or AbortDoc
//   DeleteDC(dc);
//
// The page's device pixels start at the top left of the printable area, as GetDeviceCaps
// HORZRES/VERTRES measure it; PHYSICALWIDTH/HEIGHT are the whole paper and PHYSICALOFFSETX/Y
// the unprintable margin on the left and top. TECHNOLOGY answers DT_RASPRINTER.
//
// Output: with an output file in DOCINFO the document is written there as PDF (whatever the
// printer); without one a printer of the print service gets it as a job, and the PDF printer
// writes "<document name>.pdf" into the user's documents folder (never over an existing file).
// A PDF file appears under its name only when EndDoc succeeds, replacing any file of that name
// at once; an aborted run leaves the old file as it was.
//
// Drawing happens between StartPage and EndPage only. Raster operations other than plain
// copies are not available on a printer (RASTERCAPS tells what is).
#include "platform/wingdi.h"
#include "platform/winuser.h"

// ---- Mode records ----
constexpr int CCHDEVICENAME = 32, CCHFORMNAME = 32;
constexpr WORD DM_SPECVERSION = 0x0401;

// The mode record in its fixed 156-byte layout (little-endian, natural alignment), as it is
// stored in settings; dmDriverExtra bytes of the driver may follow it (none here).
struct DEVMODE {
    BYTE dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    union {
        struct {
            SHORT dmOrientation;
            SHORT dmPaperSize;
            SHORT dmPaperLength; // tenths of a millimetre
            SHORT dmPaperWidth;
            SHORT dmScale;
            SHORT dmCopies;
            SHORT dmDefaultSource;
            SHORT dmPrintQuality; // dots per inch, or a DMRES_ value
        };
        struct {
            LONG x, y;
        } dmPosition;
    };
    SHORT dmColor;
    SHORT dmDuplex;
    SHORT dmYResolution;
    SHORT dmTTOption;
    SHORT dmCollate;
    BYTE dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    union {
        DWORD dmDisplayFlags;
        DWORD dmNup;
    };
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
static_assert(sizeof(DEVMODE) == 156, "the stored layout of a mode record");

// dmFields: which fields hold a value.
constexpr DWORD DM_ORIENTATION = 0x00000001, DM_PAPERSIZE = 0x00000002, DM_PAPERLENGTH = 0x00000004,
                DM_PAPERWIDTH = 0x00000008, DM_SCALE = 0x00000010, DM_POSITION = 0x00000020,
                DM_NUP = 0x00000040, DM_DISPLAYORIENTATION = 0x00000080, DM_COPIES = 0x00000100,
                DM_DEFAULTSOURCE = 0x00000200, DM_PRINTQUALITY = 0x00000400, DM_COLOR = 0x00000800,
                DM_DUPLEX = 0x00001000, DM_YRESOLUTION = 0x00002000, DM_TTOPTION = 0x00004000,
                DM_COLLATE = 0x00008000, DM_FORMNAME = 0x00010000, DM_LOGPIXELS = 0x00020000,
                DM_BITSPERPEL = 0x00040000, DM_PELSWIDTH = 0x00080000, DM_PELSHEIGHT = 0x00100000,
                DM_DISPLAYFLAGS = 0x00200000, DM_DISPLAYFREQUENCY = 0x00400000, DM_ICMMETHOD = 0x00800000,
                DM_ICMINTENT = 0x01000000, DM_MEDIATYPE = 0x02000000, DM_DITHERTYPE = 0x04000000,
                DM_PANNINGWIDTH = 0x08000000, DM_PANNINGHEIGHT = 0x10000000;
constexpr SHORT DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2;
constexpr SHORT DMPAPER_LETTER = 1, DMPAPER_TABLOID = 3, DMPAPER_LEDGER = 4, DMPAPER_LEGAL = 5,
                DMPAPER_EXECUTIVE = 7, DMPAPER_A3 = 8, DMPAPER_A4 = 9, DMPAPER_A5 = 11, DMPAPER_B4 = 12,
                DMPAPER_B5 = 13;
constexpr SHORT DMBIN_AUTO = 7;
constexpr SHORT DMRES_DRAFT = -1, DMRES_LOW = -2, DMRES_MEDIUM = -3, DMRES_HIGH = -4;
constexpr SHORT DMCOLOR_MONOCHROME = 1, DMCOLOR_COLOR = 2;
constexpr SHORT DMDUP_SIMPLEX = 1, DMDUP_VERTICAL = 2, DMDUP_HORIZONTAL = 3;
constexpr SHORT DMTT_BITMAP = 1, DMTT_DOWNLOAD = 2, DMTT_SUBDEV = 3;
constexpr SHORT DMCOLLATE_FALSE = 0, DMCOLLATE_TRUE = 1;

// ---- Name records ----
// Three offsets, in characters from the record's start, of the driver, device and output port
// names (each NUL-terminated, following the header), and DN_DEFAULTPRN for the default printer.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
static_assert(sizeof(DEVNAMES) == 8);
constexpr WORD DN_DEFAULTPRN = 0x0001;

// ---- Printers ----
// OpenPrinter: FALSE (ERROR_INVALID_PRINTER_NAME) for a name no printer has.
BOOL OpenPrinter(LPCSTR name, HANDLE* printer, const void* defaults);
BOOL ClosePrinter(HANDLE printer);

// DocumentProperties modes. With mode 0 the answer is the size of the printer's mode record;
// otherwise IDOK (1), or a negative value on failure. DM_IN_BUFFER merges the set fields of
// the given record into the printer's defaults; DM_OUT_BUFFER writes the result. There is no
// driver dialogue: DM_IN_PROMPT answers as without it.
constexpr DWORD DM_UPDATE = 1, DM_COPY = 2, DM_PROMPT = 4, DM_MODIFY = 8;
constexpr DWORD DM_OUT_BUFFER = DM_COPY, DM_IN_PROMPT = DM_PROMPT, DM_IN_BUFFER = DM_MODIFY;
LONG DocumentProperties(HWND owner, HANDLE printer, LPCSTR device, DEVMODE* out, const DEVMODE* in,
                        DWORD mode);

// DeviceCapabilities: what a printer can do. DC_COPIES the most copies, DC_ORIENTATION 90
// (landscape turns the page a quarter anticlockwise) or 0, DC_FIELDS the fields of its mode
// record, DC_SIZE and DC_EXTRA its sizes, DC_VERSION the mode record's version, DC_DRIVER the driver
// version, DC_DUPLEX and DC_COLLATE 1 or 0, DC_COLORDEVICE 1 for colour. DC_PAPERS writes
// WORD paper codes into output (when given) and answers their count. -1 for an unknown
// printer or capability.
constexpr WORD DC_FIELDS = 1, DC_PAPERS = 2, DC_PAPERSIZE = 3, DC_BINS = 6, DC_DUPLEX = 7, DC_SIZE = 8,
               DC_EXTRA = 9, DC_VERSION = 10, DC_DRIVER = 11, DC_TRUETYPE = 15, DC_ORIENTATION = 17,
               DC_COPIES = 18, DC_COLLATE = 22, DC_COLORDEVICE = 32;
int DeviceCapabilities(LPCSTR device, LPCSTR port, WORD capability, LPSTR output, const DEVMODE* mode);

// The default printer as a name record and a mode record in movable memory (GlobalAlloc), as
// the print set-up dialogue's return-default mode hands them; false when there is no printer.
bool default_printer_blocks(HGLOBAL* names, HGLOBAL* mode);

// ---- Documents ----
struct DOCINFO {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput; // a file to write the document to, or null
    LPCSTR lpszDatatype;
    DWORD fwType;
};
using ABORTPROC = BOOL (*)(HDC hdc, int code);
constexpr int SP_ERROR = -1, SP_APPABORT = -2, SP_USERABORT = -3, SP_OUTOFDISK = -4, SP_OUTOFMEMORY = -5;

// StartDoc answers the job number (> 0), or SP_ERROR with GetLastError set (ERROR_INVALID_HANDLE
// for a DC that is no printer's, ERROR_INVALID_PARAMETER for a document already started,
// ERROR_PATH_NOT_FOUND when the output file cannot be made, ERROR_GEN_FAILURE when the print
// service refuses the job). StartPage, EndPage, EndDoc and AbortDoc answer
// a positive value on success, SP_ERROR out of order. The abort procedure is called with code 0
// at each EndPage and at EndDoc; when it answers FALSE the document is abandoned and that call
// answers SP_APPABORT.
int SetAbortProc(HDC hdc, ABORTPROC proc);
int StartDoc(HDC hdc, const DOCINFO* doc);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
