#pragma once
// The sample board of the CADCAM and Gerber viewer tests, built in memory: components on both
// sides (one turned by 90 degrees, one by 45.5 on the bottom), tracks on top, inner 1 and
// bottom copper, through vias, free pads of three shapes (round, octagonal, square), silk and
// mechanical graphics; an editor that answers its forms and questions as a test sets; and a
// 1-bit raster of copper to compare photoplots with.
#include <functional>
#include <string>
#include <vector>

#include "cam/cadcam.h"
#include "cam/camhooks.h"
#include "cam/gerberview.h"
#include "cam/outputeditor.h"
#include "core/layerset.h"
#include "core/strtable.h"
#include "core/tests/reslib.h"
#include "layout/component.h"
#include "layout/dpadstyle.h"
#include "layout/graphicobject.h"
#include "layout/layouthooks.h"
#include "layout/spadstyle.h"
#include "layout/tests/board_fixture.h"
#include "output/testdevices/filedevices.h"
#include "output/testdevices/rasterdvc.h"

// The document, whose editor answers the questions, dialogues and forms as the test says.
class TESTEDITOR : public OUTPUTEDITOR, public LAYOUTHOOKS, public CAMHOOKS {
public:
    TESTEDITOR() : old_layout_(set_layout_hooks(this)), old_cam_(set_cam_hooks(this)) {}
    ~TESTEDITOR() override {
        set_cam_hooks(old_cam_);
        set_layout_hooks(old_layout_);
    }
    bool ask_question(int, const std::string& question) override {
        questions.push_back(question);
        return answer;
    }
    void warn(const std::string& text) override { warnings.push_back(text); }
    bool choose_file(int, const char*, const char*, char* path, int size, int*) override {
        if (chosen.empty()) return false;
        std::snprintf(path, static_cast<size_t>(size), "%s", chosen.c_str());
        return true;
    }
    int ask_save_changes() override { return ANSWER_DISCARD; }
    bool edit_cadcam_settings(CADCAMSETTINGS& s) override { return form ? form(s) : false; }
    bool choose_gerber_layers(GVIEWCHOICE& c) override {
        offered = c;
        if (pick) pick(c);
        return accept_view;
    }

    std::function<bool(CADCAMSETTINGS&)> form;
    std::function<void(GVIEWCHOICE&)> pick;
    bool accept_view = true;
    bool answer = false;
    std::string chosen;
    GVIEWCHOICE offered;
    std::vector<std::string> warnings, questions;

private:
    LAYOUTHOOKS* old_layout_;
    CAMHOOKS* old_cam_;
};

// Copper as a photoplot shows it: pads whole (the plot flashes them without holes). The raster
// keeps its own scale through the renderer's set-up; world (0, 0) is pixel (0, 0).
class COPPERRASTER : public RASTERDVC {
public:
    COPPERRASTER(int32_t w, int32_t h, int32_t units_per_pixel)
        : RASTERDVC(w, h, units_per_pixel), upp_(units_per_pixel), w_(w), h_(h) {}
    void begin_page(const BOX&, int32_t, int32_t) override {
        set_rotation(1, 1, upp_, 0, 0);
        origin = {0, 0};
        page_box = BOX::raw(0, 0, w_ - 1, h_ - 1);
        centre = {0, 0};
    }
    void pad_round(POINT p, int32_t sx, int32_t sy, int32_t, int32_t, int32_t colour) override {
        RASTERDVC::pad_round(p, sx, sy, 0, 0, colour ? colour : 1);
    }
    void pad_rect(POINT p, int32_t sx, int32_t sy, int32_t cx, int32_t cy, int32_t, int32_t,
                  int32_t colour) override {
        RASTERDVC::pad_rect(p, sx, sy, cx, cy, 0, 0, colour ? colour : 1);
    }
    void pad_polygon(POINT p, const POLYGON& polygon, int32_t, int32_t, int32_t colour) override {
        RASTERDVC::pad_polygon(p, polygon, 0, 0, colour ? colour : 1);
    }

private:
    int32_t upp_, w_, h_;
};

class SAMPLEBOARD : public BOARD {
protected:
    static constexpr int32_t WIDTH_INCHES = 3, HEIGHT_INCHES = 2;
    static POINT in(double x, double y) {
        return {static_cast<int32_t>(x * INCH), static_cast<int32_t>(y * INCH)};
    }

    void SetUp() override {
        BOARD::SetUp();
        strtable_set_module(program_library()); // the tool information file's name is a message
        layerset_reset_colours();
        copper_store.viewer_mode = 0;
        cadcam_settings = CADCAMSETTINGS{};
        pad_styles.add_or_replace(new DPADSTYLE("D80", 80 * THOU, 60 * THOU, 30 * THOU)); // 3: octagonal
        pad_styles.add_or_replace(new SPADSTYLE("S70", 70 * THOU, 35 * THOU));            // 4
        PACKAGE* dil = cached(dil4(true));
        PACKAGE* smt =
            cached(collect("SMT2", {0, 0, 0, 0}, {{{-60000, 0}, 1, "1"}, {{60000, 0}, 1, "2"}}, true, false));
        auto place = [&](COMPONENT* c) {
            c->attach();
            parts.push_back(c);
        };
        place(new COMPONENT("U1", "74HC00", dil, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)),
                            {in(1, 1).x, in(1, 1).y, 0, 0}));
        place(new COMPONENT("U2", "LM358", dil, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)),
                            {in(2.1, 0.7).x, in(2.1, 0.7).y, 900, 0}));
        place(new COMPONENT("R1", "10k \"A\"", smt, LAYERSET(static_cast<uint32_t>(LAYER_BOTTOM_SILK)),
                            {in(2.2, 1.4).x, in(2.2, 1.4).y, 455, 1}));
        place(new COMPONENT("C1", "100n", smt, LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)),
                            {in(0.8, 0.3).x, in(0.8, 0.3).y, 0, 0}));
        free_pad(in(0.4, 0.4).x, in(0.4, 0.4).y, 0);
        free_pad(in(0.4, 1.6).x, in(0.4, 1.6).y, 3);
        free_pad(in(2.6, 1.6).x, in(2.6, 1.6).y, 4);
        free_pad(in(1.5, 0.5).x, in(1.5, 0.5).y, 2);
        free_pad(in(1.5, 1.5).x, in(1.5, 1.5).y, 2);
        track(LAYER_TOP_COPPER, {in(0.4, 0.4), in(1.5, 0.5)});
        track(LAYER_BOTTOM_COPPER, {in(1.5, 0.5), in(1.5, 1.5), in(2.6, 1.6)});
        track(1, {in(0.4, 1.6), in(1.0, 1.6), in(1.5, 1.5)});
        object_list.add(new GRAPHICOBJECT(LAYERSET(static_cast<uint32_t>(LAYER_TOP_SILK)),
                                          new GLINE(SEGMENT{in(0.2, 0.2), in(2.8, 0.2)}, nullptr)));
        object_list.add(new GRAPHICOBJECT(
            LAYERSET(static_cast<uint32_t>(LAYER_MECH_1)),
            new GBOX(BOX(in(0.1, 0.1).x, in(0.1, 0.1).y, in(2.9, 1.9).x, in(2.9, 1.9).y), nullptr)));
        editor.set_name("/designs/Sample.LYT");
    }

    // The CADCAM run into the folder with the layers chosen.
    void write_set(const std::string& folder, const std::vector<int>& layers, int zip, int extended = 1) {
        editor.cadcam_path = folder;
        editor.form = [=](CADCAMSETTINGS& s) {
            for (int& f : s.output.layers)
                f = 0;
            for (int l : layers)
                s.output.layers[l] = 1;
            s.generate_zip = zip;
            s.extended = extended;
            return true;
        };
        ASSERT_EQ(cadcam_output(editor), 1);
    }

    // The board's copper of one layer at the resolution, as the CADCAM run draws it.
    void render_copper(COPPERRASTER& raster, int layer) {
        OUTPUTSETTINGS s;
        editor.command = CMD_CADCAM;
        output_settings_prepare(editor, s);
        s.mode = OUTPUT_ARTWORK;
        s.cadcam_layer = layer;
        output_render_board(editor, s, raster, nullptr);
        editor.command = 0;
    }

    TESTEDITOR editor;
    std::vector<COMPONENT*> parts;
};
