// Printer device contexts and their documents on QPrinter.
//
// GDI calls open a painter of their own for every operation, and a printer accepts only one
// painter for the whole document (ending it ends the document). So a page is a paint device of
// this layer whose engine hands every operation to the one painter held on the printer from
// StartDoc to EndDoc.
#include <QDir>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "platform/emfwriter.h"
#include "platform/gdiobj.h"
#include "platform/printimpl.h"
#include "platform/winbase.h"
#include "platform/winerror.h"

using namespace printimpl;

namespace {

// Turns the StartDoc, StartPage, EndPage and EndDoc sequence into a print service job or a PDF
// file. A DC built by make_printer_dc holds a PRINTJOB, whose state goes from Idle to Doc to Page
// and decides which calls are accepted. While a page is open the DC offers the job's page device,
// and a painter begun on that device reaches the forwarding engine, which replays its state and
// drawing on the job's painter. PDF output is written to a temporary file that EndDoc renames,
// while a cancelled or failed document goes through abandon, which returns the job to Idle.
class FORWARDENGINE : public QPaintEngine {
public:
    FORWARDENGINE() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // Borrowed from the job, not owned. StartDoc sets it before it begins the painter, and drawing
    // reaches it between begin and end of this engine.
    QPainter* target = nullptr;

    // Returning false makes the QPainter::begin on the page fail, so nothing is drawn without an
    // open document. The save is paired with the restore in end, and the resets give each
    // operation's painter the defaults that a newly begun QPainter assumes, since Qt reports
    // changes from those defaults alone.
    bool begin(QPaintDevice*) override {
        if (!target || !target->isActive()) return false;
        target->save();
        target->resetTransform();
        target->setClipping(false);
        target->setPen(QPen());
        target->setBrush(QBrush());
        target->setOpacity(1.0);
        target->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return true;
    }
    bool end() override {
        // The document may have been ended while a page painter was still open; the saved state
        // went with it, so there is nothing left to restore.
        if (target && target->isActive()) target->restore();
        return true;
    }
    Type type() const override { return QPaintEngine::User; }

    // Qt marks what changed since the last call, and just those parts are copied to the target.
    // The target keeps the rest from earlier calls, so a flag left out here would leave old state
    // in force.
    void updateState(const QPaintEngineState& st) override {
        QPaintEngine::DirtyFlags f = st.state();
        // The transform first: a clip set along with it was set under it.
        if (f & DirtyTransform) target->setTransform(st.transform());
        if (f & DirtyPen) target->setPen(st.pen());
        if (f & DirtyBrush) target->setBrush(st.brush());
        if (f & DirtyBrushOrigin) target->setBrushOrigin(st.brushOrigin());
        if (f & DirtyBackground) target->setBackground(st.backgroundBrush());
        if (f & DirtyBackgroundMode) target->setBackgroundMode(st.backgroundMode());
        if (f & DirtyFont) target->setFont(st.font());
        if (f & DirtyHints) {
            // setRenderHints adds or removes the hints it is given and leaves the others alone.
            // Clearing them all first is what turns off a hint that the page painter no longer
            // has.
            target->setRenderHints(QPainter::RenderHints::fromInt(~0), false);
            target->setRenderHints(st.renderHints(), true);
        }
        if (f & DirtyCompositionMode) target->setCompositionMode(st.compositionMode());
        if (f & DirtyOpacity) target->setOpacity(st.opacity());
        if (f & DirtyClipRegion) {
            if (st.clipOperation() == Qt::NoClip)
                target->setClipping(false);
            else
                target->setClipRegion(st.clipRegion(), st.clipOperation());
        }
        if (f & DirtyClipPath) {
            if (st.clipOperation() == Qt::NoClip)
                target->setClipping(false);
            else
                target->setClipPath(st.clipPath(), st.clipOperation());
        }
        // Comes after the clip itself, because setting a region or path on a QPainter also
        // switches clipping on; a clip that is set but disabled has to be switched off again here.
        if (f & DirtyClipEnabled) target->setClipping(st.isClipEnabled());
    }

    void drawPath(const QPainterPath& path) override { target->drawPath(path); }
    void drawPolygon(const QPointF* pts, int n, PolygonDrawMode mode) override {
        switch (mode) {
        case PolylineMode:
            // A polyline stays open and unfilled, so it must not go through drawPolygon, which
            // would close and fill it.
            target->drawPolyline(pts, n);
            break;
        case ConvexMode:
            target->drawConvexPolygon(pts, n);
            break;
        case WindingMode:
            target->drawPolygon(pts, n, Qt::WindingFill);
            break;
        default:
            // Takes the odd-even mode. The fill rule travels in the mode argument and not in the
            // painter's state, so it has to be passed on with each call.
            target->drawPolygon(pts, n, Qt::OddEvenFill);
        }
    }
    void drawPolygon(const QPoint* pts, int n, PolygonDrawMode mode) override {
        // Converted to floating point so that the overload above chooses the fill rule for both
        // kinds of point.
        QPolygonF f;
        for (int i = 0; i < n; ++i)
            f << QPointF(pts[i]);
        drawPolygon(f.constData(), n, mode);
    }
    void drawRects(const QRectF* r, int n) override { target->drawRects(r, n); }
    void drawRects(const QRect* r, int n) override { target->drawRects(r, n); }
    void drawLines(const QLineF* l, int n) override { target->drawLines(l, n); }
    void drawLines(const QLine* l, int n) override { target->drawLines(l, n); }
    void drawEllipse(const QRectF& r) override { target->drawEllipse(r); }
    void drawEllipse(const QRect& r) override { target->drawEllipse(r); }
    void drawPoints(const QPointF* p, int n) override { target->drawPoints(p, n); }
    void drawPoints(const QPoint* p, int n) override { target->drawPoints(p, n); }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        target->drawPixmap(r, pm, sr);
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pm, const QPointF& p) override {
        target->drawTiledPixmap(r, pm, p);
    }
    void drawImage(const QRectF& r, const QImage& img, const QRectF& sr,
                   Qt::ImageConversionFlags fl) override {
        target->drawImage(r, img, sr, fl);
    }
    void drawTextItem(const QPointF& p, const QTextItem& ti) override { target->drawTextItem(p, ti); }
};

// The printable area of the page in device pixels.
class PAGEDEVICE : public QPaintDevice {
public:
    // Points at the engine inside the same PRINTJOB; set_page fills it in, and until then the
    // device has no engine.
    FORWARDENGINE* engine = nullptr;
    // Pixels of the printable area, without the margins, so (0, 0) is the corner of that area and
    // not of the sheet.
    QSize size;
    QSizeF mm;
    int dpi = 300;
    QPaintEngine* paintEngine() const override { return engine; }

protected:
    // Qt asks here for the size and resolution of a painter's device. The dpi must match the real
    // printer's, because fonts sized in points are turned into pixels with it: 12 points at 600
    // dpi are 100 pixels.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return size.width();
        case PdmHeight:
            return size.height();
        case PdmWidthMM:
            return int(std::lround(mm.width()));
        case PdmHeightMM:
            return int(std::lround(mm.height()));
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

// Counts up from 1, so that a job number cannot be taken for an error result. A StartDoc that
// fails uses up no number.
int next_job_id = 1;

} // namespace

// All that one printer DC knows about its printer and current document. qp is declared before
// painter, so the painter is also destroyed before the printer it draws on.
struct PRINTJOB {
    PRINTERDEF printer;
    DEVMODE mode{};
    // An information context: it answers caps, but job_of refuses it, so no document can be
    // started on it.
    bool ic = false;
    QPageLayout layout;
    int dpi = 300;
    // Idle has no document, Doc has one between pages, and Page is the one state in which the DC
    // gives out a paint device.
    enum State { Idle, Doc, Page } state = Idle;
    ABORTPROC abort = nullptr;
    // Exists from StartDoc until EndDoc or abandon; a new one is made for the next document.
    std::unique_ptr<QPrinter> qp;
    QPainter painter;
    FORWARDENGINE engine;
    PAGEDEVICE page;
    std::string target, temp; // the PDF file and the file it is written to until EndDoc
    // Pages ended so far in this document. StartPage needs it to tell the first page from later
    // ones.
    int pages = 0;

    int caps(int index) const;
    // Copies layout and dpi into the page device. It must run again whenever either changes, or
    // drawing would be scaled for a page other than the one caps reports.
    void set_page() {
        QRect paint = layout.paintRectPixels(dpi);
        page.engine = &engine;
        page.size = paint.size();
        page.mm = layout.paintRect(QPageLayout::Millimeter).size();
        page.dpi = dpi;
    }
    // Drops the document in whatever state it is and leaves the job ready for another StartDoc. An
    // empty temp means that the output goes to the print service. The printer, mode and abort
    // procedure are kept.
    void abandon() {
        if (painter.isActive()) {
            // Ending the painter finishes the file; the print service's job is withdrawn first.
            if (qp && temp.empty()) qp->abort();
            painter.end();
        }
        // Must follow painter.end(), which still writes to this file.
        if (!temp.empty()) std::remove(temp.c_str());
        temp.clear();
        target.clear();
        qp.reset();
        state = Idle;
    }
    ~PRINTJOB() { abandon(); }
};

// Answers from the current layout and dpi, so the values can change once StartDoc has taken over
// what the printer really gave. HORZRES and VERTRES cover the printable area, PHYSICALWIDTH and
// PHYSICALHEIGHT the whole sheet, and the offsets lie between their corners: 5 mm margins at 600
// dpi give offsets of about 118 pixels (5 / 25.4 * 600).
int PRINTJOB::caps(int index) const {
    QRect full = layout.fullRectPixels(dpi);
    QRect paint = layout.paintRectPixels(dpi);
    QRectF paintMM = layout.paintRect(QPageLayout::Millimeter);
    // A plotter counts as one bit whatever its colour flag says; otherwise 24 bits need both a
    // colour printer and a mode that does not ask for monochrome.
    int bits = printer.plotter ? 1 : printer.colour && mode.dmColor != DMCOLOR_MONOCHROME ? 24 : 1;
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return printer.plotter ? DT_PLOTTER : DT_RASPRINTER;
    case HORZSIZE:
        return int(std::lround(paintMM.width()));
    case VERTSIZE:
        return int(std::lround(paintMM.height()));
    case HORZRES:
        return paint.width();
    case VERTRES:
        return paint.height();
    case BITSPIXEL:
        return bits;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
        return -1;
    case NUMCOLORS:
        return bits == 1 ? 2 : -1;
    case NUMMARKERS:
    case NUMFONTS:
    case PDEVICESIZE:
    case SIZEPALETTE:
    case NUMRESERVED:
    case SCALINGFACTORX:
    case SCALINGFACTORY:
    case BLTALIGNMENT:
    case VREFRESH:
        return 0;
    case COLORRES:
        return bits == 1 ? 0 : 24;
    case CURVECAPS:
    case LINECAPS:
    case POLYGONALCAPS:
    case TEXTCAPS:
    case CLIPCAPS:
        return gdiimpl::display_caps(index); // drawn by the same code as on the screen
    case RASTERCAPS:
        // Plain copies only: no raster operations that read the page.
        return RC_BITBLT | RC_BANDING | RC_SCALING | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
               RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY:
        return dpi;
    case ASPECTXY:
        // Pixels along the diagonal of a square inch: 300 dpi gives 424.
        return int(std::lround(dpi * std::sqrt(2.0)));
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi;
    case PHYSICALWIDTH:
        return full.width();
    case PHYSICALHEIGHT:
        return full.height();
    case PHYSICALOFFSETX:
        return paint.x();
    case PHYSICALOFFSETY:
        return paint.y();
    case DESKTOPHORZRES:
        return paint.width();
    case DESKTOPVERTRES:
        return paint.height();
    default:
        return 0;
    }
}

namespace gdiimpl {

// The driver and port names are ignored; the device name alone picks the printer. The caller's
// mode record is optional.
std::unique_ptr<DCOBJ> make_printer_dc(LPCSTR, LPCSTR device, LPCSTR, const void* mode, bool ic) {
    std::optional<PRINTERDEF> p = find_printer(device);
    // find_printer falls back to the default printer for a null or empty name. A DC must name its
    // printer, so that case is refused here.
    if (!p || !device || !*device) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    auto job = std::make_shared<PRINTJOB>();
    job->printer = *p;
    job->ic = ic;
    // Defaults first, then the caller's fields over them. A record that merge_mode rejects leaves
    // the defaults as they are, so the mode is complete either way.
    default_mode(*p, job->mode);
    if (mode) merge_mode(*p, job->mode, *static_cast<const DEVMODE*>(mode));
    job->layout = layout_of(*p, job->mode);
    job->dpi = dpi_of(*p, job->mode);
    job->set_page();
    auto d = std::make_unique<DCOBJ>();
    d->kind = DCOBJ::Device;
    d->job = job;
    PRINTJOB* j = job.get();
    // Gives null unless a page is open, so drawing before StartPage or after EndPage has no
    // device. The lambdas borrow a plain pointer, which stays valid as long as d->job keeps the
    // job.
    d->device = [j]() -> QPaintDevice* { return j->state == PRINTJOB::Page ? &j->page : nullptr; };
    d->caps = [j](int index) { return j->caps(index); };
    return d;
}

} // namespace gdiimpl

namespace {

// The common check of the printing calls below: the handle must be a printer DC and not an
// information context. The job still belongs to the DC, so the pointer must not outlive it.
PRINTJOB* job_of(HDC hdc) {
    DCOBJ* d = gdiimpl::dc(hdc);
    if (!d || !d->job || d->job->ic) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return d->job.get();
}

// A file name from a document name: no folders, no control characters.
QString file_name_of(const char* doc) {
    // Separators are replaced before leading dots are stripped, so "../a:b" becomes ".._a_b" and
    // then "_a_b". A null, blank or all-dots name ends up as "document".
    QString name = QString::fromLocal8Bit(doc ? doc : "").trimmed();
    for (QChar& c : name)
        if (c == '/' || c == '\\' || c == ':' || c.unicode() < 0x20) c = '_';
    while (name.startsWith('.'))
        name.remove(0, 1);
    if (name.isEmpty()) name = "document";
    // Leaves room for the number, the extension and the temporary suffix that are added later.
    return name.left(200);
}

// Numbers from 2 until a name is free: with "report.pdf" and "report (2).pdf" present the result
// is "report (3).pdf".
QString unused_name(const QString& folder, const QString& base) {
    QDir dir(folder);
    QString name = base + ".pdf";
    for (int n = 2; dir.exists(name); ++n)
        name = QString("%1 (%2).pdf").arg(base).arg(n);
    return dir.filePath(name);
}

// The file a document is written to until it is complete, beside its final name (per-user,
// created exclusively, owner-only).
bool make_temp(const std::string& target, std::string& temp) {
    // Keeping the temporary file in the target's folder keeps both on one file system, which
    // rename needs. mkstemp wants the six X at the end and overwrites them, hence the writable,
    // terminated copy.
    std::string pattern = target + ".~XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    int fd = mkstemp(buf.data());
    if (fd < 0) {
        SetLastError(errno == EACCES || errno == EROFS ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
        return false;
    }
    // The name is all that is needed; QPrinter opens the file itself.
    close(fd);
    temp = buf.data();
    return true;
}

// Asks the caller's abort procedure whether to go on; nonzero, or no procedure at all, means yes.
// On true the document is gone and the DC may be too, so the caller must return without touching
// j.
bool abort_asked(HDC hdc, PRINTJOB* j) {
    if (!j->abort || j->abort(hdc, 0)) return false;
    j = job_of(hdc); // the procedure may have deleted the DC
    if (j) j->abandon();
    // Set last, because job_of may have just put an invalid handle error in its place.
    SetLastError(ERROR_PRINT_CANCELLED);
    return true;
}

} // namespace

// Accepted in any state, before StartDoc as well. The procedure stays for later documents on this
// DC until another, or null, replaces it.
int SetAbortProc(HDC hdc, ABORTPROC proc) {
    PRINTJOB* j = job_of(hdc);
    if (!j) return SP_ERROR;
    j->abort = proc;
    return 1;
}

// Opens the document and returns its job number. An output name, or a printer without a print
// service queue, sends it to a PDF file.
int StartDoc(HDC hdc, const DOCINFO* doc) {
    PRINTJOB* j = job_of(hdc);
    if (!j) return SP_ERROR;
    if (!doc || j->state != PRINTJOB::Idle) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    bool toFile = (doc->lpszOutput && *doc->lpszOutput) || j->printer.system.isEmpty();
    if (toFile) {
        QString target = doc->lpszOutput && *doc->lpszOutput
                             ? QString::fromLocal8Bit(doc->lpszOutput)
                             : unused_name(print_folder(), file_name_of(doc->lpszDocName));
        // Made absolute now, so that a change of the current folder before EndDoc cannot move the
        // file.
        j->target = QFileInfo(target).absoluteFilePath().toStdString();
        if (!make_temp(j->target, j->temp)) {
            j->target.clear();
            return SP_ERROR;
        }
    }
    j->qp = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& qp = *j->qp;
    if (!toFile)
        qp.setPrinterName(j->printer.system);
    else {
        qp.setOutputFormat(QPrinter::PdfFormat);
        qp.setOutputFileName(QString::fromStdString(j->temp));
    }
    qp.setResolution(j->dpi);
    // Puts the painter's origin at the corner of the printable area, which is also the origin of
    // the page device.
    qp.setFullPage(false);
    qp.setPageLayout(j->layout);
    qp.setCopyCount(copies_of(j->printer, j->mode));
    qp.setCollateCopies(j->mode.dmCollate == DMCOLLATE_TRUE);
    qp.setColorMode(j->mode.dmColor == DMCOLOR_MONOCHROME ? QPrinter::GrayScale : QPrinter::Color);
    qp.setDuplex(j->mode.dmDuplex == DMDUP_VERTICAL     ? QPrinter::DuplexLongSide
                 : j->mode.dmDuplex == DMDUP_HORIZONTAL ? QPrinter::DuplexShortSide
                                                        : QPrinter::DuplexNone);
    qp.setDocName(QString::fromLocal8Bit(doc->lpszDocName ? doc->lpszDocName : ""));
    // Has to be in place before the first page painter begins, since the engine refuses to begin
    // without an active target.
    j->engine.target = &j->painter;
    if (!j->painter.begin(&qp)) {
        // Read before abandon, which clears temp; the error is set after it, so that the clean-up
        // cannot overwrite it.
        bool file = !j->temp.empty();
        j->abandon();
        SetLastError(file ? ERROR_PATH_NOT_FOUND : ERROR_GEN_FAILURE);
        return SP_ERROR;
    }
    // The page the printer really gave (a print service may round the resolution or margins).
    j->dpi = qp.resolution();
    j->layout = qp.pageLayout();
    j->set_page();
    j->state = PRINTJOB::Doc;
    j->pages = 0;
    return next_job_id++;
}

// Allowed between pages alone: a page left open must be ended first.
int StartPage(HDC hdc) {
    PRINTJOB* j = job_of(hdc);
    if (!j) return SP_ERROR;
    if (j->state != PRINTJOB::Doc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // Beginning the painter already opened the first sheet, so newPage is for later ones: three
    // pages call it twice. If it fails the state stays Doc, and the document can still be ended or
    // aborted.
    if (j->pages > 0 && !j->qp->newPage()) {
        SetLastError(ERROR_GEN_FAILURE);
        return SP_ERROR;
    }
    j->state = PRINTJOB::Page;
    return 1;
}

// Does not feed the sheet; the next StartPage does, so no blank page follows the last one.
int EndPage(HDC hdc) {
    PRINTJOB* j = job_of(hdc);
    if (!j) return SP_ERROR;
    if (j->state != PRINTJOB::Page) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // Changed before the abort procedure runs, so that the DC offers no paint device during that
    // call.
    j->state = PRINTJOB::Doc;
    ++j->pages;
    if (abort_asked(hdc, j)) return SP_APPABORT;
    return 1;
}

// Also accepted with a page still open, which it closes. The abort procedure gets a last say
// before the output is finished.
int EndDoc(HDC hdc) {
    PRINTJOB* j = job_of(hdc);
    if (!j) return SP_ERROR;
    if (j->state == PRINTJOB::Idle) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    if (abort_asked(hdc, j)) return SP_APPABORT;
    j->state = PRINTJOB::Doc;
    // Finishes the output, so it has to come before the rename. Until then the target name never
    // shows a half-written PDF.
    j->painter.end();
    int result = 1;
    if (!j->temp.empty()) {
        // rename replaces an existing file of that name in one step. If it fails the temporary
        // file is deleted and the call reports an error, but the job still returns to Idle.
        if (std::rename(j->temp.c_str(), j->target.c_str()) != 0) {
            std::remove(j->temp.c_str());
            SetLastError(ERROR_ACCESS_DENIED);
            result = SP_ERROR;
        }
        j->temp.clear();
    }
    j->target.clear();
    j->qp.reset();
    j->state = PRINTJOB::Idle;
    return result;
}

// Discards the document without asking the abort procedure. With no document open it is an error.
int AbortDoc(HDC hdc) {
    PRINTJOB* j = job_of(hdc);
    if (!j) return SP_ERROR;
    if (j->state == PRINTJOB::Idle) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    j->abandon();
    return 1;
}
