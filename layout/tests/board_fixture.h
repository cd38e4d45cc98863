#pragma once
// A design for the tests of components, packages and the other board objects: the styles of
// DESIGN, the text styles of references and values, empty package and symbol caches and
// netlist, and a package builder that collects parts as making a package from the board does.
#include <memory>
#include <string>
#include <vector>

#include "core/memstream.h"
#include "core/propertytext.h"
#include "layout/coordio.h"
#include "layout/designstyles.h"
#include "layout/gbox.h"
#include "layout/gline.h"
#include "layout/libcache.h"
#include "layout/netlistpart.h"
#include "layout/package.h"
#include "layout/symbol.h"
#include "layout/tests/design_fixture.h"
#include "layout/track.h"
#include "output/testdevices/recorddvc.h"

// A recording device that says it is a screen.
class SCREENDVC : public RECORDDVC {
public:
    int is_screen() override { return 1; }
};

// What a test package is made of, in board coordinates; the origin becomes the package's.
struct PINSPEC {
    POINT at;
    uint16_t style = 0; // 0 round with a hole (all copper), 1 surface mount (top copper)
    const char* name = "";
    int16_t rotation = 0;
};

class BOARD : public DESIGN {
protected:
    static constexpr int32_t REF_HEIGHT = 50800;
    static constexpr int32_t VALUE_HEIGHT = 40640;

    void SetUp() override {
        DESIGN::SetUp();
        netlist_clear();
        package_cache.clear();
        symbol_cache.clear();
        graphic_styles.clear();
        text_styles.clear();
        text_styles.add(new NAMEDTEXTSTYLE(TEXTSTYLE(VECTOR_FONT_NAME, REF_HEIGHT, 40000, 0xC0C0C0, 0),
                                           "PART REFERENCE", 0));
        text_styles.add(new NAMEDTEXTSTYLE(TEXTSTYLE(VECTOR_FONT_NAME, VALUE_HEIGHT, 30000, 0xC0C0C0, 0),
                                           "PART VALUE", 0));
    }
    void TearDown() override {
        DESIGN::TearDown(); // the objects go first: they point at parts and packages
        netlist_clear();
        package_cache.clear();
        uncached().clear();
        symbol_cache.clear();
        text_styles.clear();
        graphic_styles.clear();
    }

    // A package collected at the origin: the pins, a silk box around them (when asked) and a
    // line on Mech 1, and a track of T10 on top copper from the first pin to the second (when
    // asked).
    static PACKAGE* collect(const char* name, const TRANSFORM& origin, const std::vector<PINSPEC>& pins,
                            bool silk = true, bool track = false, const char* properties = "") {
        PTRARRAY graphics[PACKAGE_LAYER_LISTS];
        PTRARRAY rows, tracks;
        BOX around;
        for (const PINSPEC& p : pins) {
            auto* row = new PINROW{};
            row->pad.init(LAYER_TOP_COPPER, p.at.x + origin.x, p.at.y + origin.y,
                          static_cast<uint16_t>(p.rotation), p.style);
            row->pad.flags = 0;
            std::snprintf(row->name, sizeof row->name, "%s", p.name);
            rows.insert(row, -1);
            around.extend({p.at.x + origin.x, p.at.y + origin.y});
        }
        if (silk) {
            BOX b = around.is_empty()
                        ? BOX(origin.x - 100000, origin.y - 100000, origin.x + 100000, origin.y + 100000)
                        : around;
            b.inflate(50800);
            graphics[PACKAGE_TOP_SILK].insert(new GBOX(b, nullptr), -1);
            graphics[PACKAGE_MECH].insert(new GLINE(SEGMENT{{b.x1, b.y1}, {b.x2, b.y2}}, nullptr), -1);
        }
        TRACK* t = nullptr;
        if (track && pins.size() >= 2) {
            const POINT ends[2] = {{pins[0].at.x + origin.x, pins[0].at.y + origin.y},
                                   {pins[1].at.x + origin.x, pins[1].at.y + origin.y}};
            t = new_track(1);
            t->init(LAYER_TOP_COPPER, 0, 1, ends);
            tracks.insert(t, -1);
        }
        auto* p = new PACKAGE(name, origin, graphics, rows, tracks, PROPERTYTEXT(properties));
        if (t) free_track(t);
        return p;
    }
    // The four-pin test package "DIL4" at the origin: round pins 1-4 at (+-150000, +-50000),
    // top silk, one track from pin 1 to pin 2.
    static PACKAGE* dil4(bool track = true) {
        return collect("DIL4", {0, 0, 0, 0},
                       {{{-150000, -50000}, 0, "1"},
                        {{-150000, 50000}, 0, "2"},
                        {{150000, 50000}, 0, "3"},
                        {{150000, -50000}, 0, "4"}},
                       true, track, "*INDEX\nCAT=IC\n");
    }
    // A six-pin package: round pins 1-3 down the left at 100000 steps from the origin, 4-6 down
    // the right at x 300000.
    static PACKAGE* six_pins(const char* name) {
        return collect(name, {0, 0, 0, 0},
                       {{{0, 0}, 0, "1"},
                        {{0, 100000}, 0, "2"},
                        {{0, 200000}, 0, "3"},
                        {{300000, 0}, 0, "4"},
                        {{300000, 100000}, 0, "5"},
                        {{300000, 200000}, 0, "6"}});
    }
    // A package kept in the design's cache. The cache takes one package of a name; another of
    // the same name is kept by the fixture until the objects using it are gone.
    static PACKAGE* cached(PACKAGE* p) {
        if (package_cache.add(p) < 0) uncached().emplace_back(p);
        return p;
    }
    static std::vector<std::unique_ptr<PACKAGE>>& uncached() {
        static std::vector<std::unique_ptr<PACKAGE>> packages;
        return packages;
    }

    static std::vector<uint8_t> bytes_of(LIBITEM& item) {
        MEMSTREAM s;
        item.write(s);
        return std::vector<uint8_t>(s.data(), s.data() + s.size());
    }
};
