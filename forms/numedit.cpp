/*
 * Turns the text of numeric edit windows into range-checked integers, lengths and reals, and shows
 * such values as text again. The window's text is the working copy of the value: storing,
 * validating and stepping go through the class's read_value, which tries a plain number first and,
 * if the flags allow it, an arithmetic expression second. A bound edit also holds a raw pointer to
 * a variable taken from the form's arguments; transfer(1) shows that variable and transfer(0)
 * writes the text's value back. Construction runs in a fixed order: window, type and default
 * limits, then the template parameters, then setup.
 */
#include "forms/numedit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/expression.h"
#include "core/numformat.h"
#include "core/printfsig.h"
#include "core/scanner.h"
#include "core/units.h"
#include "core/usermsg.h"
#include "forms/alert.h"
#include "forms/ctlparams.h"
#include "forms/form.h"
#include "platform/winctl.h"

namespace {

// The warnings of the numeric edits.
enum : int {
    MSG_NOT_A_LENGTH = 0xF301,
    MSG_NOT_A_WHOLE_NUMBER = 0xF302,
    // The four sign warnings are reached by adding range_code - 1, so their numbers must stay
    // consecutive and in the order of the range codes: code 3 gives 0xF303 + 3 - 1 = 0xF305. The
    // four from MSG_REAL_POSITIVE work the same way.
    MSG_INT_POSITIVE = 0xF303, // then zero or positive, negative, zero or negative
    MSG_INT_BETWEEN = 0xF307,
    MSG_LENGTH_BETWEEN = 0xF308,
    MSG_REAL_POSITIVE = 0xF309, // then zero or positive, negative, zero or negative
    MSG_REAL_BETWEEN = 0xF30D,
    MSG_BAD_EXPRESSION = 0xF30E,
    MSG_NOT_A_NUMBER = 0xF30F,
};

// What read_value found.
enum : int { READ_OK = 0, READ_UNREADABLE = 1, READ_TOO_LARGE = 2, READ_BAD_EXPRESSION = 3 };

// EM_LIMITTEXT holds back typing only; text set by SetWindowText may be longer.
constexpr int INT_TEXT_LIMIT = 16, REAL_TEXT_LIMIT = 20;

struct UNITROW {
    const char* token;
    int32_t scale;
};
// A scale of 0 (NU, NM) makes the edit a plain number without length conversion, just as an empty
// unit does.
const UNITROW unit_table[] = {
    {"NU", 0},           {"BA", 1},           {"NM", 0},           {"UM", LENGTH_UM},
    {"TH", LENGTH_MIL},  {"MM", LENGTH_MM},   {"CM", LENGTH_CM},   {"PT", LENGTH_INCH / 72},
    {"IN", LENGTH_INCH}, {"FT", LENGTH_FOOT}, {"YD", LENGTH_YARD}, {"M", LENGTH_M},
};

// Used after a scan to make sure that nothing but spaces and tabs follows the number; an empty
// string counts as blank.
bool blank(const char* p) {
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == '\0';
}

// An expression typed where a number is expected: the check every such edit makes, then the
// value computed strictly (no variables here: an unknown name is an error, as a division by 0).
bool compute_expression(const char* text, double& out, std::string* error) {
    if (!expression_is_valid(text)) {
        if (error != nullptr) *error = expression_error_text();
        return false;
    }
    EXPRSTATE state;
    const char* cursor = text;
    double value = 0;
    const int code = evaluate_expression(state, value, cursor, nullptr, 0, 0);
    // An evaluation can succeed and still give an infinity or a NaN, which must not reach the
    // rounding and casts of the callers. Such a result has no error code of its own, so it is
    // reported as the unknown error. On failure out keeps its old value.
    if (code != EXPR_OK || !std::isfinite(value)) {
        if (error != nullptr) *error = expression_error_text(code != EXPR_OK ? code : EXPR_UNKNOWN_ERROR);
        return false;
    }
    out = value;
    return true;
}

void select_all(HWND window) {
    if (window == nullptr) return;
    SetFocus(window);
    SendMessage(window, EM_SETSEL, 0, -1);
}

} // namespace

// ---- NUMEDIT ----

std::string NUMEDIT::label_phrase() {
    char label[95] = {};
    HWND form = hwnd != nullptr ? GetParent(hwnd) : nullptr;
    // The control's id goes in the high word and the room for text in the low word: id 0x0123
    // gives 0x0123005E, as 94 of the 95 bytes are offered and the last is kept for the terminator.
    const WPARAM request = (static_cast<WPARAM>(id() & 0xFFFF) << 16) | (sizeof label - 1);
    if (form == nullptr || SendMessage(form, DM_GETLABEL, request, reinterpret_cast<LPARAM>(label)) == 0)
        return "";
    label[sizeof label - 1] = '\0';
    if (label[0] == '\0') return "";
    for (char& c : label)
        if (c == '\t') c = ' ';
    return std::string(" for '") + label + "'";
}

void NUMEDIT::refocus() {
    select_all(hwnd);
}

// ---- INTEDIT ----

INTEDIT::INTEDIT(HWND window, char t) : NUMEDIT(window), type(t == 'S' ? 'S' : 'L') {
    // Relies on type being set in the initializer list, where a letter other than 'S' becomes 'L'.
    // A template that gives no limits leaves the edit with this full range.
    minimum = type_min();
    maximum = type_max();
}

INTEDIT::INTEDIT(const CONTROLSPEC& spec, char t) : INTEDIT(spec.window, t) {
    // The delegated constructor has already set the window, type and limits that the parsing below
    // depends on. Without a parameter text those defaults stay and nothing is shown here.
    const char* p = parse_caption(spec.params, 1);
    if (p != nullptr) parse_parameters(p, spec.form);
    setup(spec.form != nullptr && (spec.form->flags & FORM_3D));
}

int32_t INTEDIT::type_min() const {
    return type == 'S' ? INT16_MIN : INT32_MIN;
}

int32_t INTEDIT::type_max() const {
    return type == 'S' ? INT16_MAX : INT32_MAX;
}

void INTEDIT::set_range(int32_t low, int32_t high) {
    minimum = low;
    maximum = high;
}

// The fields are taken strictly in order, and the order matters twice: the unit must be known
// before the limits and the value can be read as lengths, and each "*" takes an argument from the
// form's list as it is met.
void INTEDIT::parse_parameters(const char*& p, FORM* form) {
    // The unit: a token up to a blank or a comma.
    std::string field = param_field(p);
    // Without a blank in the field find gives npos, and min then cuts the token at 15 characters.
    std::string token = field.substr(0, std::min(field.find(' '), size_t{15}));
    if (token == "*") {
        int64_t n = 0;
        if (form != nullptr && form->args.take_int(n, name()))
            scale = static_cast<int32_t>(std::clamp<int64_t>(n, 0, INT32_MAX));
    } else if (!token.empty() && token[0] >= '0' && token[0] <= '9') {
        // Clamping before the cast keeps a huge number from turning into a negative scale.
        scale = static_cast<int32_t>(
            std::clamp(std::atoll(token.c_str()), 0LL, static_cast<long long>(INT32_MAX)));
    } else if (token == "AP") {
        scale = 1;
    } else if (!token.empty()) {
        // An unknown token is reported and leaves scale at its earlier value, so parsing goes on.
        const UNITROW* found = nullptr;
        for (const UNITROW& u : unit_table)
            if (token == u.token) found = &u;
        if (found != nullptr)
            scale = found->scale;
        else
            internal_error("INTEDIT (ID=%04X): Invalid Unit Type [%s].", static_cast<unsigned>(id()),
                           token.c_str());
    }

    // A number of the template or the arguments beyond the type is held to the type's limit
    // (never wrapped) and reported.
    auto fit = [&](int64_t v, const char* what) {
        // For type 'S' a limit of 40000 is reported and becomes 32767.
        if (v >= type_min() && v <= type_max()) return static_cast<int32_t>(v);
        internal_error("INTEDIT (ID=%04X): the %s %lld does not fit a %d-bit number.",
                       static_cast<unsigned>(id()), what, static_cast<long long>(v), type == 'S' ? 16 : 32);
        return static_cast<int32_t>(std::clamp<int64_t>(v, type_min(), type_max()));
    };
    // Returns false for an empty field, a missing argument or unreadable text, and the caller then
    // keeps its default limit or shows 0. An argument is taken as a plain count of steps, with no
    // unit conversion.
    auto number = [&](const std::string& f, int64_t& out, const char* what) {
        const std::string t = f;
        if (t.find_first_not_of(" \t") == std::string::npos) return false;
        if (param_is_argument(t)) return form != nullptr && form->args.take_int(out, name());
        const char* c = t.c_str();
        int32_t v = 0;
        // The scale serves both as the unit of a bare number and as the divisor, so a bare 5 means
        // 5 steps whatever the scale is.
        const bool read = scale != 0 ? scan_coord(c, v, scale, scale) != 0 : scan_long(c, v) != 0;
        if (!read || !blank(c)) {
            internal_error("INTEDIT (ID=%04X): cannot read the %s '%s'.", static_cast<unsigned>(id()), what,
                           t.c_str());
            return false;
        }
        out = v;
        return true;
    };
    int64_t n = 0;
    if (number(param_field(p), n, "minimum")) minimum = fit(n, "minimum");
    if (number(param_field(p), n, "maximum")) maximum = fit(n, "maximum");
    // A selected code replaces the equal pair by a real range: for type 'S' the limits 1 and 1
    // become 1 to 32767. An equal pair outside 1 to 4 is left alone, and empty_range() then
    // reports that there is no range. range_code is kept so that validate can word its warning by
    // the code.
    if (minimum == maximum) {
        if (minimum >= 1 && minimum <= 4) range_code = minimum;
        switch (minimum) {
        case 1:
            set_range(1, type_max());
            break;
        case 2:
            set_range(0, type_max());
            break;
        case 3:
            set_range(type_min(), -1);
            break;
        case 4:
            set_range(type_min(), 0);
            break;
        default:
            break; // no range
        }
    }
    if (hwnd != nullptr) SendMessage(hwnd, EM_LIMITTEXT, INT_TEXT_LIMIT, 0);

    // The value.
    const std::string value = param_field(p);
    // The size passed must match what transfer copies, 2 bytes for 'S' and 4 for 'L'. If no
    // variable is obtained, transfer returns at once and the window's text is left as it was.
    if (flags & (CTL_BOUND | CTL_BOUND_ON_STORE)) {
        FORMVARIABLE v;
        if (form != nullptr && form->args.take_variable(v, type == 'S' ? 2 : 4, name()))
            variable_ = v.pointer;
        transfer(1);
    } else if (value == "-") {
        set_int(0, nullptr);
    } else if (number(value, n, "value")) {
        set_int(fit(n, "value"), nullptr);
    } else {
        set_int(0, nullptr);
    }
}

void INTEDIT::set_int(int32_t value, const char* unit) {
    // A null unit keeps the present one, while an empty string clears it. At most 4 characters are
    // kept, and this happens even without a window.
    if (unit != nullptr) std::snprintf(unit_text, sizeof unit_text, "%s", unit);
    if (hwnd == nullptr) return;
    DWORD start = 0, end = 0;
    // Setting the window text resets the selection, so it is saved here and put back after the new
    // text is in.
    SendMessage(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (scale != 0) {
        char text[NUMBER_TEXT_SIZE];
        // display_unit is passed by address because read_value later uses it as the unit of a bare
        // number; text and reading have to agree on it.
        SetWindowText(hwnd, format_coord(value, &display_unit, scale, text, sizeof text));
    } else {
        DLGCONTROL::set_int(value, unit_text);
    }
    SendMessage(hwnd, EM_SETSEL, start, static_cast<LPARAM>(end));
    // transfer reads the value back from the text just shown, so this must come after the text is
    // set. What is stored is therefore the displayed value, held to the range.
    if ((flags & CTL_BOUND) && variable_ != nullptr) transfer(0);
}

// Tries the readings from strict to lenient: the whole text as a number, then the same text only
// to tell "too large" from "unreadable", then an expression. out is written only with READ_OK, and
// error only when an expression fails.
int INTEDIT::read_value(int64_t& out, std::string* error) {
    const std::string text = this->text(31);
    const char* p = text.c_str();
    // Until a display unit is known, a bare number counts steps of the scale.
    const int32_t unit = display_unit != 0 ? display_unit : scale;
    int32_t v = 0;
    if (scale != 0) {
        // The blank test rejects a number followed by other text, so "2*(3+4)" is not taken for 2
        // and can reach the expression branch.
        if (scan_coord(p, v, unit, scale) && blank(p)) {
            out = v;
            return READ_OK;
        }
        // A well-formed length too large for 32 bits reads with a coarser divisor.
        const char* q = text.c_str();
        int32_t coarse = 0;
        if (scan_coord(q, coarse, unit, INT32_MAX) && blank(q)) return READ_TOO_LARGE;
    } else {
        if (DLGCONTROL::get_int(v, unit_text)) {
            out = v;
            return READ_OK;
        }
        const char* q = text.c_str();
        double d = 0;
        // Scans from the start again as a real, which can hold what a 32-bit integer cannot;
        // 3000000000 is thus reported as out of range and not as unreadable.
        if (scan_double(q, d) && blank(q) && std::fabs(d) >= 2147483647.0) return READ_TOO_LARGE;
    }
    if ((flags & CTL_EXPRESSIONS) && !blank(text.c_str())) {
        double e = 0;
        if (!compute_expression(text.c_str(), e, error)) return READ_BAD_EXPRESSION;
        // The expression's value is in the display unit.
        const double steps = scale != 0 ? e * unit / scale : e;
        // With a display unit of 1000 and a scale of 10, "2*(3+4)" is 14 units, and 14 * 1000 / 10
        // gives 1400 steps. Fractions of a step are rounded to the nearest, halves away from zero.
        const double rounded = std::round(steps);
        // The negated comparison also catches a NaN, and an infinity from the multiplication fails
        // it too, so the cast below stays in range.
        if (!(std::fabs(rounded) < 2147483647.0)) return READ_TOO_LARGE;
        out = static_cast<int64_t>(rounded);
        return READ_OK;
    }
    return READ_UNREADABLE;
}

int INTEDIT::get_int(int32_t& out, const char* unit) {
    // A plain number without expressions needs nothing from read_value, so the base class does the
    // whole job, including the unit text.
    if (scale == 0 && !(flags & CTL_EXPRESSIONS)) return DLGCONTROL::get_int(out, unit);
    // Accepts the length followed by the caller's unit text. If that does not match, the text is
    // still tried below without it.
    if (scale != 0 && unit != nullptr && unit[0] != '\0') {
        // A given unit text may follow the number.
        const std::string text = this->text(31);
        const char* p = text.c_str();
        int32_t v = 0;
        if (scan_coord(p, v, display_unit != 0 ? display_unit : scale, scale) &&
            scan_keyword_prefix(p, unit) && blank(p)) {
            out = v;
            return 1;
        }
    }
    int64_t v = 0;
    if (read_value(v, nullptr) != READ_OK) {
        // A failed read also sets out to 0, so a caller that ignores the result gets a defined
        // number.
        out = 0;
        return 0;
    }
    out = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    return 1;
}

// Direction 1 shows the variable, other values store into it. memcpy makes no demand on the
// alignment of the variable, but the pointer is raw, so the variable has to outlive its use by
// this edit.
void INTEDIT::transfer(int direction) {
    if (variable_ == nullptr) return;
    if (direction == 1) {
        int32_t v = 0;
        if (type == 'S') {
            int16_t s;
            std::memcpy(&s, variable_, sizeof s);
            v = s;
        } else {
            std::memcpy(&v, variable_, sizeof v);
        }
        // With CTL_BOUND still set, set_int would call transfer(0) and store the clamped value: a
        // variable of 500 with a range of 0 to 100 would become 100 merely by being shown.
        const uint32_t keep = flags;
        flags &= ~CTL_BOUND; // showing is no change to store
        set_int(v, nullptr);
        flags = keep;
        return;
    }
    int64_t v = 0;
    // Unreadable text counts as 0, which the next line may still move: with a range of 1 to 32767
    // the variable receives 1.
    if (read_value(v, nullptr) != READ_OK) v = 0;
    if (!empty_range()) v = std::clamp<int64_t>(v, minimum, maximum);
    v = std::clamp<int64_t>(v, type_min(), type_max()); // never wrapped into the variable
    if (type == 'S') {
        const auto s = static_cast<int16_t>(v);
        std::memcpy(variable_, &s, sizeof s);
    } else {
        const auto l = static_cast<int32_t>(v);
        std::memcpy(variable_, &l, sizeof l);
    }
}

// Returns 1 when the value may stand. With quiet set a bad value just gives 0; otherwise the user
// is warned and the edit takes the focus again. A disabled edit with CTL_N passes unchecked.
int INTEDIT::validate(int quiet) {
    if ((flags & CTL_N) && hwnd != nullptr && !IsWindowEnabled(hwnd)) return 1;
    int64_t v = 0;
    std::string error;
    const int read = read_value(v, &error);
    // Any value of the type when the limits are equal; a value beyond the type never passes.
    const bool inside = read == READ_OK && v >= type_min() && v <= type_max() &&
                        (empty_range() || (v >= minimum && v <= maximum));
    if (inside) return 1;
    if (quiet) return 0;
    const std::string phrase = label_phrase();
    // Text that is no number has no limits to quote. A number that is too large does not match
    // here and ends in the last branch, with the range warnings.
    if (read == READ_UNREADABLE) {
        alert_warning_id(scale != 0 ? MSG_NOT_A_LENGTH : MSG_NOT_A_WHOLE_NUMBER, phrase.c_str());
    } else if (read == READ_BAD_EXPRESSION) {
        alert_warning_id(MSG_BAD_EXPRESSION, error.c_str());
    } else {
        // Without a range the type's limits are quoted, as those are what the value was checked
        // against.
        const int32_t low = empty_range() ? type_min() : minimum, high = empty_range() ? type_max() : maximum;
        if (scale != 0) {
            char a[NUMBER_TEXT_SIZE], b[NUMBER_TEXT_SIZE];
            format_coord(low, nullptr, scale, a, sizeof a);
            format_coord(high, nullptr, scale, b, sizeof b);
            alert_warning_id(MSG_LENGTH_BETWEEN, phrase.c_str(), a, b);
        } else if (range_code != 0 && !empty_range()) {
            // positive, zero or positive, negative, zero or negative
            alert_warning_id(MSG_INT_POSITIVE + range_code - 1, phrase.c_str());
        } else {
            alert_warning_id(MSG_INT_BETWEEN, phrase.c_str(), static_cast<int>(low), static_cast<int>(high));
        }
    }
    refocus();
    return 0;
}

int INTEDIT::on_command(WPARAM wparam, LPARAM) {
    return edit_command(wparam, DM_INTFOCUS, DM_INTCHANGED, false);
}

// Unreadable text counts as 0. The sum is made in 64 bits, so stepping 2147483647 up by 1 gives a
// true sum that can then be wrapped or clamped.
int INTEDIT::step(int64_t delta, int mode) {
    if (mode != 1 && mode != 2) return 0;
    int64_t now = 0;
    if (read_value(now, nullptr) != READ_OK) now = 0;
    int64_t v = now + delta;
    if (!empty_range()) {
        const int64_t low = minimum, high = maximum, width = high - low;
        if (mode == 1 && width > 0) {
            if (v < low) v += ((low - v + width - 1) / width) * width;
            if (v > high) v -= ((v - high + width - 1) / width) * width;
            // Both ends are the same point when wrapping: 350 stepped by 10 shows 0 and not 360.
            if (v == high) v = low; // the minimum stands for the maximum
        } else {
            v = std::clamp(v, low, high);
        }
    }
    v = std::clamp<int64_t>(v, type_min(), type_max());
    if (v == now) return 0; // nothing shown anew, nothing reported
    set_int(static_cast<int32_t>(v), nullptr);
    // Must follow set_int, because setting the window text clears the modify flag.
    if (hwnd != nullptr) SendMessage(hwnd, EM_SETMODIFY, TRUE, 0);
    return 1;
}

// ---- FPTEDIT ----

FPTEDIT::FPTEDIT(HWND window, char t) : NUMEDIT(window), type(t == 'F' || t == 'A' ? t : 'D') {
    // Angles start with a real range, whereas the other types keep 0 and 0, which means no range.
    if (type == 'A') {
        minimum = -360;
        maximum = 360;
    }
}

FPTEDIT::FPTEDIT(const CONTROLSPEC& spec, char t) : FPTEDIT(spec.window, t) {
    const char* p = parse_caption(spec.params, 1);
    if (p != nullptr) parse_parameters(p, spec.form);
    setup(spec.form != nullptr && (spec.form->flags & FORM_3D));
    if (hwnd != nullptr) SendMessage(hwnd, EM_SETMODIFY, FALSE, 0); // as loaded, not changed
}

// Bounds the ranges of codes 1 and 3 away from zero; for an angle code 1 thus gives 0.01 to 360.
double FPTEDIT::type_small() const {
    return type == 'F' ? static_cast<double>(FLT_MIN) : type == 'A' ? 0.01 : DBL_MIN;
}

double FPTEDIT::type_large() const {
    return type == 'F' ? static_cast<double>(FLT_MAX) : type == 'A' ? 360.0 : DBL_MAX;
}

// The value comes first in the template but is shown last, since put_text needs the format and
// decimals that follow it. As with INTEDIT, the order of the fields is also the order in which
// arguments are taken.
void FPTEDIT::parse_parameters(const char*& p, FORM* form) {
    auto real_argument = [&](double& out) {
        double v = 0;
        if (form == nullptr || !form->args.take_real(v, name())) return false;
        // For 'F' and 'A' the argument is rounded to float precision; 0.1 becomes about
        // 0.1000000015.
        out = type == 'D' ? v : static_cast<double>(static_cast<float>(v));
        return true;
    };
    double value = 0;
    const std::string value_field = param_field_trimmed(p);
    if (flags & (CTL_BOUND | CTL_BOUND_ON_STORE)) {
        FORMVARIABLE v;
        // Must match the copies in transfer: an angle is bound to a 16-bit integer and not to a
        // real.
        const size_t size = type == 'D' ? sizeof(double) : type == 'F' ? sizeof(float) : sizeof(int16_t);
        if (form != nullptr && form->args.take_variable(v, size, name())) variable_ = v.pointer;
    } else if (param_is_argument(value_field)) {
        real_argument(value);
    } else if (!value_field.empty()) {
        const char* c = value_field.c_str();
        if (!scan_double(c, value)) value = 0;
    }

    // The format: a printf format of one real, else engineering form.
    std::string f = param_field_trimmed(p);
    // A missing or null text argument leaves f empty, which selects engineering form.
    if (param_is_argument(f)) {
        const char* t = nullptr;
        f = form != nullptr && form->args.take_text(t, name()) && t != nullptr ? t : "";
    }
    if (!f.empty() && f[0] == '%') {
        f = f.substr(0, std::min(f.find(' '), size_t{5}));
        std::string signature;
        // The format is later handed to snprintf with exactly one double, so one that expects
        // something else must not be stored. A refused format leaves engineering form in use.
        if (printf_signature(f.c_str(), &signature) && signature == "f")
            std::snprintf(format, sizeof format, "%s", f.c_str());
        else
            internal_error("FPTEDIT (ID=%04X): the format '%s' does not print one real.",
                           static_cast<unsigned>(id()), f.c_str());
    }
    // The field is taken even when a format makes it unused; otherwise the cursor would stand on
    // it when the minimum is read.
    const std::string d = param_field_trimmed(p);
    if (format[0] != '%') {
        int64_t n = 0;
        if (param_int(d, form, name(), n)) decimals = static_cast<int>(std::clamp<int64_t>(n, 0, 15));
    }

    // Each call takes the next field, so the minimum must be asked for before the maximum. Empty
    // or unreadable text leaves the default limit.
    auto limit = [&](double& out, const char* what) {
        const std::string t = param_field_trimmed(p);
        if (t.empty()) return;
        if (param_is_argument(t)) {
            real_argument(out);
            return;
        }
        const char* c = t.c_str();
        double v = 0;
        if (scan_double(c, v) && blank(c))
            out = v;
        else if (std::strcmp(what, "min") == 0)
            internal_error("FPTEDIT: Cannot parse minval from '%s'...\n", t.c_str());
        else
            internal_error("FPTEDIT: Cannot parse maxval from '%s'...\n", t.c_str());
    };
    limit(minimum, "min");
    limit(maximum, "max");
    if (minimum == maximum) {
        const double s = type_small(), large = type_large();
        if (minimum >= 1 && minimum <= 4) range_code = static_cast<int>(minimum);
        if (minimum == 1) {
            minimum = s;
            maximum = large;
        } else if (minimum == 2) {
            minimum = 0;
            maximum = large;
        } else if (minimum == 3) {
            minimum = -large;
            maximum = -s;
        } else if (minimum == 4) {
            minimum = -large;
            maximum = 0;
        }
    }
    if (hwnd != nullptr) SendMessage(hwnd, EM_LIMITTEXT, REAL_TEXT_LIMIT, 0);
    if (variable_ != nullptr)
        transfer(1);
    else
        show(value);
}

// Clears the modify flag after the text is set, so that a later transfer(0) does not write the
// rounded display text over the variable.
void FPTEDIT::show(double value) {
    put_text(value);
    if (hwnd != nullptr) SendMessage(hwnd, EM_SETMODIFY, FALSE, 0);
}

void FPTEDIT::set_real(double value, const char* unit) {
    if (unit != nullptr) std::snprintf(unit_text, sizeof unit_text, "%s", unit);
    if (hwnd == nullptr) return;
    put_text(value);
    // A value the program puts in is stored back as a typed one would be.
    SendMessage(hwnd, EM_SETMODIFY, TRUE, 0);
    // transfer(0) returns without storing when the modify flag is clear, so the flag has to be set
    // first. It stores what the text says: 3.14159 shown with "%.2f" is stored as 3.14.
    if (flags & CTL_BOUND) transfer(0);
}

void FPTEDIT::put_text(double value) {
    if (hwnd == nullptr) return;
    char number[NUMBER_TEXT_SIZE];
    if (format[0] == '%')
        std::snprintf(number, sizeof number, format, value);
    else
        format_eng(value, decimals, 0, number, sizeof number);
    // The 8 extra bytes hold the added space and the at most 4 characters of the unit. A unit that
    // starts with a blank brings its own separator and gets no second one.
    char text[NUMBER_TEXT_SIZE + 8];
    if (unit_text[0] == '\0')
        std::snprintf(text, sizeof text, "%s", number);
    else if (unit_text[0] == ' ' || unit_text[0] == '\t')
        std::snprintf(text, sizeof text, "%s%s", number, unit_text);
    else
        std::snprintf(text, sizeof text, "%s %s", number, unit_text);
    SetWindowText(hwnd, text);
}

int FPTEDIT::read_value(double& out, std::string* error) {
    std::string text = this->text(39);
    // The cast is needed where char is signed, as the character would otherwise compare as -80.
    if (type == 'A')
        for (char& c : text)
            if (static_cast<unsigned char>(c) == 176) c = ' '; // the degree sign
    const char* p = text.c_str();
    double v = 0;
    if (scan_double(p, v)) {
        scan_skip_white(p);
        // White space after the number is already skipped, so the unit's own leading blanks are
        // skipped too before comparing. With the unit " V" the rest may be "V", "V  " or nothing,
        // but not "Vx".
        const size_t n = std::strlen(unit_text);
        const char* u = unit_text;
        while (*u == ' ' || *u == '\t')
            ++u;
        if (blank(p) || (n > 0 && std::strncmp(p, u, std::strlen(u)) == 0 && blank(p + std::strlen(u)))) {
            out = v;
            return READ_OK;
        }
    }
    if ((flags & CTL_EXPRESSIONS) && !blank(text.c_str())) {
        // Unlike a length, the expression's result is the value itself, with no conversion by
        // unit.
        if (!compute_expression(text.c_str(), v, error)) return READ_BAD_EXPRESSION;
        out = v;
        return READ_OK;
    }
    return READ_UNREADABLE;
}

int FPTEDIT::get_real(double& out, const char* unit) {
    // read_value accepts just the kept unit text, so the caller's unit takes its place for one
    // reading and is then put back. Only the first 4 characters of the caller's unit count.
    if (unit != nullptr && unit[0] != '\0' && std::strcmp(unit, unit_text) != 0) {
        char kept[sizeof unit_text];
        std::memcpy(kept, unit_text, sizeof kept);
        std::snprintf(unit_text, sizeof unit_text, "%s", unit);
        const int r = read_value(out, nullptr) == READ_OK;
        std::memcpy(unit_text, kept, sizeof kept);
        return r;
    }
    // On failure out is left untouched, unlike INTEDIT::get_int.
    return read_value(out, nullptr) == READ_OK ? 1 : 0;
}

void FPTEDIT::transfer(int direction) {
    if (variable_ == nullptr) return;
    if (direction == 1) {
        double v = 0;
        if (type == 'D') {
            std::memcpy(&v, variable_, sizeof v);
        } else if (type == 'F') {
            float f;
            std::memcpy(&f, variable_, sizeof f);
            v = f;
        } else {
            int16_t tenths;
            std::memcpy(&tenths, variable_, sizeof tenths);
            // An angle is stored in tenths of a degree: 455 is shown as 45.5.
            v = tenths / 10.0;
        }
        show(v);
        return;
    }
    // Only a changed edit writes: an untouched one leaves the variable its full precision.
    if (hwnd == nullptr || SendMessage(hwnd, EM_GETMODIFY, 0, 0) == 0) return;
    double v = 0;
    // Unreadable text is stored as 0. The copies below apply the limits of the storage type, not
    // minimum and maximum, which are checked by validate.
    if (read_value(v, nullptr) != READ_OK) v = 0;
    if (type == 'D') {
        std::memcpy(variable_, &v, sizeof v);
    } else if (type == 'F') {
        const auto f =
            static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
        std::memcpy(variable_, &f, sizeof f);
    } else {
        // 12.34 becomes 123.4 and is stored as 123. The clamp comes before the cast because
        // converting a real outside the 16-bit range is undefined.
        const auto tenths = static_cast<int16_t>(std::clamp(std::round(v * 10), -32768.0, 32767.0));
        std::memcpy(variable_, &tenths, sizeof tenths);
    }
}

int FPTEDIT::validate(int quiet) {
    if ((flags & CTL_N) && hwnd != nullptr && !IsWindowEnabled(hwnd)) return 1;
    double v = 0;
    std::string error;
    const int read = read_value(v, &error);
    // No range for 0 and 0; another equal pair admits only its value. A value the variable
    // cannot hold never passes.
    const bool no_range = minimum == 0 && maximum == 0;
    // 3276.7 is the largest angle that 16-bit tenths can hold (32767). It matters when there is no
    // range, as an angle's own limits are usually tighter.
    const double type_limit = type == 'F' ? static_cast<double>(FLT_MAX) : type == 'A' ? 3276.7 : DBL_MAX;
    const bool inside =
        read == READ_OK && std::fabs(v) <= type_limit && (no_range || (v >= minimum && v <= maximum));
    if (inside) return 1;
    if (quiet) return 0;
    const std::string phrase = label_phrase();
    if (read == READ_UNREADABLE) {
        alert_warning_id(MSG_NOT_A_NUMBER, phrase.c_str());
    } else if (read == READ_BAD_EXPRESSION) {
        alert_warning_id(MSG_BAD_EXPRESSION, error.c_str());
    } else {
        // low and high stay doubles here, as they are passed on as variable arguments to be
        // formatted.
        const double low = no_range ? -type_limit : minimum, high = no_range ? type_limit : maximum;
        if (range_code != 0 && !no_range)
            alert_warning_id(MSG_REAL_POSITIVE + range_code - 1, phrase.c_str());
        else
            alert_warning_id(MSG_REAL_BETWEEN, phrase.c_str(), low, high);
    }
    refocus();
    return 0;
}

int FPTEDIT::on_command(WPARAM wparam, LPARAM) {
    return edit_command(wparam, DM_REALFOCUS, DM_REALCHANGED, false);
}

// Works as INTEDIT::step does, but equal limits leave the sum unbounded, and set_real marks the
// edit changed itself.
int FPTEDIT::step(double delta, int mode) {
    if (mode != 1 && mode != 2) return 0;
    double now = 0;
    if (read_value(now, nullptr) != READ_OK) now = 0;
    double v = now + delta;
    if (minimum != maximum) {
        const double width = maximum - minimum;
        if (mode == 1 && width > 0) {
            // For -180 to 180 a step from 175 by 10 gives 185; on the next line ceil(5 / 360) is 1
            // width, so the value becomes -175.
            if (v < minimum) v += std::ceil((minimum - v) / width) * width;
            if (v > maximum) v -= std::ceil((v - maximum) / width) * width;
            if (v == maximum) v = minimum; // the minimum stands for the maximum
        } else {
            v = std::clamp(v, minimum, maximum);
        }
    }
    if (v == now) return 0;
    set_real(v, nullptr);
    return 1;
}

// ---- Made by code, and by the kind table ----

INTEDIT* create_int_edit(HWND parent, DWORD style, int id, char type) {
    // The window can come back null; the object is still made and returned, which is why the
    // message below is guarded. The text limit is set here because no template parameters are
    // parsed on this path.
    HWND window = create_edit_child(parent, WS_EX_NOPARENTNOTIFY, style, id, "");
    auto* edit = new INTEDIT(window, type);
    edit->flags |= CTL_OWN_WINDOW;
    if (window != nullptr) SendMessage(window, EM_LIMITTEXT, INT_TEXT_LIMIT, 0);
    edit->set_int(0, nullptr);
    edit->setup(false);
    return edit;
}

FPTEDIT* create_real_edit(HWND parent, DWORD style, int id, char type) {
    HWND window = create_edit_child(parent, WS_EX_NOPARENTNOTIFY, style, id, "");
    auto* edit = new FPTEDIT(window, type);
    edit->flags |= CTL_OWN_WINDOW;
    if (window != nullptr) SendMessage(window, EM_LIMITTEXT, REAL_TEXT_LIMIT, 0);
    // show, unlike set_real, leaves the new edit unmodified.
    edit->show(0);
    edit->setup(false);
    return edit;
}

DLGCONTROL* make_int_edit(const CONTROLSPEC& spec) {
    return new INTEDIT(spec, spec.value_type);
}

DLGCONTROL* make_real_edit(const CONTROLSPEC& spec) {
    return new FPTEDIT(spec, spec.value_type);
}
