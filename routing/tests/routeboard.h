#pragma once
// Small boards for the autorouter's tests: components of through-hole or surface-mount pins
// placed by their pins' board positions, nets between them, the ratsnest, and what a run shows
// (status lines, warnings, internal errors, questions) with the program's own message texts.
// The strategy "SIGNAL" routes with trace style "T10" (10 th) and via style "V40" on top and
// bottom copper, 10 th clearances.
#include <string>
#include <vector>

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include "core/strtable.h"
#include "core/tests/reslib.h"
#include "core/uihooks.h"
#include "layout/component.h"
#include "layout/connectionlist.h"
#include "layout/layouthooks.h"
#include "layout/msgtext.h"
#include "layout/tests/board_fixture.h"
#include "output/bmpdvc.h"
#include "output/testdevices/filedevices.h"
#include "routing/autoroute.h"
#include "routing/autoroutemessages.h"
#include "routing/drccheck.h"
#include "routing/drcerrors.h"
#include "routing/drcmarker.h"

constexpr int32_t TH = LENGTH_MIL;

// What a run shows and asks, answered as a test wants.
class RUNLOG : public UIHOOKS, public LAYOUTHOOKS {
public:
    RUNLOG() : old_ui_(set_ui_hooks(this)), old_layout_(set_layout_hooks(this)) {
        strtable_set_module(program_library());
    }
    ~RUNLOG() override {
        set_layout_hooks(old_layout_);
        set_ui_hooks(old_ui_);
        strtable_set_module(nullptr);
    }
    bool has_main_window() override { return true; }
    int show_status(char kind, const char* text, int, int, COLORREF, COLORREF, int) override {
        shown.push_back(std::string(1, kind) + ":" + (text ? text : ""));
        return 1;
    }
    void alert_warning(const char* text) override { warnings.push_back(text ? text : ""); }
    int internal_error(const char* text) override {
        internal.push_back(text ? text : "");
        return 1;
    }
    bool ask_question(int id, const std::string&) override {
        questions.push_back(id);
        return answer;
    }
    void restart_mode() override { ++restarts; }
    int user_abort() override { return abort_after >= 0 && ++polls > abort_after; }

    // The status lines of a kind.
    std::vector<std::string> of_kind(char kind) const {
        std::vector<std::string> out;
        for (const std::string& s : shown)
            if (s[0] == kind) out.push_back(s.substr(2));
        return out;
    }

    std::vector<std::string> shown, warnings, internal;
    std::vector<int> questions;
    bool answer = false;
    int restarts = 0;
    int abort_after = -1; // Esc at this poll and after; -1 never
    int polls = 0;

private:
    UIHOOKS* old_ui_;
    LAYOUTHOOKS* old_layout_;
};

class ROUTEBOARD : public BOARD {
protected:
    void SetUp() override {
        BOARD::SetUp();
        signal_ = strategy_table.make("SIGNAL");
        std::snprintf(signal_->trace_style, sizeof signal_->trace_style, "T10");
        std::snprintf(signal_->via_style, sizeof signal_->via_style, "V40");
        options_ = AUTOROUTEOPTIONS();
        options_.grid = 3; // 10 th
    }
    void TearDown() override {
        drc_errors().clear();
        BOARD::TearDown();
    }

    // A component of pins at board positions (style 0 round through-hole, 1 surface mount),
    // named "1", "2", ...; its package is kept in the cache.
    COMPONENT* part(const char* reference, std::vector<POINT> at, uint16_t style = 0) {
        std::vector<PINSPEC> pins;
        names_.emplace_back();
        auto& names = names_.back();
        for (size_t i = 0; i < at.size(); ++i)
            names.push_back(std::to_string(i + 1));
        for (size_t i = 0; i < at.size(); ++i)
            pins.push_back({at[i], style, names[i].c_str()});
        PACKAGE* p = cached(collect(reference, {0, 0, 0, 0}, pins, false, false));
        auto* c =
            new COMPONENT(reference, "", p, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)), {0, 0, 0, 0});
        object_list.add(c);
        return c;
    }
    // Pins of one net.
    NET join(const char* name, std::vector<PADREC*> pins) {
        NET net = net_table.intern(name);
        for (PADREC* p : pins)
            p->set_net(net);
        return net;
    }
    static void ratsnest() {
        connection_list.rebuild_all();
        connection_list.clear_dirty();
    }
    int route() { return autoroute_run(doc_, options_); }

    // Connections of the ratsnest not yet joined by copper.
    static int32_t open_connections() {
        int32_t n = 0;
        for (int32_t i = 0; i < connection_list.count(); ++i) {
            CONNECTION* c = connection_list.at(i);
            if (!c->is_gone() && !copper_store.pads_connected(c->end_a, c->end_b)) ++n;
        }
        return n;
    }
    static int32_t track_count() {
        int32_t n = 0;
        for (int layer = 0; layer < 16; ++layer)
            copper_store.for_each_track(layer, [&](TRACK*) { ++n; });
        return n;
    }
    static int32_t via_count() {
        int32_t n = 0;
        copper_store.for_each_pad([&](PADREC* p) { n += !p->is_owned(); });
        return n;
    }
    // The board drawn into a bitmap on a black page (the objects, then the copper), kept as
    // artifacts <name>.bmp and <name>.png; the picture.
    static QImage screenshot(const std::string& name, int32_t dots_per_inch = 200) {
        BOX area;
        object_list.bounds(0, area);
        BOX copper;
        if (copper_store.extent(0, copper)) area.unite(copper);
        area.inflate(50 * TH);
        const std::string bmp = artifact(name + ".bmp");
        {
            BMPDVC device(bmp.c_str(), 0, 32, 0x000000, INCH, dots_per_inch);
            render(device, area, {area.x1, area.y1}, [](DVC& d) {
                object_list.draw_to_device(d, DRAW_NORMAL);
                copper_store.draw_to_device(d, DRAW_NORMAL);
            });
        }
        QImage image(QString::fromStdString(bmp));
        image.save(QString::fromStdString(artifact(name + ".png")));
        return image;
    }
    // The design rule check's markers.
    int32_t check_markers() {
        drc_run(doc_);
        return drc_errors().count();
    }

    DESIGNDOC doc_;
    STRATEGY* signal_ = nullptr;
    AUTOROUTEOPTIONS options_;
    std::vector<std::vector<std::string>> names_;
};
