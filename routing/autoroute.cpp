// The autorouter's controller: the run, its cycles and the pass sequence.
#include "routing/autoroute.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "core/errortrap.h"
#include "core/geometry.h"
#include "core/memstream.h"
#include "core/segment.h"
#include "core/usermsg.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/designdoc.h"
#include "layout/layoutfile.h"
#include "layout/layouthooks.h"
#include "layout/msgtext.h"
#include "layout/objectlist.h"
#include "layout/padstyle.h"
#include "layout/route.h"
#include "layout/strategy.h"
#include "layout/styletable.h"
#include "layout/tracestyle.h"
#include "output/dvc.h"
#include "routing/autoroutemessages.h"
#include "routing/fanout.h"
#include "routing/mazeroute.h"
#include "routing/patternroute.h"
#include "routing/routegrid.h"

// Turns the open or tagged connections of a design into committed tracks, in cycles of ordered
// passes. autoroute() shows the form; run() sets up the grid and repeats cycle(), which gathers
// and measures the connections and hands them to pass_loop(). There select_for_pass() picks and
// sorts candidates, route_pass() tries them and next_pass() chooses what follows. They share the
// connections' router fields and state bits, the global router context, power_planes and
// route_counters. Breaks, stalemates and dead ends leave the loop through ERRORTRAP::raise and are
// sorted out by cycle().
AUTOROUTEOPTIONS autoroute_options;
// run() overwrites this from the chosen grid, and autoroute() turns it back into a grid index for
// the next form.
int32_t routing_pitch = LENGTH_INCH / 100;
ROUTECOUNTERS route_counters;
// Connections refer to a plane by its index here, so a rebuilt list is only usable after prepare()
// has stored the indexes again.
std::vector<POWERPLANE> power_planes;

// Indexed by the PASS_ constants, so the order of the names must follow theirs.
const char* const route_pass_names[PASS_COUNT] = {"NOVIA",  "PPGVIA", "MAZE",   "NECK",
                                                  "RIP-UP", "RETRY",  "CLEANUP"};

namespace {

// The limit of the first selection of a pass, and the carry's margin.
constexpr int32_t FIRST_LIMIT = 10;
// Ratios are tenths of the estimate. If the cheapest refused path has ratio 17, the next limit is
// 22, which also lets in other paths up to 22 without a separate round for each ratio.
constexpr int32_t CARRY_MARGIN = 5;
constexpr int32_t LEVELS = 10;
constexpr int AUTOTIDY_RETRIES = 3;

// ---- The connection's router fields ----
// router_a: crossings; router_b: the word copied into its routes; router_c: the last router
// result (kept whole: a path's cost can pass 16 bits); router_d: the length estimate (low half)
// and the power plane's index + 1 (high half).

void set_estimate(CONNECTION* c, int32_t v) {
    // Held to 16 bits because the plane index sits in the upper half: an estimate of 70000 is
    // stored as 65535 and does not spill into it.
    const auto e = static_cast<uint32_t>(std::clamp(v, 0, 0xFFFF));
    c->router_d = (c->router_d & 0xFFFF0000u) | e;
}
// Stored one higher so that zero means no plane: index -1 writes 0, index 2 writes 3, and
// route_plane() takes the one off again. The estimate in the low half is kept.
void set_plane(CONNECTION* c, int32_t index) {
    c->router_d = (c->router_d & 0xFFFFu) | (static_cast<uint32_t>(index + 1) << 16);
}
// Zero stands for "no path yet", so a negative result is stored as zero as well.
void set_last_result(CONNECTION* c, int32_t v) {
    c->router_c = static_cast<uint32_t>(std::max(v, 0));
}
uint32_t kind_of(const CONNECTION* c) {
    return c->state & CONNECTION_KIND_MASK;
}
void set_kind(CONNECTION* c, uint32_t kind) {
    c->state = (c->state & ~CONNECTION_KIND_MASK) | kind;
}
// The upper 16 bits of state hold the rip-up count. prepare() clears them at the start of a cycle
// and pass_less() weighs them threefold.
int32_t ripup_attempts(const CONNECTION* c) {
    return static_cast<int32_t>(c->state >> 16);
}

// Strategy words: priority, corner flag, diagonal flag, via type.
int32_t priority_of(const STRATEGY* s) {
    return s->option1;
}
int corners_of(const STRATEGY* s) {
    return s->option2 != 0;
}
int diagonals_of(const STRATEGY* s) {
    return s->option3 != 0;
}

bool has_neck(const STRATEGY* s) {
    return s != nullptr && s->neck_style[0] != '\0';
}

// The distinct copper layers of a strategy's layer pairs.
int32_t routing_layer_count(const STRATEGY* s) {
    // Layers are gathered as bits, so one named by several pairs counts once: pairs 0-1 and 1-2
    // give mask 0x7 and a count of 3.
    uint32_t mask = 0;
    for (const LAYERPAIR& p : s->layer_pairs)
        for (LAYERSET v : {p.a, p.b})
            if (v.value != LAYERSET_NONE) mask |= v.mask() & 0xFFFFu;
    return __builtin_popcount(mask);
}

DVC* edit_view() {
    return layout_hooks()->edit_view();
}

// The ratsnest line in exclusive-or: drawn before a connection is tried and again after.
void flash_line(CONNECTION* c) {
    if (DVC* view = edit_view()) c->draw(*view, 4, 1, 0);
}

// Leaves the pass loop with a code that cycle() reports as a stop; unlike a stalemate it does not
// lead to another cycle.
[[noreturn]] void raise_ended(const char* why) {
    ERRORTRAP::raise(AUTOROUTE_ENDED, "%s", why);
}

void poll_break() {
    if (layout_hooks()->user_abort()) raise_ended(AUTOROUTE_USER_BREAK);
}

int32_t trace_index(const char* name, int32_t fallback) {
    return trace_styles.find(name, fallback);
}

// A stable merge sort: the orders below compare some pairs by one rule and others by another,
// which no standard sort may be given.
template <class LESS> void merge_sort(std::vector<CONNECTION*>& v, LESS less) {
    // Works bottom-up on runs of doubling width, with both run ends clamped to the size. Five
    // elements merge as 1+1, 1+1 and a lone 1, then 2+2 and the lone 1, then 4+1.
    std::vector<CONNECTION*> tmp(v.size());
    for (size_t width = 1; width < v.size(); width *= 2)
        for (size_t lo = 0; lo < v.size(); lo += 2 * width) {
            const size_t mid = std::min(lo + width, v.size()), hi = std::min(lo + 2 * width, v.size());
            size_t i = lo, j = mid, k = lo;
            // The right run wins only when it is strictly less, so equal connections keep their
            // order from the work list.
            while (i < mid && j < hi)
                tmp[k++] = less(v[j], v[i]) ? v[j++] : v[i++];
            while (i < mid)
                tmp[k++] = v[i++];
            while (j < hi)
                tmp[k++] = v[j++];
            std::copy(tmp.begin() + static_cast<std::ptrdiff_t>(lo),
                      tmp.begin() + static_cast<std::ptrdiff_t>(hi),
                      v.begin() + static_cast<std::ptrdiff_t>(lo));
        }
}

// -1, 0 or 1 for a < b, equal, a > b.
template <class T> int order(T a, T b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// Order for the NOVIA pass. After priority, two vertical lines go by larger y and then smaller x,
// two horizontal ones by smaller x and then larger y. Mixed or slanted pairs go by fewer crossings
// first.
bool novia_less(CONNECTION* a, CONNECTION* b) {
    if (int o = order(priority_of(a->strategy()), priority_of(b->strategy()))) return o < 0;
    const POINT a1 = a->end_a->centre(), a2 = a->end_b->centre();
    const POINT b1 = b->end_a->centre(), b2 = b->end_b->centre();
    const bool a_vertical = a1.x == a2.x, b_vertical = b1.x == b2.x;
    const bool a_horizontal = a1.y == a2.y, b_horizontal = b1.y == b2.y;
    if (a_vertical && b_vertical) {
        if (a1.y != b1.y) return a1.y > b1.y;
        return a1.x < b1.x;
    }
    if (a_horizontal && b_horizontal) {
        if (a1.x != b1.x) return a1.x < b1.x;
        return a1.y > b1.y;
    }
    if (int o = order(route_crossings(a), route_crossings(b))) return o < 0;
    return a1.y > b1.y;
}

// Order for the passes other than NOVIA and PPGVIA: priority first, then the connections that
// rip-up has troubled least, then the cheaper, shorter and less crossed ones.
bool pass_less(CONNECTION* a, CONNECTION* b) {
    if (int o = order(priority_of(a->strategy()), priority_of(b->strategy()))) return o < 0;
    if (int o = order(3 * ripup_attempts(a) + a->router_b, 3 * ripup_attempts(b) + b->router_b)) return o < 0;
    // Results count only when both sides have one, which makes the order circular in places. With
    // results 30, none, 20 and estimates 5, 6, 7, the first precedes the second and the second the
    // third by estimate, yet the third precedes the first by result.
    if (route_last_result(a) != 0 && route_last_result(b) != 0)
        if (int o = order(route_last_result(a), route_last_result(b))) return o < 0;
    if (int o = order(route_estimate(a), route_estimate(b))) return o < 0;
    if (int o = order(route_crossings(a), route_crossings(b))) return o < 0;
    return a->end_a->y > b->end_a->y;
}

// A connection needs both end pads and must not be gone before its coordinates may be read.
bool usable(const CONNECTION* c) {
    return c->end_a != nullptr && c->end_b != nullptr && !c->is_gone();
}

// ---- A run ----

class AUTOROUTER {
public:
    // Both references are kept for the whole run, and the options are written to: a stopped cycle
    // clears tidy in the caller's own copy.
    AUTOROUTER(DESIGNDOC& editor, AUTOROUTEOPTIONS& options) : editor_(editor), options_(options) {}
    int run();

private:
    bool cycle();
    void collect();
    void prepare();
    void count_crossings();
    void pass_loop();
    // The next pass after p; carry and level may change.
    int next_pass(int p, bool progress, int32_t& carry, int& level);
    void enter_ripup();
    int plane_via_step(std::vector<CONNECTION*>& selected);
    int plane_via_pad(CONNECTION* c, PADREC* pad, const POWERPLANE& plane);
    int ripup_step(std::vector<CONNECTION*>& selected);
    void restore();

    DESIGNDOC& editor_;
    AUTOROUTEOPTIONS& options_;
    // The connections still to be routed in this cycle. The MAZE and RETRY passes drop the routed
    // ones; after other passes these stay listed and are skipped by their kind.
    std::vector<CONNECTION*> work_;
    bool neck_ = false;
    // The design as written by enter_ripup() at its best state so far. It is meaningful only while
    // have_snapshot_ is set.
    MEMSTREAM snapshot_;
    bool have_snapshot_ = false;
    // The counters that belong to the snapshot. They change together with it, because restore()
    // puts them back beside the design.
    int32_t best_routed_ = 0;
    int32_t best_total_ = 0;
    // Stalemates retried under autotidy since the last better result; enter_ripup() sets it back
    // to zero when it saves one.
    int retries_ = 0;
};

// The connections option narrows the choice: 1 takes tagged connections, 2 takes open ones, and
// other values take both.
void AUTOROUTER::collect() {
    work_.clear();
    neck_ = false;
    for (int32_t i = 0; i < connection_list.count(); ++i) {
        CONNECTION* c = connection_list.at(i);
        if (!usable(c) || c->end_a->is_deleted() || c->end_b->is_deleted()) continue;
        const uint32_t kind = kind_of(c);
        if (kind != CONNECTION_OPEN && kind != CONNECTION_TAGGED) continue;
        if (options_.connections == 1 && kind != CONNECTION_TAGGED) continue;
        if (options_.connections == 2 && kind != CONNECTION_OPEN) continue;
        // Without a strategy nothing routes it, and a priority beyond the last level is never
        // selected: either would keep the passes going for ever.
        if (c->strategy() == nullptr || priority_of(c->strategy()) > LEVELS) continue;
        work_.push_back(c);
        neck_ = has_neck(c->strategy());
    }
}

// Covers the usable connections of the whole list and not just work_, because count_crossings()
// afterwards raises router_a on all of them and needs it to start from zero.
void AUTOROUTER::prepare() {
    const int32_t pitch = routing_area.pitch;
    for (int32_t i = 0; i < connection_list.count(); ++i) {
        CONNECTION* c = connection_list.at(i);
        if (!usable(c)) continue;
        // Waiting marks and rip-up counts from an earlier cycle are dropped here, so a retry gives
        // failed connections a new chance.
        c->state = (c->state & ~(ROUTE_WAITING | 0xFFFF0000u)) | ROUTE_PREPARED;
        c->router_a = 0;
        // Widened to 64 bits before subtracting, since two far apart 32-bit coordinates could
        // overflow.
        const int64_t dx = std::abs(int64_t{c->end_a->x} - c->end_b->x);
        const int64_t dy = std::abs(int64_t{c->end_a->y} - c->end_b->y);
        // The longer side counts once and the shorter twice, in grid steps, plus one. With 10
        // steps across and 3 up that is 10 + 6 + 1 = 17. The added one keeps the estimate above
        // zero, so completion ratios can be formed.
        set_estimate(c, static_cast<int32_t>(std::min<int64_t>(
                            std::max(dx, dy) / pitch + 2 * std::min(dx, dy) / pitch + 1, 0xFFFF)));
        set_last_result(c, 0);
        int32_t plane = -1;
        auto smt = [](const PADREC* p) {
            const PADSTYLE* s = p->style_object();
            return s != nullptr && s->is_smt() && !s->has_hole();
        };
        // A plane is looked for only if at least one end is a surface pad without a hole. The
        // first plane whose net the connection is open on is taken.
        if (smt(c->end_a) || smt(c->end_b))
            for (size_t k = 0; k < power_planes.size(); ++k)
                if (c->is_open_on_net(power_planes[k].net)) {
                    plane = static_cast<int32_t>(k);
                    break;
                }
        set_plane(c, plane);
        c->state &= ~ROUTE_RETRY;
        c->router_b = 0;
    }
}

// Counts for each usable connection how many other ratsnest lines cross it. Filing the lines in
// cells means that only lines meeting in a cell are compared, instead of every pair.
void AUTOROUTER::count_crossings() {
    // Lines filed in square cells by their boxes; a pair is tested in the first cell both meet.
    std::vector<CONNECTION*> lines;
    for (int32_t i = 0; i < connection_list.count(); ++i)
        if (usable(connection_list.at(i))) lines.push_back(connection_list.at(i));
    if (lines.size() < 2) return;
    BOX all;
    for (CONNECTION* c : lines) {
        all.extend(c->end_a->centre());
        all.extend(c->end_b->centre());
    }
    const int64_t span = std::max<int64_t>({int64_t{all.x2} - all.x1, int64_t{all.y2} - all.y1, 1});
    // Aims at about as many cells as lines. For 100 lines over a span of 1000 the side is 1000 /
    // 10 = 100; both the divisor and the side are kept at 1 or more.
    const int64_t side =
        std::max<int64_t>(span / std::max<int64_t>(1, static_cast<int64_t>(std::sqrt(lines.size()))), 1);
    // The extra column takes points on the far edge: with span 1000 and side 100, coordinate 1000
    // falls in cell 10, so 11 are needed. It also keeps cy * n + cx unique, which the decoding
    // below relies on.
    const int64_t n = span / side + 1;
    auto cell_of = [&](int32_t x, int32_t y) {
        return std::pair<int64_t, int64_t>{(int64_t{x} - all.x1) / side, (int64_t{y} - all.y1) / side};
    };
    std::unordered_map<int64_t, std::vector<int32_t>> cells;
    std::vector<BOX> boxes;
    for (size_t i = 0; i < lines.size(); ++i) {
        const BOX b = BOX::from_corners(lines[i]->end_a->centre(), lines[i]->end_b->centre());
        boxes.push_back(b);
        const auto [cx1, cy1] = cell_of(b.x1, b.y1);
        const auto [cx2, cy2] = cell_of(b.x2, b.y2);
        for (int64_t cy = cy1; cy <= cy2; ++cy)
            for (int64_t cx = cx1; cx <= cx2; ++cx)
                cells[cy * n + cx].push_back(static_cast<int32_t>(i));
    }
    for (auto& [key, members] : cells) {
        const int64_t cx = key % n, cy = key / n;
        for (size_t p = 0; p < members.size(); ++p)
            for (size_t q = p + 1; q < members.size(); ++q) {
                const int32_t i = members[p], j = members[q];
                CONNECTION* a = lines[static_cast<size_t>(i)];
                CONNECTION* b = lines[static_cast<size_t>(j)];
                BOX common = boxes[static_cast<size_t>(i)];
                if (!common.intersect(boxes[static_cast<size_t>(j)])) continue;
                // Two long lines can share several cells. The pair is handled only in the cell
                // that holds the low corner of their boxes' overlap, so it is counted once.
                if (cell_of(common.x1, common.y1) != std::pair<int64_t, int64_t>{cx, cy}) continue;
                const SEGMENT sa{a->end_a->centre(), a->end_b->centre()};
                const SEGMENT sb{b->end_a->centre(), b->end_b->centre()};
                // Lines that meet at a common end point do not count as crossing.
                if (sa.a == sb.a || sa.a == sb.b || sa.b == sb.a || sa.b == sb.b) continue;
                if (!boxes[static_cast<size_t>(i)].clip_test(sb)) continue;
                if (segment_intersection(sa, sb, nullptr) == 0) continue;
                // The count stops at 65535 instead of growing further.
                if (a->router_a < 0xFFFF) ++a->router_a;
                if (b->router_a < 0xFFFF) ++b->router_a;
            }
    }
}

// Returns 1 on all paths, also when the set-up fails or the design has no extent; the outcome is
// told by messages. The grid is set up before the first cycle because prepare() divides by the
// routing area's pitch.
int AUTOROUTER::run() {
    routing_pitch = LENGTH_INCH / AUTOROUTE_GRIDS[std::clamp(options_.grid, 0, 3)];
    const int64_t start = route_clock_ms();
    route_counters = ROUTECOUNTERS();
    BOX bounds;
    if (!object_list.bounds(0, bounds)) return 1;
    process_message("%s", message_text(MSG_AUTOROUTE_BUSY, "").c_str());
    // The set-up runs under a trap so that an error raised in it ends in a warning and a freed
    // grid.
    const int code = trap_run([&] {
        grid_setup(bounds, AUTOROUTE_GRIDS[std::clamp(options_.grid, 0, 3)], options_.cache);
        object_list.validate_all();
        copper_store.reset_tags();
        for (int32_t i = 0; i < strategy_table.count(); ++i)
            strategy_prepare_grids(*strategy_table.strategy_at(i));
    });
    if (code != 0) {
        warning_by_id(MSG_AUTOROUTE_FAILED, "si", ERRORTRAP::message(), route_counters.attempts);
        grid_free_all();
        return 1;
    }
    build_power_plane_list();
    layout_hooks()->redraw_all();
    // cycle() returns true only after a stalemate that is to be retried. With route off no cycle
    // runs at all.
    while (options_.route && cycle()) {
    }
    if (options_.tidy) {
        status_message("%s", message_text(MSG_AUTOROUTE_TIDY, "").c_str());
    } else if (route_counters.total > 0) {
        show_route_time(start, route_clock_ms(),
                        static_cast<int>(int64_t{route_counters.routed} * 100 / route_counters.total));
    } else {
        error_message("%s", message_text(MSG_AUTOROUTE_NOTHING, "").c_str());
    }
    grid_free_all();
    power_planes.clear();
    return 1;
}

// Does one full attempt, from gathering the connections to judging how it ended. Returns true if
// another should follow.
bool AUTOROUTER::cycle() {
    collect();
    prepare();
    count_crossings();
    ROUTECOUNTERS& k = route_counters;
    // Set by the first cycle that finds work. Later cycles keep total and routed, so the progress
    // figures span the whole run.
    if (k.total == 0) {
        k.total = static_cast<int32_t>(work_.size());
        k.routed = 0;
        k.shown_best = 0;
    }
    k.failed = 0;
    copper_store.clear_track_work_bits();
    k.stalemate = 0;
    k.stalemate_limit = 5;
    bool again = false;
    // The fanout groups are built inside the trap and freed after it, so they are released however
    // the passes end.
    const int code = trap_run([&] {
        build_fanout_groups();
        pass_loop();
    });
    if (code == AUTOROUTE_STALEMATE) {
        // With infinite set the retry counter is not touched. Otherwise autotidy allows three
        // retries, and a fourth stalemate without a better result in between stops the run.
        if (options_.infinite || (options_.autotidy && ++retries_ <= AUTOTIDY_RETRIES)) {
            again = true;
        } else {
            warning_by_id(MSG_AUTOROUTE_STOPPED, "s", ERRORTRAP::message());
            options_.tidy = 0;
        }
    } else if (code == AUTOROUTE_ENDED || code == 3) {
        warning_by_id(MSG_AUTOROUTE_STOPPED, "s", ERRORTRAP::message());
        options_.tidy = 0;
    } else if (code != 0) {
        warning_by_id(MSG_AUTOROUTE_FAILED, "si", ERRORTRAP::message(), k.attempts);
        options_.tidy = 0;
    }
    free_fanout_groups();
    // Goes back if more connections are left open than in the snapshot: 85 of 100 routed against a
    // saved 90 leaves 15 against 10. A retry restores without asking; a stopped run asks first.
    if (k.total - k.routed > best_total_ - best_routed_ && have_snapshot_ &&
        (again ||
         layout_hooks()->ask_question(MSG_AUTOROUTE_RESTORE, message_text(MSG_AUTOROUTE_RESTORE, ""))))
        restore();
    if (again) {
        status_message("%s", message_text(MSG_AUTOROUTE_RETRY, "").c_str());
        grid_invalidate_all(BOX());
        layout_hooks()->redraw_all();
    } else {
        layout_hooks()->redraw_all();
    }
    return again;
}

// The work list is emptied first because it holds pointers into the design that is about to be
// read over; the next cycle gathers it anew. The stream must be rewound, as writing left it at its
// end.
void AUTOROUTER::restore() {
    work_.clear();
    snapshot_.seek(0, SEEK_SET);
    autoroute_restore(editor_, snapshot_);
    route_counters.routed = best_routed_;
    route_counters.total = best_total_;
}

// Runs passes until the routed count reaches the total. The other ways out are raised errors: an
// empty work list, rip-up switched off or without result, a stalemate or a user break.
void AUTOROUTER::pass_loop() {
    int level = 1, pass = PASS_NOVIA;
    int32_t carry = 0;
    std::vector<CONNECTION*> selected;
    ROUTECOUNTERS& k = route_counters;
    while (k.routed < k.total) {
        if (work_.empty()) raise_ended(AUTOROUTE_STACK_EMPTY);
        // A carry of zero means no limit was handed on, so the pass starts with the strict one.
        // The carry is used up here and must be found anew below.
        const int32_t limit = carry == 0 ? FIRST_LIMIT : carry;
        carry = 0;
        select_for_pass(work_, level, pass, limit, selected);
        bool progress = false;
        if (!selected.empty()) {
            if (pass == PASS_PLANE_VIA) {
                progress = plane_via_step(selected) != 0;
            } else if (pass == PASS_RIPUP) {
                if (!options_.ripup) raise_ended(AUTOROUTE_RIPUP_OFF);
                if (ripup_step(selected)) {
                    progress = true;
                    k.failed = 0;
                }
            } else {
                progress = route_pass(selected, pass, limit) != 0;
            }
        }
        // After a search pass the routed connections leave the work list, and the cheapest path
        // refused for its cost sets the limit of the next round.
        if (pass == PASS_MAZE || pass == PASS_RETRY) {
            std::vector<CONNECTION*> left;
            int32_t smallest = 0;
            for (CONNECTION* c : work_) {
                if (kind_of(c) == ROUTE_ROUTED) {
                    set_kind(c, ROUTE_DONE);
                    continue;
                }
                left.push_back(c);
                // Without a result, or while waiting for rip-up, a raised limit would not help a
                // connection, so it has no say in the carry.
                if (route_last_result(c) == 0 || route_estimate(c) == 0 || (c->state & ROUTE_WAITING))
                    continue;
                if (pass == PASS_RETRY && (c->state & ROUTE_RETRY)) continue;
                // An estimate of 17 and a path cost of 30 give ratio 300 / 17 = 17, hence a carry
                // of 22. At that limit the path refused at 10 can be accepted.
                const int32_t v = route_completion_ratio(c) + CARRY_MARGIN;
                if (smallest == 0 || v < smallest) smallest = v;
            }
            work_.swap(left);
            carry = smallest;
        }
        pass = next_pass(pass, progress, carry, level);
    }
}

// With planes present, level 1 runs NOVIA, PPGVIA and MAZE. MAZE repeats while it routes something
// or leaves a carry; then level 2 starts again at NOVIA, and so on. After level 10 the sequence
// goes on to NECK or straight to RIP-UP, and from there to RETRY.
int AUTOROUTER::next_pass(int p, bool progress, int32_t& carry, int& level) {
    int to = p;
    switch (p) {
    case PASS_NOVIA:
        to = power_planes.empty() ? PASS_MAZE : PASS_PLANE_VIA;
        break;
    case PASS_PLANE_VIA:
        to = PASS_MAZE;
        break;
    case PASS_MAZE:
        // Both conditions are needed: a pass that routed nothing may still have refused a path
        // that the carry will let in.
        if (!progress && carry == 0) {
            if (level < LEVELS) {
                ++level;
                to = PASS_NOVIA;
            } else {
                to = neck_ ? PASS_NECK : PASS_RIPUP;
            }
        }
        break;
    case PASS_NECK:
        to = PASS_RIPUP;
        break;
    case PASS_RIPUP:
        to = PASS_RETRY;
        carry = FIRST_LIMIT;
        break;
    default:
        to = !progress && carry == 0 ? PASS_NOVIA : PASS_RETRY;
        break;
    }
    // Tested on the target and not in the cases, so that the snapshot is taken whichever pass
    // leads into rip-up.
    if (to == PASS_RIPUP) enter_ripup();
    return to;
}

// Saves the design on the way into rip-up if more connections are routed than at the last save.
// With nothing routed yet no snapshot is made, and cycle() then has nothing to restore.
void AUTOROUTER::enter_ripup() {
    ROUTECOUNTERS& k = route_counters;
    if (k.routed > best_routed_) {
        best_routed_ = k.routed;
        best_total_ = k.total;
        snapshot_.clear();
        if (!layout_write(editor_, snapshot_)) ERRORTRAP::raise_out_of_memory();
        have_snapshot_ = true;
        k.stalemate_limit = k.stalemate + 5;
        retries_ = 0;
    } else if (k.stalemate > k.stalemate_limit) {
        ERRORTRAP::raise(AUTOROUTE_STALEMATE, "%s", AUTOROUTE_STALEMATE_TEXT);
    }
}

// Joins a pad to its power plane by a short route with a via. Returns -1 if the pad's island
// already has a pad on a plane layer, 1 if a route was committed and 0 if none was found or the
// commit refused it.
int AUTOROUTER::plane_via_pad(CONNECTION* c, PADREC* pad, const POWERPLANE& plane) {
    PTRARRAY pads, tracks;
    grid_collect_island(pad, pads, tracks);
    for (int32_t i = 0; i < pads.count(); ++i)
        if (static_cast<PADREC*>(pads.at(i))->layers.intersects(plane.layers)) return -1;
    // The context gets the pad's layers as well as the plane's, because the via has to reach from
    // one to the other.
    LAYERSET span = pad->layers;
    span.add(plane.layers);
    select_routing_context(c->strategy(), PASS_PLANE_VIA, span);
    ++route_counters.attempts;
    CELLQUEUE cells(MAZE_FLOOD_QUEUE);
    grid_mark_pin(pad, MARK_END, &cells);
    ROUTE route(1, 0);
    GRIDCELL out, finish;
    const int32_t layer = grid_first_layer_of(pad->layers);
    int result = 0;
    if (layer >= 0 &&
        maze_route(grid_cell_from_point(pad->centre(), layer), out, route, cells, MAZE_PLANE_VIA, &finish)) {
        attach_route_end(route, pad, finish, cells);
        route.simplify();
        result = route.commit(0, 1) ? 1 : 0;
        if (result) grid_invalidate_all(route.compute_extent());
    }
    grid_queue_pad_all(pad);
    return result;
}

// Tries both ends of each selected connection, then marks as routed those whose ends are now
// joined through the plane. They need no track of their own.
int AUTOROUTER::plane_via_step(std::vector<CONNECTION*>& selected) {
    std::vector<NET> reached, on_plane;
    int any = 0;
    for (CONNECTION* c : selected) {
        const STRATEGY* s = c->strategy();
        const int32_t plane = route_plane(c);
        if (s == nullptr || plane < 0 || plane >= static_cast<int32_t>(power_planes.size())) continue;
        poll_break();
        show_route_progress(s, route_pass_names[PASS_PLANE_VIA]);
        for (PADREC* pad : {c->end_a, c->end_b}) {
            const int r = plane_via_pad(c, pad, power_planes[static_cast<size_t>(plane)]);
            if (r == 1) reached.push_back(pad->net);
            if (r == -1) on_plane.push_back(pad->net);
        }
    }
    // The objects are told about the new copper before the pins are grouped, so that the grouping
    // sees the nets as they now stand.
    for (NET net : reached) {
        for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
            o->net_changed(net);
        on_plane.push_back(net);
    }
    // A net can be listed by several pads; duplicates are removed so that it is grouped once.
    std::sort(on_plane.begin(), on_plane.end());
    on_plane.erase(std::unique(on_plane.begin(), on_plane.end()), on_plane.end());
    for (NET net : on_plane) {
        connection_list.group_net_pins(net);
        // Ends count as joined when they share a group number. Negative numbers are ruled out
        // first, since two equal ones would otherwise pass as joined.
        for (CONNECTION* c : selected)
            if (kind_of(c) != ROUTE_ROUTED && kind_of(c) != ROUTE_DONE && c->is_open_on_net(net) &&
                c->end_a->group >= 0 && c->end_a->group == c->end_b->group) {
                set_kind(c, ROUTE_ROUTED);
                ++route_counters.routed;
                any = 1;
            }
        connection_list.clear_groups();
    }
    return any;
}

int AUTOROUTER::ripup_step(std::vector<CONNECTION*>& selected) {
    int ripped = 0;
    for (CONNECTION* c : selected) {
        // Only connections that a search pass has marked as waiting are candidates here.
        if (!(c->state & ROUTE_WAITING)) continue;
        poll_break();
        flash_line(c);
        select_routing_context(c->strategy(), PASS_RIPUP, LAYERSET());
        show_route_progress(c->strategy(), route_pass_names[PASS_RIPUP]);
        CELLQUEUE a(MAZE_FLOOD_QUEUE), b(MAZE_FLOOD_QUEUE);
        grid_mark_pin(c->end_a, MARK_START, &a);
        grid_mark_pin(c->end_b, MARK_END, &b);
        // The rip-up search: the routes that block the connection. None are ever found here.
        c->state += ROUTE_RIPUP_STEP;
        grid_queue_pad(c->end_a);
        grid_queue_pad(c->end_b);
        flash_line(c);
    }
    copper_store.release_free_chunks();
    if (!ripped) raise_ended(AUTOROUTE_NOT_MOVEABLE);
    return ripped;
}

} // namespace

// ---- The connection's data ----

int32_t route_crossings(const CONNECTION* c) {
    return c->router_a;
}
int32_t route_estimate(const CONNECTION* c) {
    return static_cast<int32_t>(c->router_d & 0xFFFFu);
}
int32_t route_last_result(const CONNECTION* c) {
    // The field is unsigned, so values above the signed range are capped and cannot turn negative.
    return static_cast<int32_t>(std::min<uint32_t>(c->router_c, INT32_MAX));
}
// The path's cost in tenths of the estimate, rounded down: cost 34 for an estimate of 17 gives 20.
// An estimate of zero gives 0.
int32_t route_completion_ratio(const CONNECTION* c) {
    const int32_t e = route_estimate(c);
    return e > 0 ? static_cast<int32_t>(int64_t{route_last_result(c)} * 10 / e) : 0;
}
int32_t route_plane(const CONNECTION* c) {
    return static_cast<int32_t>(c->router_d >> 16) - 1;
}

// Reverses the division that run() uses to set routing_pitch. A pitch that matches no entry gives
// index 0.
int32_t autoroute_grid_index(int32_t pitch) {
    for (int32_t i = 0; i < 4; ++i)
        if (LENGTH_INCH / AUTOROUTE_GRIDS[i] == pitch) return i;
    return 0;
}

// Counts from the first call, so only differences between two readings mean something. The steady
// clock does not jump when the system time is set.
int64_t route_clock_ms() {
    static const auto started = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
        .count();
}

void autoroute_before_restore() {
    // Nothing runs on the design in the background yet; the zones' worker is stopped here
    // once it exists (its pending messages stay harmless: they name areas, not objects).
}

// Reads a saved design back into the document and renews what was derived from the old one: copper
// tags, grid and plane list. The result of layout_read() is returned.
int autoroute_restore(DESIGNDOC& editor, STREAM& copy) {
    autoroute_before_restore();
    // What the document knows apart from the design itself is kept.
    const int32_t loaded = editor.loaded_from_file, read_only = editor.read_only;
    // The queues are emptied before the read, so that nothing queued for the old design is worked
    // off against the new one.
    for (auto& [key, context] : routing_contexts)
        context->queued.clear();
    const int read = layout_read(editor, copy);
    // The read may set these flags for a freshly loaded file, so the values saved above are put
    // back afterwards. The document then counts as modified.
    editor.loaded_from_file = loaded;
    editor.read_only = read_only;
    editor.modified = 1;
    layout_hooks()->restart_mode();
    copper_store.reset_tags();
    grid_forget_design();
    build_power_plane_list();
    return read;
}

// Keeps one entry per net: if two objects supply the same net on different layers, their layers
// are merged into it. Objects without a net are left out.
void build_power_plane_list() {
    power_planes.clear();
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        NET net = nullptr;
        LAYERSET layers;
        if (!o->get_power_plane(net, layers) || net == nullptr) continue;
        auto same = std::find_if(power_planes.begin(), power_planes.end(),
                                 [&](const POWERPLANE& p) { return p.net == net; });
        if (same != power_planes.end())
            same->layers.add(layers);
        else
            power_planes.push_back({net, layers});
    }
}

// The NOVIA pass takes bus connections and those that run nearly along an axis or at exactly 45
// degrees, provided the strategy has two or more copper layers.
int novia_selectable(CONNECTION* c) {
    const STRATEGY* s = c->strategy();
    if (s == nullptr || routing_layer_count(s) < 2) return 0;
    if (s->kind == STRATEGY_BUS) return 1;
    const int64_t a = std::abs(int64_t{c->end_a->x} - c->end_b->x);
    const int64_t b = std::abs(int64_t{c->end_a->y} - c->end_b->y);
    // With sides of 1000 and 300 the ratio is 0.3 and the connection is taken; with 1000 and 500
    // it is 0.5 and refused. Equal sides give 0, which admits exact diagonals and avoids 0 / 0 for
    // coinciding ends.
    const double r = a == b ? 0.0 : static_cast<double>(std::min(a, b)) / static_cast<double>(std::max(a, b));
    return r < 0.42;
}

// Fills out with the connections that a pass should try, in the order to try them, and returns
// their number. It is not a pure query: selecting for rip-up also clears ROUTE_RETRY on the
// connections it looks at.
int32_t select_for_pass(std::vector<CONNECTION*>& work, int level, int pass, int32_t limit,
                        std::vector<CONNECTION*>& out) {
    out.clear();
    for (CONNECTION* c : work) {
        const STRATEGY* s = c->strategy();
        // Levels add up: at level 3 the priorities up to 3 are all considered, so leftovers of
        // earlier levels get another try.
        if (s == nullptr || priority_of(s) > level) continue;
        if (pass == PASS_NECK && !has_neck(s)) continue;
        const uint32_t kind = kind_of(c);
        if (kind == ROUTE_ROUTED || kind == ROUTE_DONE) continue;
        if (c->end_a == nullptr || c->end_b == nullptr || c->end_a->is_deleted() || c->end_b->is_deleted())
            continue;
        // A connection without a result is tried. One whose last path was too dear waits until the
        // limit reaches its ratio: 17 is passed over at limit 10 and taken at 22.
        auto maze_test = [&] {
            if (c->state & ROUTE_WAITING) return false;
            return !(route_last_result(c) != 0 && route_completion_ratio(c) > limit);
        };
        bool take = true;
        switch (pass) {
        case PASS_NOVIA:
            take = novia_selectable(c) != 0;
            break;
        case PASS_PLANE_VIA:
            take = route_plane(c) >= 0;
            break;
        case PASS_MAZE:
            take = maze_test();
            break;
        case PASS_RIPUP:
            c->state &= ~ROUTE_RETRY;
            break;
        case PASS_RETRY:
            take = (c->state & ROUTE_RETRY) ? route_plane(c) < 0 : maze_test();
            break;
        default:
            break;
        }
        if (take) out.push_back(c);
    }
    // The PPGVIA pass alone keeps the order of the work list.
    if (pass == PASS_NOVIA)
        merge_sort(out, novia_less);
    else if (pass != PASS_PLANE_VIA)
        merge_sort(out, pass_less);
    return static_cast<int32_t>(out.size());
}

// Translates a strategy into the global router settings for one pass. It must be called before
// route_connection(), which reads the layers and trace styles from the router. The strategy must
// not be null.
ROUTECONTEXT* select_routing_context(const STRATEGY* s, int pass, LAYERSET plane) {
    // Must hold both layers of each pair and one more entry for the plane, so a longer layer_pairs
    // needs a larger array.
    LAYERSET values[9];
    int32_t count = 0;
    for (const LAYERPAIR& p : s->layer_pairs) {
        values[count++] = p.a;
        values[count++] = p.b;
    }
    const int32_t trace = std::max(trace_index(s->trace_style, 0), 0);
    // Outside the NECK pass, or without a neck style, the second style is the same as the first.
    // An unknown name ends up at the first style's index.
    const int32_t second =
        pass == PASS_NECK && has_neck(s) ? std::max(trace_index(s->neck_style, trace), 0) : trace;
    int32_t track[6], pad[6];
    s->clearances(ITEM_TRACK, track);
    s->clearances(ITEM_PAD, pad);
    // The routing layers' span, by the via type.
    uint32_t mask = 0;
    for (int32_t i = 0; i < count; ++i)
        if (values[i].value != LAYERSET_NONE) mask |= values[i].mask() & 0xFFFFu;
    LAYERSET span;
    if (pass == PASS_PLANE_VIA && plane.value != LAYERSET_NONE) {
        // The plane's layer is routed to as well: the via must reach it.
        const uint32_t both = plane.mask() & 0xFFFFu;
        // The bit scans are undefined for zero, hence the test. A plane on layers 2 and 5 has mask
        // 0x24, and the span becomes 2 to 5.
        if (both != 0) {
            values[count++] = LAYERSET(LAYERSET_NONE | both);
            span.set_range(__builtin_ctz(both), 31 - __builtin_clz(both));
        }
    } else {
        // Leaves out layers 0 and 15, the outer ones. Routing layers 0, 2 and 5 give inner mask
        // 0x24: from the top the via spans 0 to 5, from the bottom 2 to 15, and buried 2 to 5.
        // Without inner layers it spans all copper.
        const uint32_t inner = mask & 0x7FFEu;
        const int lowest_inner = inner ? __builtin_ctz(inner) : -1;
        const int highest_inner = inner ? 31 - __builtin_clz(inner) : -1;
        switch (s->layer_mode) {
        case 1: // blind from the top
            span = inner ? LAYERSET() : LAYERSET(LAYERSET_ALL_COPPER);
            if (inner) span.set_range(0, highest_inner);
            break;
        case 2: // blind from the bottom
            span = inner ? LAYERSET() : LAYERSET(LAYERSET_ALL_COPPER);
            if (inner) span.set_range(lowest_inner, 15);
            break;
        case 3: // buried
            span = inner ? LAYERSET() : LAYERSET(LAYERSET_ALL_COPPER);
            if (inner) span.set_range(lowest_inner, highest_inner);
            break;
        default:
            span = LAYERSET(LAYERSET_ALL_COPPER);
            break;
        }
    }
    const int32_t via = pad_styles.find(s->via_style, -1);
    ROUTECONTEXT* c = routing_context_select(values, count, trace, second, track, span, via, pad);
    router.strategy = s;
    router.diagonals = diagonals_of(s);
    router.corners = corners_of(s);
    router.kind = s->kind;
    return c;
}

// Leads the end of a path from the centre of its grid cell to the pad itself. Nothing is changed
// if the cell is neither end of the route, already lies on the pad's centre and layer, or is not
// among the cells marked for the pad.
void attach_route_end(ROUTE& route, PADREC* pad, GRIDCELL cell, const CELLQUEUE& marked) {
    if (route.first == nullptr || pad == nullptr) return;
    const POINT at = grid_cell_to_point(cell);
    const bool at_first = route.first->x == at.x && route.first->y == at.y;
    const bool at_last = !at_first && route.last->x == at.x && route.last->y == at.y;
    if (!at_first && !at_last) return;
    if (pad->centre() == at && pad->layers.has_layer(cell.layer)) return;
    if (marked.find(cell) < 0) return;
    ROUTEVERTEX* end = at_first ? route.first : route.last;
    PTRARRAY pads, tracks;
    grid_collect_island(pad, pads, tracks);
    const int32_t half = routing_area.half_pitch;
    auto add_at_end = [&](POINT p, int32_t layer, int32_t style) {
        if (at_first)
            route.prepend_vertex(p.x, p.y, layer, style, nullptr);
        else
            route.append_vertex(p.x, p.y, layer, style, nullptr);
    };
    // The path may have ended at another pad of the same island, so each pad on the cell's layer
    // is looked at until one fits.
    for (int32_t i = 0; i < pads.count(); ++i) {
        auto* p = static_cast<PADREC*>(pads.at(i));
        if (!p->layers.has_layer(cell.layer)) continue;
        if (p->flags & PAD_FANOUT) {
            CELLQUEUE escapes(2);
            // A path that ends in an escape cell of a fanout pad stops outside the pad and is led
            // in straight, to the edge first and then to the centre. A row is entered along y,
            // other groups along x.
            if (fanout_push_escape_cells(p->owner, p, escapes) && escapes.find(cell) >= 0) {
                const FANOUTGROUP* g = fanout_group_of(p->owner, p);
                const BOX e = p->extent_of(0);
                POINT edge = p->centre();
                if (g->kind == FANOUT_ROW)
                    edge.y += (at.y >= p->y ? 1 : -1) * ((e.y2 - e.y1) / 2);
                else
                    edge.x += (at.x >= p->x ? 1 : -1) * ((e.x2 - e.x1) / 2);
                const int32_t style = std::max(trace_index("FANOUT", router.trace_style), 0);
                add_at_end(edge, cell.layer, style);
                add_at_end(p->centre(), cell.layer, style);
                return;
            }
        }
        // The pad that belongs to the cell has its centre within half a pitch on both axes.
        if (std::abs(int64_t{p->x} - at.x) > half || std::abs(int64_t{p->y} - at.y) > half) continue;
        // The segment touching the pad leaves the first vertex but enters the last one.
        ROUTESEGMENT* s = at_first ? end->out : end->in;
        if (end->via || s == nullptr || !p->layers.has_layer(s->layer)) {
            // A via (or a lone vertex) beside the pad: a short track on the pad's layer joins them.
            add_at_end(p->centre(), cell.layer, router.trace_style);
            return;
        }
        // The end segment keeps its direction up to where it enters the pad.
        SEGMENT piece{{s->x1, s->y1}, {s->x2, s->y2}};
        ROUTEVERTEX* moved = end;
        // Take a pad box from 80 to 120 around (100, 100) and a path from (105, 100) to the right.
        // The track is split at (120, 100) and the end moves to (100, 100), so only the piece
        // within the pad changes.
        if (piece.clip(p->extent_of(0))) {
            const POINT entry = at_first ? piece.b : piece.a;
            ROUTECURSOR cursor{at_first ? end : end->prev, s};
            route.split_segment(cursor, entry.x, entry.y);
            // Splitting inserts a vertex, so the end is fetched from the route again.
            moved = at_first ? route.first : route.last;
        }
        moved->x = p->x;
        moved->y = p->y;
        // Segments carry coordinates of their own, which have to follow the moved vertex.
        ROUTE::sync_segments(moved);
        return;
    }
}

// Searches a path for one connection, judges its cost and commits it. Returns 1 only if the copper
// then joins both pads. The caller must have selected the routing context and counts the routed
// connection itself.
int route_connection(CONNECTION* c, int pass, int32_t limit) {
    ROUTECOUNTERS& k = route_counters;
    ++k.attempts;
    PADREC* a = c->end_a;
    PADREC* b = c->end_b;
    const int32_t la = grid_first_layer_of(a->layers), lb = grid_first_layer_of(b->layers);
    // A pad with no layer the grid routes on cannot be searched from. In the search passes the
    // connection is set waiting, so that they do not pick it again.
    if (la < 0 || lb < 0) {
        set_last_result(c, 0);
        if (pass == PASS_MAZE || pass == PASS_RETRY) {
            c->state |= ROUTE_WAITING;
            ++k.failed;
        }
        return 0;
    }
    const GRIDCELL ca = grid_cell_from_point(a->centre(), la), cb = grid_cell_from_point(b->centre(), lb);
    CELLQUEUE marks_a(MAZE_FLOOD_QUEUE), marks_b(MAZE_FLOOD_QUEUE);
    grid_mark_pin(a, MARK_START, &marks_a);
    grid_mark_pin(b, MARK_END, &marks_b);
    ROUTE route(1, 0);
    int32_t result = 0;
    GRIDCELL first_cell = ca, last_cell = cb;
    bool straight = false;
    // Also taken when both pads fall in the same cell, where a search would have no distance to
    // cover. The first routing layer common to both pads is used, or else the first one of pad a.
    if (fanout_pads_adjacent(a, b) || ca.index == cb.index) {
        // Neighbours: the straight run between the centres.
        int32_t layer = la;
        for (int32_t i = 0; i < router.layer_count; ++i)
            if (a->layers.has_layer(router.layers[i]) && b->layers.has_layer(router.layers[i])) {
                layer = router.layers[i];
                break;
            }
        route.append_vertex(a->x, a->y, layer, router.trace_style, nullptr);
        route.append_vertex(b->x, b->y, layer, router.trace_style, nullptr);
        // A cost of 1 against an estimate of at least 1 gives a ratio of 10 or less, which fits
        // the first limit.
        result = 1;
        straight = true;
    } else if (pass == PASS_NOVIA) {
        result = pattern_route(ca, cb, route, &marks_b);
    } else {
        GRIDCELL out, finish;
        const int mode = pass == PASS_CLEANUP ? MAZE_CLEANUP : MAZE_NORMAL;
        result = maze_route(ca, out, route, marks_b, mode, &finish);
        first_cell = out;
        last_cell = finish;
    }
    // Must precede the test below, which reads the stored result through route_completion_ratio().
    // It also stays behind when the path is refused, and the carry is worked out from it.
    set_last_result(c, result);
    bool routed = false;
    bool failed = false;
    if (result != 0) {
        bool accepted;
        // NECK takes whatever path it finds, CLEANUP compares the plain cost, and the other passes
        // compare the ratio. A limit of 0 accepts everything.
        if (pass == PASS_NECK)
            accepted = true;
        else if (pass == PASS_CLEANUP)
            accepted = limit == 0 || result <= limit;
        else
            accepted = limit == 0 || route_completion_ratio(c) <= limit;
        // A path refused for its cost is not a failure: the connection stays free of ROUTE_WAITING
        // and comes back when the limit has risen.
        if (accepted) {
            c->state &= ~(ROUTE_RETRY | ROUTE_WAITING);
            const STYLE* second = router.second_style < trace_styles.count()
                                      ? trace_styles.style(router.second_style)
                                      : nullptr;
            route.neck_style = second != nullptr ? second->name() : nullptr;
            route.work_bits = static_cast<uint32_t>(c->router_b) << 16;
            // The straight run already starts and ends on the pad centres.
            if (!straight) {
                attach_route_end(route, a, first_cell, marks_a);
                attach_route_end(route, b, last_cell, marks_b);
            }
            route.simplify();
            if (route.commit(0, 1)) {
                grid_invalidate_all(route.compute_extent());
                if (copper_store.pads_connected(a, b)) {
                    set_kind(c, ROUTE_ROUTED);
                    routed = true;
                } else {
                    internal_error(AUTOROUTE_NO_CONNECTIVITY, net_text(a->net), k.attempts);
                    failed = true;
                }
            } else {
                failed = true;
            }
        }
    } else if (pass == PASS_MAZE || pass == PASS_RETRY) {
        failed = true;
    }
    // A path the commit refused, or copper that does not join the pads, waits for rip-up like a
    // path not found: otherwise the same pass would find and refuse it for ever.
    if (failed && !(c->state & ROUTE_WAITING)) {
        c->state |= ROUTE_WAITING;
        ++k.failed;
    }
    if (routed) {
        grid_queue_pad_all(a);
    } else {
        grid_queue_pad(a);
        grid_queue_pad(b);
    }
    return routed ? 1 : 0;
}

// Tries the selected connections in order and returns 1 if at least one was routed, which
// pass_loop() takes as progress.
int route_pass(std::vector<CONNECTION*>& selected, int pass, int32_t limit) {
    int any = 0;
    for (CONNECTION* c : selected) {
        if (kind_of(c) == ROUTE_ROUTED) continue;
        // Asked before the line is flashed: the exclusive-or drawing comes in pairs, and a break
        // between the two would leave the line inverted.
        poll_break();
        flash_line(c);
        const STRATEGY* s = c->strategy();
        select_routing_context(s, pass, LAYERSET());
        show_route_progress(s, route_pass_names[pass]);
        const int routed = route_connection(c, pass, limit);
        flash_line(c);
        if (routed) {
            if (DVC* view = edit_view()) copper_store.draw_changes(*view);
            ++route_counters.routed;
            any = 1;
        }
    }
    return any;
}

void show_route_progress(const STRATEGY* strategy, const char* pass_name) {
    ROUTECOUNTERS& k = route_counters;
    // A total of 0 shows as 100 percent, which also avoids dividing by zero.
    const int percent = k.total == 0 ? 100 : static_cast<int>(int64_t{k.routed} * 100 / k.total);
    // Keeps the highest count shown, since routed can drop when a snapshot is restored.
    k.shown_best = std::max(k.shown_best, k.routed);
    set_status_fields("MCCCCCCC", 50, 100, 75, 75, 50, 75, 400);
    status_message("%s", message_text(MSG_AUTOROUTE_PROGRESS, "ssiiiii", pass_name,
                                      strategy != nullptr ? strategy->name : "", k.total, k.routed, k.failed,
                                      k.shown_best, percent)
                             .c_str());
}

// Gives the two largest units that apply and cuts off the rest: 59999 ms is 59 seconds, 125000 ms
// is 2 minutes and 5 seconds, and 3725000 ms is 1 hour and 2 minutes.
std::string route_time_text(int64_t elapsed_ms, int percent) {
    auto plural = [](int64_t n) { return n == 1 ? "" : "s"; };
    int64_t seconds = elapsed_ms / 1000;
    char text[160];
    if (seconds >= 60) {
        int64_t minutes = elapsed_ms / 60000;
        seconds %= 60;
        if (minutes >= 60) {
            const int64_t hours = minutes / 60;
            minutes %= 60;
            std::snprintf(text, sizeof text,
                          "%d%% of selected routes completed in %ld hour%s and %ld minute%s", percent,
                          static_cast<long>(hours), plural(hours), static_cast<long>(minutes),
                          plural(minutes));
        } else {
            std::snprintf(text, sizeof text,
                          "%d%% of selected routes completed in %ld minute%s and %ld second%s", percent,
                          static_cast<long>(minutes), plural(minutes), static_cast<long>(seconds),
                          plural(seconds));
        }
    } else {
        std::snprintf(text, sizeof text, "%d%% of selected routes completed in %ld second%s", percent,
                      static_cast<long>(seconds), plural(seconds));
    }
    return text;
}

void show_route_time(int64_t start_ms, int64_t now_ms, int percent) {
    info_message("'%s'", route_time_text(now_ms - start_ms, percent).c_str());
}

int autoroute_run(DESIGNDOC& editor, AUTOROUTEOPTIONS& options) {
    return AUTOROUTER(editor, options).run();
}

// Returns 0 if the form is not confirmed and 1 after a run, whatever the run achieved. The options
// are the global ones, so the choices are still there next time.
int autoroute(DESIGNDOC& editor) {
    AUTOROUTEOPTIONS& options = autoroute_options;
    // Set before the form opens, so that it starts from the pitch now in force.
    options.grid = autoroute_grid_index(routing_pitch);
    if (autoroute_form(options) != 1) return 0;
    autoroute_run(editor, options);
    return 1;
}
