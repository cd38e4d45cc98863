// Fonts and text. Face names the system uses map to installed families so metrics are stable from
// machine to machine: the sans-serif faces ("MS Sans Serif", "Arial" ...) to DejaVu Sans, the
// fixed-pitch ones ("Terminal", "Courier" ... and every OEM font) to DejaVu Sans Mono, the serif ones
// to DejaVu Serif. Glyphs are placed one by one at whole-pixel advances, as GDI places them, so what
// GetTextExtentPoint32 measures is what TextOut covers.
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QRawFont>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/emfwriter.h"
#include "platform/gdi_raster.h"
#include "platform/winobj.h"

using namespace gdiimpl;

namespace {

std::string lower(const char* s) {
    std::string r(s ? s : "");
    for (char& c : r)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Qt's font database needs a running QGuiApplication, so done is set only once have_gui() agrees;
// an earlier call returns and leaves the one attempt for later. The font files are loaded only
// when DejaVu Sans is not listed already.
void ensure_fonts() {
    static bool done = false;
    if (done || !winimpl::have_gui()) return;
    done = true;
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans"))) {
        for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                              "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"})
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/") + f);
    }
}

// Picks a family in a fixed order: the OEM character set wins over the name, then come the three
// name tables, an installed family of that name, the pitch and family bits, and last DejaVu Sans.
// So "Arial" with OEM_CHARSET gives the Mono face, and so does an unknown name with FIXED_PITCH.
QString family_for(const LOGFONT& lf) {
    static const char* sans[] = {"ms sans serif", "ms shell dlg", "ms shell dlg 2", "microsoft sans serif",
                                 "arial",         "helvetica",    "system",         "small fonts",
                                 "tahoma",        "verdana",      "segoe ui",       "vector font"};
    static const char* mono[] = {"terminal", "courier",        "courier new",
                                 "fixedsys", "lucida console", "consolas"};
    static const char* serif[] = {"times new roman", "times", "ms serif", "georgia"};
    std::string f = lower(lf.lfFaceName);
    if (lf.lfCharSet == OEM_CHARSET) return QStringLiteral("DejaVu Sans Mono");
    for (const char* s : sans)
        if (f == s) return QStringLiteral("DejaVu Sans");
    for (const char* s : mono)
        if (f == s) return QStringLiteral("DejaVu Sans Mono");
    for (const char* s : serif)
        if (f == s) return QStringLiteral("DejaVu Serif");
    if (!f.empty() && winimpl::have_gui()) {
        QString want = winimpl::from_ansi(lf.lfFaceName);
        for (const QString& fam : QFontDatabase::families())
            if (fam.compare(want, Qt::CaseInsensitive) == 0) return fam;
    }
    if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN)
        return QStringLiteral("DejaVu Sans Mono");
    if ((lf.lfPitchAndFamily & 0xF0) == FF_ROMAN) return QStringLiteral("DejaVu Serif");
    return QStringLiteral("DejaVu Sans");
}

// Cell height (ascent + descent) of one em of a family.
double cell_ratio(const QString& family, int weight, bool italic) {
    static std::map<std::tuple<QString, int, bool>, double> cache;
    auto key = std::make_tuple(family, weight, italic);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    QFont f(family);
    f.setPixelSize(1000);
    f.setWeight(QFont::Weight(weight));
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    QFontMetricsF fm(f);
    double r = (fm.ascent() + fm.descent()) / 1000.0;
    if (r <= 0.1) r = 1.164;
    return cache[key] = r;
}

struct TEXTFONT {
    QFont font;
    double scaleX = 1, scaleY = 1; // device pixels per logical unit
};

TEXTFONT font_of(const DCOBJ& d, const SURFACE* s) {
    TEXTFONT t;
    // A flipped axis has a negative scale, and sizes need only its magnitude. A null s, as the
    // measuring calls pass, counts as a colour surface, which in qfont_for affects smoothing only.
    t.scaleX = std::fabs(scale_x(d.s));
    t.scaleY = std::fabs(scale_y(d.s));
    LOGFONT lf = d.s.font ? d.s.font->lf : LOGFONT{};
    t.font = qfont_for(lf, t.scaleY, s && s->mono);
    return t;
}

QString text_of(const DCOBJ& d, const char* text, int len) {
    static LOGFONT none{};
    return decode(d.s.font ? d.s.font->lf : none, text, len);
}

// Whole-pixel advances of each character in device pixels.
std::vector<int> advances(const QFont& f, const QString& s) {
    QFontMetricsF fm(f);
    std::vector<int> a;
    a.reserve(size_t(s.size()));
    // Each character is rounded by itself, and painting and measuring add up these same numbers.
    // Two characters of 7.4 pixels take 7 each, 14 in all, where rounding their sum would give 15.
    for (QChar c : s)
        a.push_back(int(std::lround(fm.horizontalAdvance(c))));
    return a;
}

struct LINEMETRICS {
    int ascent, descent, height, external;
};

LINEMETRICS line_metrics(const QFont& f) {
    QFontMetricsF fm(f);
    // Rounding up keeps the full ascent and descent inside the cell. The 0.01 stops a tiny excess
    // from costing a whole pixel: 12.005 gives 12, but 12.3 gives 13.
    int asc = int(std::ceil(fm.ascent() - 0.01)), desc = int(std::ceil(fm.descent() - 0.01));
    return LINEMETRICS{asc, desc, asc + desc, std::max(0, int(std::lround(fm.leading())))};
}

COLORREF text_colour(const DCOBJ&, const SURFACE& s, COLORREF c) {
    return s.mono ? mono_colour(c & 0xFFFFFF) : c & 0xFFFFFF;
}

// Draws one run of characters with the reference point at device `ref`, honouring the DC's text
// alignment, escapement and background mode; answers the run's width in device pixels.
int draw_run(DCOBJ& d, SURFACE* s, QPoint ref, const QString& str, const std::vector<int>& adv,
             const QRect* opaque, const QRect* clipRect, UINT align) {
    TEXTFONT tf = font_of(d, s);
    LINEMETRICS m = line_metrics(tf.font);
    int width = 0;
    for (int a : adv)
        width += a;
    int x0 = 0, y0 = 0; // the run's top left relative to the reference point, before rotation
    // TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit, so the masked value
    // is compared as a whole. Testing single bits would take centred text for right-aligned.
    UINT h = align & (TA_CENTER | TA_RIGHT);
    if (h == TA_CENTER)
        x0 = -width / 2;
    else if (h == TA_RIGHT)
        x0 = -width;
    UINT v = align & TA_BASELINE;
    if (v == TA_BASELINE)
        y0 = -m.ascent;
    else if (v == TA_BOTTOM)
        y0 = -m.height;
    if (!s) return width;
    GDIPAINTER gp(*s, R2_COPYPEN);
    if (!gp.ok()) return width;
    QPainter& p = gp.p();
    // The clip and the opaque rectangle are applied before the painter is moved and turned, so
    // they stay upright and in the same coordinates as ref.
    if (clipRect) p.setClipRect(*clipRect, Qt::IntersectClip);
    if (opaque) p.fillRect(*opaque, qcolor(text_colour(d, *s, d.s.bk)));
    double angle = d.s.font ? d.s.font->lf.lfEscapement / 10.0 : 0.0;
    p.translate(ref);
    // lfEscapement counts tenths of a degree counter-clockwise while QPainter turns clockwise,
    // hence the minus: 900 makes the text run upwards.
    if (angle != 0) p.rotate(-angle);
    if (d.s.bkMode == OPAQUE && !opaque)
        p.fillRect(QRect(x0, y0, width, m.height), qcolor(text_colour(d, *s, d.s.bk)));
    p.setFont(tf.font);
    p.setPen(qcolor(text_colour(d, *s, d.s.text)));
    int x = x0;
    for (int i = 0; i < str.size(); ++i) {
        // Characters are drawn singly at the summed advances; given the whole string, Qt would
        // place them by its own widths.
        p.drawText(QPointF(x, y0 + m.ascent), QString(str[i]));
        x += adv[size_t(i)];
    }
    p.end();
    // The run can point in any direction from ref, but no corner of its box is further away than
    // width plus height. A square of that reach covers it at any angle.
    int reach = width + m.height;
    touched(*s, QRect(ref - QPoint(reach, reach), ref + QPoint(reach, reach)).translated(s->origin));
    return width;
}

// "&x" underlines x; "&&" is one ampersand.
QString strip_prefix(const QString& s, int* underline) {
    // "&File" gives "File" with underline 0, and "A&&B" gives "A&B" with underline -1, meaning
    // none. The first marked character wins, and a single "&" at the very end stays in the text.
    // The index counts in the stripped text.
    QString out;
    if (underline) *underline = -1;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != '&' && underline && *underline < 0) *underline = int(out.size());
        }
        out.append(s[i]);
    }
    return out;
}

QString expand_tabs(const QString& s, const QFont& f, int tabWidth, int start) {
    if (!s.contains('\t')) return s;
    QString out;
    QFontMetricsF fm(f);
    double spaceW = std::max(1.0, fm.horizontalAdvance(QLatin1Char(' ')));
    double x = start;
    for (QChar c : s) {
        if (c == '\t') {
            // A tab becomes at least one space, about enough to reach the next multiple of
            // tabWidth. At x 20, with a tabWidth of 56 and spaces 7 wide, next is 56 and 36 / 7
            // rounds to 5 spaces. x then goes on from the stop itself.
            double next = (std::floor(x / tabWidth) + 1) * tabWidth;
            int n = std::max(1, int(std::lround((next - x) / spaceW)));
            out += QString(n, QLatin1Char(' '));
            x = next;
        } else {
            out += c;
            x += fm.horizontalAdvance(c);
        }
    }
    return out;
}

} // namespace

namespace gdiimpl {

QFont qfont_for(const LOGFONT& lf, double pixelScale, bool mono) {
    ensure_fonts();
    QString family = family_for(lf);
    int weight = lf.lfWeight <= 0 ? 400 : std::clamp(int(lf.lfWeight), 100, 900);
    bool italic = lf.lfItalic != 0;
    double h = double(lf.lfHeight) * pixelScale;
    double em;
    // A negative lfHeight gives the em size, a positive one the cell height, which is divided by
    // the cell ratio. Zero asks for a 16-pixel cell whatever the scale. At scale 1 and a ratio of
    // 1.25, -20 gives an em of 20 pixels and 20 gives 16.
    if (lf.lfHeight < 0)
        em = -h;
    else if (lf.lfHeight > 0)
        em = h / cell_ratio(family, weight, italic);
    else
        em = 16.0 / cell_ratio(family, weight, italic);
    QFont f(family);
    f.setPixelSize(std::max(1, int(std::lround(em))));
    f.setWeight(QFont::Weight(weight));
    f.setItalic(italic);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    // Without kerning a character's width does not depend on its neighbours, which the one-by-one
    // advances rely on.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Smooth edges are in-between shades that a two-colour surface cannot hold, so mono turns
    // smoothing off whatever the font asks for. NoFontMerging keeps Qt from borrowing missing
    // glyphs from other families with other metrics.
    bool smooth = !mono && (lf.lfQuality == ANTIALIASED_QUALITY || lf.lfQuality == CLEARTYPE_QUALITY);
    f.setStyleStrategy(
        QFont::StyleStrategy((smooth ? QFont::PreferAntialias : QFont::NoAntialias) | QFont::NoFontMerging));
    if (lf.lfWidth > 0) {
        // lfWidth is a wanted average width, reached by stretching in per cent of the natural one:
        // a natural 8 pixels and a wanted 6 give 75. The natural width is measured after size,
        // weight and slant are set, since they change it.
        QFontMetricsF fm(f);
        double natural = fm.averageCharWidth();
        if (natural > 0)
            f.setStretch(std::clamp(int(std::lround(100.0 * lf.lfWidth * pixelScale / natural)), 1, 4000));
    }
    return f;
}

QString decode(const LOGFONT& lf, const char* text, int len) {
    return lf.lfCharSet == OEM_CHARSET ? winimpl::from_oem(text, len) : winimpl::from_ansi(text, len);
}

} // namespace gdiimpl

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    DCOBJ* d = dc(hdc);
    if (!d || !tm) return FALSE;
    TEXTFONT tf = font_of(*d, nullptr);
    QFontMetricsF fm(tf.font);
    LINEMETRICS m = line_metrics(tf.font);
    double sy = tf.scaleY > 0 ? tf.scaleY : 1, sx = tf.scaleX > 0 ? tf.scaleX : 1;
    const LOGFONT& lf = d->s.font ? d->s.font->lf : LOGFONT{};
    *tm = TEXTMETRIC{};
    tm->tmAscent = LONG(std::lround(m.ascent / sy));
    tm->tmDescent = LONG(std::lround(m.descent / sy));
    // Summed from the rounded parts, so that ascent plus descent equals the height exactly.
    // Internal leading is what the cell has beyond the em: a cell of 19 with an em of 16 gives 3.
    tm->tmHeight = tm->tmAscent + tm->tmDescent;
    tm->tmInternalLeading = std::max<LONG>(0, tm->tmHeight - LONG(std::lround(tf.font.pixelSize() / sy)));
    tm->tmExternalLeading = LONG(std::lround(m.external / sy));
    tm->tmAveCharWidth = LONG(std::lround(fm.averageCharWidth() / sx));
    tm->tmMaxCharWidth = LONG(std::ceil(fm.maxWidth() / sx));
    tm->tmWeight = lf.lfWeight <= 0 ? FW_NORMAL : lf.lfWeight;
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 32;
    tm->tmLastChar = 255;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    bool fixed = QFontInfo(tf.font).fixedPitch();
    // TMPF_FIXED_PITCH set means variable pitch, as in Win32.
    tm->tmPitchAndFamily = BYTE((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                (fixed                          ? FF_MODERN
                                 : (lf.lfPitchAndFamily & 0xF0) ? (lf.lfPitchAndFamily & 0xF0)
                                                                : FF_SWISS));
    tm->tmCharSet = lf.lfCharSet;
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int len, SIZE* size) {
    DCOBJ* d = dc(hdc);
    if (!d || !size || (len > 0 && !text) || len < 0) return FALSE;
    TEXTFONT tf = font_of(*d, nullptr);
    int w = 0;
    for (int a : advances(tf.font, text_of(*d, text, len)))
        w += a;
    LINEMETRICS m = line_metrics(tf.font);
    // Device widths are summed first and converted once, since converting each would pile up
    // rounding errors. Empty text has a cx of 0 but still one line's height.
    size->cx = LONG(std::lround(w / (tf.scaleX > 0 ? tf.scaleX : 1)));
    size->cy = LONG(std::lround(m.height / (tf.scaleY > 0 ? tf.scaleY : 1)));
    return TRUE;
}

int EnumFontFamiliesEx(HDC hdc, const LOGFONT* filter, FONTENUMPROC proc, LPARAM data, DWORD) {
    if (proc == nullptr || (hdc != nullptr && dc(hdc) == nullptr)) return 0;
    ensure_fonts();
    // A face name may fill its array without a closing zero, hence strnlen. With no filter or an
    // empty name, wanted stays empty and the name test below is skipped.
    const std::string wanted =
        filter != nullptr ? std::string(filter->lfFaceName, strnlen(filter->lfFaceName, LF_FACESIZE)) : "";
    int answer = 1;
    for (const QString& family : QFontDatabase::families()) {
        // Only names the program's 8-bit texts can hold, whole.
        std::string name;
        // Staying below LF_FACESIZE leaves room for the closing zero; the zeroed LOGFONT supplies
        // it, as memcpy copies the characters alone.
        bool fits = family.size() < LF_FACESIZE;
        for (QChar c : family) {
            if (c.unicode() < 0x20 || c.unicode() > 0xFF) fits = false;
            name += char(c.unicode());
        }
        if (!fits || (!wanted.empty() && lower(name.c_str()) != lower(wanted.c_str()))) continue;
        LOGFONT lf{};
        std::memcpy(lf.lfFaceName, name.data(), name.size());
        lf.lfCharSet = ANSI_CHARSET;
        TEXTMETRIC tm{};
        const bool scalable = QFontDatabase::isSmoothlyScalable(family);
        tm.tmPitchAndFamily = BYTE((scalable ? TMPF_VECTOR | TMPF_TRUETYPE : 0) |
                                   (QFontDatabase::isFixedPitch(family) ? 0 : TMPF_FIXED_PITCH));
        lf.lfPitchAndFamily = QFontDatabase::isFixedPitch(family) ? FIXED_PITCH : VARIABLE_PITCH;
        answer = proc(&lf, &tm, scalable ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE, data);
        if (answer == 0) break;
    }
    return answer;
}

int GetTextFace(HDC hdc, int size, LPSTR face) {
    DCOBJ* d = dc(hdc);
    if (!d || !d->s.font) return 0;
    const char* f = d->s.font->lf.lfFaceName;
    int n = int(strnlen(f, LF_FACESIZE));
    // Without a buffer the answer is the size needed, closing zero included; otherwise it is the
    // number of characters copied, without it. "Arial" needs 6, while a buffer of 4 receives "Ari"
    // and the answer is 3.
    if (!face) return n + 1;
    if (size <= 0) return 0;
    int k = std::min(n, size - 1);
    std::memcpy(face, f, size_t(k));
    face[k] = 0;
    return k;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCSTR text, UINT len, const INT* dx) {
    DCOBJ* d = dc(hdc);
    if (!d || (len && !text)) return FALSE;
    QString str = text_of(*d, text, int(len));
    // With TA_UPDATECP the text starts at the DC's current position and x and y are ignored. After
    // drawing, that position moves on by the run's width in logical units.
    bool updateCp = d->s.align & TA_UPDATECP;
    int lx = updateCp ? d->s.cur.x() : x, ly = updateCp ? d->s.cur.y() : y;
    QPoint ref = lp_to_dp(d->s, lx, ly);
    SURFACE s;
    bool have = surface(*d, s);
    TEXTFONT tf = font_of(*d, have ? &s : nullptr);
    std::vector<int> adv;
    if (dx) {
        // dx holds logical advances, scaled to device pixels here. The loop ends at the shorter of
        // the two lengths and characters left over get 0, because draw_run reads one advance for
        // each character of str.
        for (UINT i = 0; i < len && int(i) < str.size(); ++i)
            adv.push_back(int(std::lround(dx[i] * tf.scaleX)));
        adv.resize(size_t(str.size()), 0);
    } else {
        adv = advances(tf.font, str);
    }
    QRect devRect;
    if (rc) {
        QPoint a = lp_to_dp(d->s, rc->left, rc->top), b = lp_to_dp(d->s, rc->right, rc->bottom);
        devRect = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                        QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
    }
    int width = 0;
    for (int a : adv)
        width += a;
    if (d->emf) {
        // The metafile takes logical units, so the advances are converted back. Without an opaque
        // rectangle its bounds span the text's width and height on both sides of ref, which covers
        // the different alignments.
        std::vector<INT> ldx;
        for (int a : adv)
            ldx.push_back(INT(std::lround(a / (tf.scaleX > 0 ? tf.scaleX : 1))));
        LINEMETRICS m = line_metrics(tf.font);
        QRect b(ref - QPoint(width, m.height), ref + QPoint(width, m.height));
        d->emf->text(lx, ly, options, rc, str, ldx, rc && (options & ETO_OPAQUE) ? devRect : b);
    }
    const QRect* opaque = rc && (options & ETO_OPAQUE) ? &devRect : nullptr;
    const QRect* clip = rc && (options & ETO_CLIPPED) ? &devRect : nullptr;
    draw_run(*d, have ? &s : nullptr, ref, str, adv, opaque, clip, d->s.align);
    if (updateCp) d->s.cur.setX(d->s.cur.x() + int(std::lround(width / (tf.scaleX > 0 ? tf.scaleX : 1))));
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int len) {
    // Cast to UINT, a negative length would become a huge one.
    if (len < 0) return FALSE;
    return ExtTextOut(hdc, x, y, 0, nullptr, text, UINT(len), nullptr);
}

namespace {

int tab_width(const DCOBJ& d, const QFont& f) {
    (void)d;
    // Eight average characters, but at least 1, because expand_tabs and next_stop divide by it.
    return std::max(1, int(std::lround(QFontMetricsF(f).averageCharWidth() * 8)));
}

// Draws or measures tab-separated text; answers width and height in logical units.
DWORD tabbed(HDC hdc, int x, int y, LPCSTR text, int len, int tabs, const INT* stops, int origin, bool draw) {
    DCOBJ* d = dc(hdc);
    if (!d || len < 0 || (len && !text)) return 0;
    TEXTFONT tf = font_of(*d, nullptr);
    QString str = text_of(*d, text, len);
    int defTab = tab_width(*d, tf.font);
    double sx = tf.scaleX > 0 ? tf.scaleX : 1;
    int lx = x;
    QString part;
    // Finds where a tab leads from pos. A single stop repeats: with {40} and origin 0, position 50
    // goes to (50 / 40 + 1) * 40 = 80. Several stops are searched in order, and behind the last
    // one a tab adds nothing: {40, 100} leaves 120 as it is.
    auto next_stop = [&](int pos) {
        if (tabs <= 0 || !stops) return ((pos - origin) / defTab + 1) * defTab + origin;
        if (tabs == 1) return ((pos - origin) / std::max(1, stops[0]) + 1) * std::max(1, stops[0]) + origin;
        for (int i = 0; i < tabs; ++i)
            if (origin + stops[i] > pos) return origin + stops[i];
        return pos;
    };
    // Measures the text gathered since the last tab, paints it if asked, and moves lx past it. The
    // call after the loop is needed for text that no tab follows.
    auto flush = [&]() {
        std::string bytes = winimpl::to_ansi(part);
        SIZE sz{};
        GetTextExtentPoint32(hdc, bytes.c_str(), int(bytes.size()), &sz);
        if (draw && !bytes.empty()) TextOut(hdc, lx, y, bytes.c_str(), int(bytes.size()));
        lx += sz.cx;
        part.clear();
    };
    for (QChar c : str) {
        if (c == '\t') {
            flush();
            lx = next_stop(lx);
        } else {
            part += c;
        }
    }
    flush();
    LINEMETRICS m = line_metrics(tf.font);
    (void)sx;
    return MAKELONG(WORD(lx - x), WORD(std::lround(m.height / (tf.scaleY > 0 ? tf.scaleY : 1))));
}

} // namespace

LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int len, int tabs, const INT* stops, int origin) {
    return LONG(tabbed(hdc, x, y, text, len, tabs, stops, origin, true));
}

DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int len, int tabs, const INT* stops) {
    return tabbed(hdc, 0, 0, text, len, tabs, stops, 0, false);
}

// Works in device pixels: the text is split, tabs and prefixes are resolved, long lines are
// wrapped and then shortened with dots, and only the result is measured or drawn. DT_CALCRECT thus
// measures the lines that drawing into the same rectangle would use.
int DrawText(HDC hdc, LPCSTR text, int len, RECT* rc, UINT fmt) {
    DCOBJ* d = dc(hdc);
    if (!d || !rc || !text) return 0;
    if (len < 0) len = int(std::strlen(text));
    SURFACE s;
    bool have = surface(*d, s);
    TEXTFONT tf = font_of(*d, have ? &s : nullptr);
    LINEMETRICS m = line_metrics(tf.font);
    double sx = tf.scaleX > 0 ? tf.scaleX : 1, sy = tf.scaleY > 0 ? tf.scaleY : 1;
    int lineH = m.height + ((fmt & DT_EXTERNALLEADING) ? m.external : 0);
    QPoint tl = lp_to_dp(d->s, rc->left, rc->top), br = lp_to_dp(d->s, rc->right, rc->bottom);
    QRect box(QPoint(std::min(tl.x(), br.x()), std::min(tl.y(), br.y())),
              QPoint(std::max(tl.x(), br.x()) - 1, std::max(tl.y(), br.y()) - 1));
    QString all = text_of(*d, text, len);
    // Lines, words wrapped to the box when asked.
    QStringList raw = (fmt & DT_SINGLELINE)
                          ? QStringList{QString(all).replace('\r', ' ').replace('\n', ' ')}
                          : QString(all).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split('\n');
    auto width_of = [&](const QString& l) {
        int w = 0;
        for (int a : advances(tf.font, l))
            w += a;
        return w;
    };
    struct LINE {
        QString text;
        int underline;
    };
    std::vector<LINE> lines;
    for (QString l : raw) {
        if (fmt & DT_EXPANDTABS) l = expand_tabs(l, tf.font, tab_width(*d, tf.font), 0);
        // Prefixes are stripped after tabs are expanded, because the underline index counts in the
        // final text and spaces put in later would shift it.
        int ul = -1;
        if (!(fmt & DT_NOPREFIX)) l = strip_prefix(l, &ul);
        if (fmt & DT_HIDEPREFIX) ul = -1;
        if ((fmt & DT_WORDBREAK) && !(fmt & DT_SINGLELINE) && box.width() > 0 && width_of(l) > box.width()) {
            QStringList words = l.split(' ');
            QString cur;
            for (const QString& w : words) {
                // Words are added while they fit. In a box of 50 with a space of 4, two words of
                // 30 would need 64, so the second starts a new line. The first word of a line is
                // taken at any width, so one wider than the box stays whole.
                QString cand = cur.isEmpty() ? w : cur + ' ' + w;
                if (!cur.isEmpty() && width_of(cand) > box.width()) {
                    lines.push_back({cur, -1});
                    cur = w;
                } else {
                    cur = cand;
                }
            }
            lines.push_back({cur, -1});
        } else {
            lines.push_back({l, ul});
        }
    }
    if (fmt & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
        for (LINE& l : lines) {
            if (width_of(l.text) <= box.width()) continue;
            QString t = l.text;
            if (fmt & DT_PATH_ELLIPSIS) {
                // Keeps the part from the last slash on and shortens what stands before it:
                // C:\docs\old\a.txt can become C:\do...\a.txt. Without a slash the end is cut
                // instead. If dots and tail alone are too wide, the loop ends on the empty head
                // and the line stays wider than the box.
                int slash = int(std::max(t.lastIndexOf('\\'), t.lastIndexOf('/')));
                QString tail = slash >= 0 ? t.mid(slash) : QString();
                QString head = slash >= 0 ? t.left(slash) : t;
                while (!head.isEmpty() && width_of(head + QStringLiteral("...") + tail) > box.width())
                    head.chop(1);
                t = head + QStringLiteral("...") + tail;
            } else {
                while (!t.isEmpty() && width_of(t + QStringLiteral("...")) > box.width())
                    t.chop(1);
                t += QStringLiteral("...");
            }
            l.text = t;
            l.underline = -1;
        }
    }
    int maxW = 0;
    for (const LINE& l : lines)
        maxW = std::max(maxW, width_of(l.text));
    int totalH = int(lines.size()) * lineH;
    if (fmt & DT_CALCRECT) {
        rc->right = rc->left + LONG(std::lround(maxW / sx));
        rc->bottom = rc->top + LONG(std::lround(totalH / sy));
        return int(std::lround(totalH / sy));
    }
    int y = box.top();
    if (fmt & DT_SINGLELINE) {
        // Only single lines are placed vertically. A line of 16 centred in a box 40 high starts 12
        // rows down. bottom() is the last row inside, hence the + 1 for DT_BOTTOM.
        if (fmt & DT_VCENTER)
            y = box.top() + (box.height() - lineH) / 2;
        else if (fmt & DT_BOTTOM)
            y = box.bottom() + 1 - lineH;
    }
    // x and y below are already each line's top left, and draw_run applies the DC's alignment.
    // Left at TA_RIGHT, the lines would move by their width once more. The caller's setting is put
    // back after the loop.
    UINT saveAlign = SetTextAlign(hdc, TA_TOP | TA_LEFT);
    for (const LINE& l : lines) {
        int w = width_of(l.text);
        int x = box.left();
        if (fmt & DT_CENTER)
            x = box.left() + (box.width() - w) / 2;
        else if (fmt & DT_RIGHT)
            x = box.right() + 1 - w;
        std::vector<int> adv = advances(tf.font, l.text);
        if (d->emf) {
            std::vector<INT> ldx;
            for (int a : adv)
                ldx.push_back(INT(std::lround(a / sx)));
            POINT lp{x, y};
            DPtoLP(hdc, &lp, 1);
            d->emf->text(lp.x, lp.y, (fmt & DT_NOCLIP) ? 0 : ETO_CLIPPED, rc, l.text, ldx,
                         QRect(x, y, w, lineH));
        }
        draw_run(*d, have ? &s : nullptr, QPoint(x, y), l.text, adv, nullptr,
                 (fmt & DT_NOCLIP) ? nullptr : &box, d->s.align);
        // The mark is one pixel high, just below the baseline and as wide as its character's
        // advance; ux adds up the advances before it. The size test keeps the index inside adv.
        if (l.underline >= 0 && l.underline < l.text.size() && have) {
            int ux = x;
            for (int i = 0; i < l.underline; ++i)
                ux += adv[size_t(i)];
            GDIPAINTER gp(s, R2_COPYPEN);
            if (gp.ok()) {
                if (!(fmt & DT_NOCLIP)) gp.p().setClipRect(box, Qt::IntersectClip);
                gp.p().fillRect(QRect(ux, y + m.ascent + 1, adv[size_t(l.underline)], 1),
                                qcolor(text_colour(*d, s, d->s.text)));
            }
        }
        y += lineH;
    }
    SetTextAlign(hdc, saveAlign);
    return int(std::lround(totalH / sy));
}
