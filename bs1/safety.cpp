/*
 * Checks where control can go in the compiled program and reports unsafe flow. During pass 2 the
 * map receives one entry per bit position, saying what was compiled there. Then analyse walks each
 * path from the first statement, and mark_problem overwrites the entry of an offending statement
 * with a problem kind. If there was one, report_safety writes the listing again, row by row, and
 * adds a message after each row whose position is flagged. start_pass must run before any marking,
 * since it sizes the map.
 */
#include "bs1/safety.h"

#include "bs1/compiler.h"
#include "bs1/text.h"

#include <cctype>

namespace bs1 {

namespace {
// A map entry holds the kind in its top four bits, this flag in bit 11 and a value of 0 to 2047 in
// the low eleven bits.
constexpr uint16_t statement_bit = 0x800;
constexpr int problem_visits = 32767;
constexpr int first_statement = 19;
} // namespace

void SAFETY::start_pass() {
    map_.assign(limit::flow_map_positions, 0);
    visits_.assign(limit::flow_map_positions, 0);
    problem_ = false;
}

void SAFETY::statement_start(int position) {
    if (position >= 0 && position < static_cast<int>(map_.size()))
        map_[static_cast<size_t>(position)] |= statement_bit;
}

void SAFETY::mark(int position, KIND kind, int value) {
    if (c_.pass != 2 || c_.reporter.suppress) return;
    if (position < 0 || position >= static_cast<int>(map_.size())) return;
    auto& e = map_[static_cast<size_t>(position)];
    // Only the statement flag survives a new mark, so statement_start and mark may come in either
    // order for one position.
    e = static_cast<uint16_t>((e & statement_bit) | (kind << 12) | (value & 0x7FF));
}

void SAFETY::variable_use(int position, int variable) {
    mark(position, VARIABLE, variable);
}

int SAFETY::kind_at(int position) const {
    if (position < 0 || position >= static_cast<int>(map_.size())) return 0;
    return map_[static_cast<size_t>(position)] >> 12;
}

void SAFETY::mark_problem(int address, KIND kind, int value) {
    int start = address;
    // Steps back to the start of the statement so that the problem lands on a position with its
    // own listing row. A use marked at 40 in a statement starting at 33 flags 33.
    while (start > 0 && !(map_[static_cast<size_t>(start)] & statement_bit))
        --start;
    auto& e = map_[static_cast<size_t>(start)];
    e = static_cast<uint16_t>((e & statement_bit) | (kind << 12) | (value & 0x7FF));
    // The high count makes walk_flow stop when another path reaches this statement, so its problem
    // kind is not read as ordinary code.
    visits_[static_cast<size_t>(start)] = problem_visits;
    problem_ = true;
}

void SAFETY::walk_flow(int address, int depth, bool in_subroutine) {
    // The walk is depth first: a branch walks its target before the position after it. An
    // explicit stack keeps long chains of branches off the machine stack.
    struct FRAME {
        int position, depth;
        bool sub;
    };
    std::vector<FRAME> stack{{address, depth, in_subroutine}};
    const int size = static_cast<int>(map_.size());
    while (!stack.empty()) {
        FRAME f = stack.back();
        stack.pop_back();
        int p = f.position;
        for (;;) {
            // The visit limit is what ends loops in the program, since each step raises a counter.
            // It allows more than one visit because the same code may be reached at different
            // depths.
            if (p <= 0 || p >= size || visits_[static_cast<size_t>(p)] > limit::max_walk_visits) break;
            ++visits_[static_cast<size_t>(p)];
            const uint16_t e = map_[static_cast<size_t>(p)];
            const int kind = e >> 12;
            const int value = e & 0x7FF;
            if (kind == RETURN) {
                if (f.depth == 0) mark_problem(p, NO_GOSUB);
                break;
            }
            if (kind == END) break;
            // Running into the appended end is normal for the main program and a problem only
            // inside a subroutine.
            if (kind == APPENDED_END) {
                if (f.depth > 0) mark_problem(p, FALLS_OFF);
                break;
            }
            if (kind == GOTO) {
                p = value;
                continue;
            }
            if (kind == BRANCH) {
                // The stack returns the last entry first, so the target is pushed after the
                // position that follows the branch.
                stack.push_back({p + 1, f.depth, f.sub});
                stack.push_back({value, f.depth, f.sub});
                break;
            }
            if (kind == GOSUB) {
                if (f.depth >= limit::max_gosub_nesting) {
                    // The call is flagged and stepped over, as if it had returned, so the code
                    // after it is still walked.
                    mark_problem(p, TOO_DEEP);
                    ++p;
                    continue;
                }
                // The return point is queued now with the caller's depth, so a RETURN merely ends
                // its path and needs no return address.
                stack.push_back({p + 1, f.depth, f.sub});
                stack.push_back({value, f.depth + 1, true});
                break;
            }
            if (kind == VARIABLE && f.sub) mark_problem(p, IN_SUBROUTINE, value);
            ++p;
        }
    }
}

bool SAFETY::analyse() {
    walk_flow(first_statement, 0, false);
    if (problem_) report_safety();
    return problem_;
}

void SAFETY::report_safety() {
    COMPILER& c = c_;
    HOST& host = c.host;
    const std::string temp(text::safe_temp);
    // The listing goes through the temporary file and is copied back with the reports.
    c.listing.save();
    if (host.file_exists(temp)) host.remove_file(temp);
    // The contents in memory are the fallback when the renaming or the reading back fails.
    std::string old = c.listing.contents();
    if (host.rename_file(c.listing_name, temp)) {
        if (auto back = host.read_file(temp)) old = *back;
    }
    c.listing.begin();
    c.tok.clear();
    int rules = 0;
    int previous = -1;
    std::string source;
    for (auto& line : split_lines(old)) {
        c.listing.line(line);
        if (line.rfind("=====", 0) == 0) {
            ++rules;
            continue;
        }
        // Rows count only after the second "=====" line; what comes before is copied without being
        // examined.
        if (rules < 2) continue;
        // A token row starts with its position: two hexadecimal digits, ":", the bit.
        size_t colon = line.find(':');
        bool row = colon != std::string::npos && colon >= 2 && colon + 1 < line.size() &&
                   line[colon + 1] >= '0' && line[colon + 1] <= '7';
        for (size_t i = 0; row && i < colon; ++i)
            row = std::isxdigit(static_cast<unsigned char>(line[i])) != 0;
        // The source text is remembered across rows, because a statement can fill several rows and
        // only some of them show it.
        if (line.size() > static_cast<size_t>(limit::pending_column) &&
            line[static_cast<size_t>(limit::pending_column)] != ' ' && (row || line[0] == ' '))
            source = line.substr(static_cast<size_t>(limit::pending_column));
        if (!row) continue;
        // "1A:3" is byte 26, bit 3, which gives position 211, the same numbering that the map
        // uses.
        int position = std::stoi(line.substr(0, colon), nullptr, 16) * 8 + (line[colon + 1] - '0');
        // Several rows can share one position, and the message must follow only the first.
        if (position == previous) continue;
        previous = position;
        int kind = kind_at(position);
        // Relies on the problem kinds being numbered from NO_GOSUB upward, after all ordinary
        // kinds.
        if (kind < NO_GOSUB) continue;
        std::string message;
        switch (kind) {
        case NO_GOSUB:
            message = msg::unsafe_return;
            break;
        case FALLS_OFF:
            message = msg::unsafe_end;
            break;
        case TOO_DEEP:
            message = msg::unsafe_nesting;
            break;
        default:
            message = std::string(msg::unsafe_variable) +
                      lower_case(TABLES::variable_name(map_[static_cast<size_t>(position)] & 0x7FF)) +
                      std::string(msg::unsafe_variable_tail);
        }
        // Each report stands for itself, as if on its own line.
        c.reporter.start_line();
        // The row's source text as the reporter shows a source line: number, " : ", text.
        std::string shown = source.size() > 6 ? source.substr(0, 4) + " : " + source.substr(6) : source;
        c.reporter.error_text += "\n" + shown + "\n";
        if (c.reporter.errors <= limit::max_errors_shown) c.console() << shown << "\n";
        const size_t source_column = 8; // after "0012 : "
        // Six spaces plus the blank that emit writes first put the caret in column 8, under the
        // first character of the source text.
        c.reporter.report(std::string(source_column - 2, ' ') + "^ " + message);
    }
    if (!c.driver.switch_present("/NOTIDY")) host.remove_file(temp);
}

} // namespace bs1
