/*
 * Imports netlist texts and checks what they leave on two placed components, U1 and U2. A test
 * hands its text to import, which runs read_netlist over a memory stream, then looks at the
 * components' pins and at the part, net and strategy tables. Those tables are global, so some
 * tests import twice to see what a second netlist keeps or drops. Warnings, package questions and
 * confirmations go to small hook objects that must live while the import or command runs.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/memstream.h"
#include "core/registry.h"
#include "layout/component.h"
#include "layout/connectionlist.h"
#include "layout/designdoc.h"
#include "layout/layouthooks.h"
#include "layout/netlistimport.h"
#include "layout/netlistpart.h"
#include "layout/nettable.h"
#include "layout/strategy.h"
#include "layout/tests/board_fixture.h"
#include "layout/tests/messagelog.h"
#include "platform/tests/scratch.h"
#include "platform/tests/specialfiles.h"

namespace {

// Status messages and warning boxes, with the program's message texts.
class SHOWN : public MESSAGELOG {
public:
    void alert_warning(const char* text) override { warnings.emplace_back(text); }
    std::vector<std::string> warnings;
};

// The package picker answers as the test says and counts how often it was asked.
class PICKER : public LAYOUTHOOKS {
public:
    // Installing hooks hands back those in force before, which the destructor restores, so hook
    // objects must be destroyed in reverse order of creation.
    PICKER() : old_(set_layout_hooks(this)) {}
    ~PICKER() override { set_layout_hooks(old_); }
    int pick_package(const char*, const char*, const char*, char* name, int size) override {
        ++asked;
        if (!name_given.empty()) std::snprintf(name, static_cast<size_t>(size), "%s", name_given.c_str());
        return answer;
    }
    int answer = 3;
    std::string name_given;
    int asked = 0;

private:
    LAYOUTHOOKS* old_;
};

// The document, whose editor answers questions as the test says.
class DOC : public DESIGNDOC, public LAYOUTHOOKS {
public:
    DOC() : old_(set_layout_hooks(this)) {}
    ~DOC() override { set_layout_hooks(old_); }
    bool ask_question(int, const std::string&) override { return yes != 0; }
    int yes = 1;

private:
    LAYOUTHOOKS* old_;
};

// Places U1 and U2 before each test, so those two parts of a netlist find a component while other
// references stay unplaced.
class NETLISTIMPORT : public BOARD {
protected:
    void SetUp() override {
        BOARD::SetUp();
        // The package has to be in the cache first, since place looks it up there by name.
        pkg_ = cached(dil4(false));
        u1_ = place("U1", 0);
        u2_ = place("U2", 1000000);
    }
    void TearDown() override {
        // The switch is global; resetting it here also covers a test that stopped at a failed
        // assertion.
        netlist_translation_enabled = 0;
        BOARD::TearDown();
    }
    static COMPONENT* place(const char* reference, int32_t x) {
        auto* c = new COMPONENT(reference, "", package_cache_dil4(), LAYERSET(LAYER_TOP_SILK),
                                TRANSFORM{x, 0, 0, 0});
        c->attach();
        return c;
    }
    static PACKAGE* package_cache_dil4() {
        return static_cast<PACKAGE*>(package_cache.get("DIL4", nullptr, 0));
    }
    // Writes by length, so a text with zero bytes in it reaches the reader whole, and rewinds
    // because writing leaves the stream at its end.
    static void import(const std::string& text) {
        MEMSTREAM s;
        s.write(text.data(), static_cast<int>(text.size()));
        s.rewind();
        read_netlist(&s);
    }
    static NET pin_net(COMPONENT* c, int i) { return c->pins[i].net; }

    PACKAGE* pkg_ = nullptr;
    COMPONENT* u1_ = nullptr;
    COMPONENT* u2_ = nullptr;
};

// The blank line does not use up a part: all three of PARTLIST 3 are still read. U1 and U2 name no
// package but are on the board; U3 is not placed and names its own. CLK announces three pin lines
// and the comment line counts as one, so U2,IO,3 still belongs to it. A comma inside quotes does
// not end the field.
const char* const small_netlist = "; a small design\n"
                                  "*PARTLIST 3\n"
                                  "U1,7400,74HC00\n"
                                  "\n"
                                  "U2,7400,74HC00,PINSWAP=\"1,2;3,4\"\n"
                                  "U3,7400,\"74HC00, spare\",PACKAGE=dil4,EID_A=1F\n"
                                  "*NETLIST 4\n"
                                  "VCC,2,,,,,,,,\n"
                                  "U1,PS,1\n"
                                  "U2,PS,1\n"
                                  "CLK,3,,STRAT=FAST,,,,,,\n"
                                  "U1,IO,2\n"
                                  "; a comment where pin lines are expected is a pin line\n"
                                  "U2,IO,3\n"
                                  "#N7,1\n"
                                  "U1,IO,4\n"
                                  "D[0],2\n"
                                  "U2,XX,2\n"
                                  "U3,BT,2\n"
                                  "*GATES 1\n"
                                  "7400:1 A(1,2,3) B(4)\n";

} // namespace

TEST_F(NETLISTIMPORT, ASmallNetlistPutsNetsOnTheRightPins) {
    SHOWN shown;
    import(small_netlist);
    NET vcc = pin_net(u1_, 0);
    ASSERT_NE(vcc, nullptr);
    EXPECT_STREQ(vcc, "VCC=POWER");
    EXPECT_EQ(pin_net(u2_, 0), vcc);
    NET clk = pin_net(u1_, 1);
    ASSERT_NE(clk, nullptr);
    EXPECT_STREQ(clk, "CLK=FAST");
    EXPECT_EQ(pin_net(u2_, 2), clk);
    // The net line begins with #, and its pin goes to the reserved no-connect net instead of a net
    // called N7.
    EXPECT_EQ(pin_net(u1_, 3), net_nc());
    // A pin line of an unknown type is passed over.
    EXPECT_EQ(pin_net(u2_, 1), nullptr);
    EXPECT_EQ(pin_net(u1_, 2), nullptr);
    EXPECT_NE(strategy_table.find_strategy("POWER"), nullptr);
    EXPECT_NE(strategy_table.find_strategy("FAST"), nullptr);
    EXPECT_NE(strategy_table.find_strategy("BUS"), nullptr);
    EXPECT_EQ(net_table.find_net("CLK"), clk);
    EXPECT_NE(net_table.find_net("D[0]=BUS"), nullptr);
    // The nets have 2 + 3 + 1 + 2 = 8 pin lines, the comment line and the unknown type XX
    // included. One connection fewer than pins for each net gives 1 + 2 + 0 + 1 = 4.
    EXPECT_EQ(netlist_total_pins, 8);
    EXPECT_EQ(netlist_total_connections, 4);

    // The unplaced part has its package, pin map, swap groups, gates and its pin's net.
    NETLISTPART* u3 = netlist_parts.find_part("U3");
    ASSERT_NE(u3, nullptr);
    EXPECT_EQ(u3->package, pkg_);
    EXPECT_STREQ(u3->value, "74HC00, spare");
    EXPECT_STREQ(u3->properties.value("PACKAGE"), "DIL4");
    EXPECT_EQ(unplaced_parts.find_part("U3"), u3);
    ASSERT_EQ(u3->pin_count, 4);
    EXPECT_STREQ(u3->pin_map[1].net, "D[0]=BUS");
    ASSERT_NE(u3->pin_map[0].gate, nullptr);
    EXPECT_STREQ(u3->pin_map[0].gate->name, "U3:A");
    EXPECT_EQ(u3->pin_map[0].gate->element_id, 0x1F);
    // The position counts from 0 within the gate's own list: pin 3 is third in A(1,2,3), hence 2.
    EXPECT_EQ(u3->pin_map[2].position, 2);
    EXPECT_STREQ(u3->pin_map[3].gate->name, "U3:B");
    NETLISTPART* u2 = netlist_parts.find_part("U2");
    ASSERT_NE(u2, nullptr);
    // PINSWAP 1,2;3,4 numbers its groups from 1: index 1 is pin 2, in the first group, and index 2
    // is pin 3, in the second.
    EXPECT_EQ(u2->pin_map[1].swap_group, 1);
    EXPECT_EQ(u2->pin_map[2].swap_group, 2);
    EXPECT_EQ(u2_->part, u2);
    EXPECT_STREQ(u2_->value_label.text, "74HC00");
    EXPECT_EQ(gate_records.count(), 6);
    EXPECT_TRUE(shown.warnings.empty());
    EXPECT_GT(connection_list.count(), 0);
}

// Pins and copper hold net pointers, so a second import of the same text has to hand out the same
// strings, not equal copies; the checks compare pointers for that reason.
TEST_F(NETLISTIMPORT, ReimportingKeepsTheIdentityOfNets) {
    import(small_netlist);
    NET vcc = pin_net(u1_, 0);
    NET clk = pin_net(u1_, 1);
    // Copper on a net keeps it when the net survives the import.
    TRACK* t = track(LAYER_TOP_COPPER, {{-150000, 50000}, {-150000, 400000}}, clk);
    import(small_netlist);
    EXPECT_EQ(pin_net(u1_, 0), vcc);
    EXPECT_EQ(pin_net(u1_, 1), clk);
    EXPECT_EQ(t->net, clk);
}

// What follows the equals sign is the strategy and does not tell nets apart. SYNC comes first
// without one, yet its pin ends up on the single string that has the strategy of the second line.
TEST_F(NETLISTIMPORT, NamesEqualUpToTheStrategyAreOneNet) {
    import("*PARTLIST 2\nU1,X,\nU2,X,\n"
           "*NETLIST 2\n"
           "SYNC,1\nU1,IO,1\n"
           "SYNC=FAST,1\nU2,IO,1\n");
    NET a = pin_net(u1_, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pin_net(u2_, 0), a);
    EXPECT_STREQ(a, "SYNC=FAST");
    EXPECT_EQ(net_table.find_net("SYNC"), a);
    int32_t entries = 0;
    for (int32_t i = 0; i < net_table.count(); ++i)
        if (std::strncmp(net_table.net_at(i), "SYNC", 4) == 0) ++entries;
    EXPECT_EQ(entries, 1);
}

// With no parts read, the pin lines have nothing to attach to: U1 and U2 lose a net the second
// text still names, and the track on it loses it too.
TEST_F(NETLISTIMPORT, AnEmptyPartListRemovesEveryNet) {
    import(small_netlist);
    TRACK* t = track(LAYER_TOP_COPPER, {{-150000, -50000}, {-150000, -400000}}, pin_net(u1_, 0));
    NET old_auto = new_auto_net();
    TRACK* orphan = track(LAYER_BOTTOM_COPPER, {{5000000, 0}, {5100000, 0}}, old_auto, false);
    import("*PARTLIST 0\n*NETLIST 1\nVCC,2\nU1,PS,1\nU2,PS,1\n");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pin_net(u1_, i), nullptr);
        EXPECT_EQ(pin_net(u2_, i), nullptr);
    }
    EXPECT_EQ(t->net, nullptr);
    // Copper no pin joins does not keep a name the table dropped.
    EXPECT_EQ(orphan->net, nullptr);
    EXPECT_EQ(netlist_parts.count(), 0);
    EXPECT_EQ(unplaced_parts.count(), 0);
    EXPECT_EQ(u1_->part, nullptr);
}

// A package property of none or NULL settles the matter without a question. U4 has neither a
// property nor a placed component, so the picker is asked; it gives no name here, and the part is
// dropped and its loss reported.
TEST_F(NETLISTIMPORT, PackagesFromPropertiesTranslationsAndThePicker) {
    PICKER picker;
    SHOWN shown;
    // NONE keeps a part without a package; a placed part whose package goes leaves the board.
    import("*PARTLIST 3\nU1,7400,,PACKAGE=none\nU4,7400,\nU5,7400,,PACKAGE=NULL\n*NETLIST 1\nN,1\nU4,IO,1\n");
    NETLISTPART* u1 = netlist_parts.find_part("U1");
    ASSERT_NE(u1, nullptr);
    EXPECT_EQ(u1->package, nullptr);
    EXPECT_EQ(u1->pin_map, nullptr);
    EXPECT_EQ(u1_->erase_pending, 1); // detached
    ASSERT_NE(netlist_parts.find_part("U5"), nullptr);
    EXPECT_EQ(netlist_parts.find_part("U5")->package, nullptr);
    // The headless picker's answer stops asking for the rest of the import: U4 is dropped.
    EXPECT_EQ(picker.asked, 1);
    EXPECT_EQ(netlist_parts.find_part("U4"), nullptr);
    ASSERT_FALSE(shown.shown.empty());
    bool told = false;
    for (const std::string& s : shown.shown)
        told = told || s.find("1 component(s) were removed") != std::string::npos;
    EXPECT_TRUE(told);

    // The picker's name is used and remembered as the device's translation.
    picker.answer = 130;
    picker.name_given = "DIL4";
    // Questions are put again here, so the stop lasts for one import only. U6 and U7 share device
    // 7474, and the answer for the first serves the second.
    picker.asked = 0;
    import("*PARTLIST 2\nU6,7474,\nU7,7474,\n");
    EXPECT_EQ(picker.asked, 1);
    ASSERT_NE(netlist_parts.find_part("U6"), nullptr);
    EXPECT_EQ(netlist_parts.find_part("U6")->package, pkg_);
    ASSERT_NE(netlist_parts.find_part("U7"), nullptr);
    EXPECT_EQ(netlist_parts.find_part("U7")->package, pkg_);
}

TEST_F(NETLISTIMPORT, TheTranslationFileIsFoundWhateverItsCaseAndWrittenBack) {
    const std::string dir = scratch_subdir("netlist_xlt");
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::filesystem::create_directories(dir + "/lib");
    std::ofstream(dir + "/lib/device.xlt")
        << ";DEVICE TO PACKAGE TRANSLATION FILE\r\n; comment\r\n7400,DIL4\r\n";
    registry_open_file((dir + "/settings.dat").c_str());
    // Two folders divided by a semicolon; the first is not created here, so the search has to go
    // on to the second.
    settings_set_string(nullptr, "Library Path", (dir + "/none;" + dir + "/lib").c_str());
    netlist_translation_enabled = 1;
    PICKER picker;
    picker.answer = 130;
    picker.name_given = "DIL4";
    import("*PARTLIST 2\nU8,7400,\nU9,7404,\n");
    EXPECT_EQ(picker.asked, 1); // only U9's device has no translation
    ASSERT_NE(netlist_parts.find_part("U8"), nullptr);
    EXPECT_EQ(netlist_parts.find_part("U8")->package, pkg_);
    std::ifstream in(dir + "/lib/device.xlt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The heading is kept and the new device follows the old one; the plain comment line is not
    // written back.
    EXPECT_EQ(text, ";DEVICE TO PACKAGE TRANSLATION FILE\r\n7400,DIL4\r\n7404,DIL4\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/DEVICE.XLT"));
    registry_close();
    std::filesystem::current_path(old);
}

TEST_F(NETLISTIMPORT, MalformedNetlistsAreReadToTheirEndWithoutHarm) {
    SHOWN shown;
    const std::string long_field(5000, 'R');
    // Nothing is cleared between the cases, so a later one starts from what the one before it
    // left. 2147483647 is the largest signed 32-bit value. The last case gives its length, 16,
    // because the string would otherwise end at the first of its three zero bytes.
    const std::string cases[] = {
        // Counts beyond the data, negative and huge.
        "*PARTLIST 99\nU1,X,\n",
        "*PARTLIST 2\nU1,X,\nU2,X,\n*NETLIST 3\nA,-4\nB,99999999999999999999\nU1,IO,1\n",
        "*PARTLIST 1\nU1,X,\n*NETLIST 1\nA,2147483647\nU1,IO,1\n",
        // Fields longer than their limits; a property name beyond its bound.
        "*PARTLIST 1\n" + long_field + "," + long_field + "," + long_field + "," + long_field + "=1," +
            "PACKAGE=" + long_field + "\n*NETLIST 1\n" + long_field + ",1\n" + long_field + ",IO," +
            long_field + "\n",
        // Gate lines the form does not allow.
        "*PARTLIST 1\nU1,X,,PACKAGE=DIL4\n*GATES 4\nX:1 A(1,2\nX:: ((((\nX:2 A(1)$B(2)\n:\n",
        // Quotes left open, empty fields, no header at all.
        "*PARTLIST 1\n\"U1,\"X,\"\n*NETLIST 1\n\"N,1\n\"U1\",\"IO\",\"1\n",
        "U1,PS,1\n,,,,\n",
        std::string("*PARTLIST 1\n\0\0\0\n", 16),
    };
    for (const std::string& c : cases) {
        import(c);
        SUCCEED() << c.substr(0, 40);
    }
    // The pins the netlist names that the package lacks are reported, one warning each.
    shown.warnings.clear();
    import("*PARTLIST 1\nU1,X,\n*NETLIST 1\nN,2\nU1,IO,9\nU1,IO,1\n");
    ASSERT_EQ(shown.warnings.size(), 1u);
    EXPECT_NE(shown.warnings[0].find("9"), std::string::npos);
    EXPECT_STREQ(pin_net(u1_, 0), "N");
}

TEST_F(NETLISTIMPORT, PipesDevicesAndFoldersAreRefusedWithoutWaiting) {
    // On POSIX systems opening a pipe for reading normally blocks until a writer comes, so a
    // reader that does not refuse it could hang the whole test run.
    WATCHDOG watchdog(30);
    for (const SPECIALFILE& f : special_files(scratch_subdir("netlist_special"), "board.SDF")) {
        EXPECT_EQ(read_netlist_file(f.path.c_str()), 0) << f.what;
        EXPECT_STREQ(pin_net(u1_, 0), nullptr) << f.what;
    }
}

// The placed component's package decides what is known: DIL4 has pins 1 to 4, so pin 2 of U2
// passes and pin 9 is reported.
TEST_F(NETLISTIMPORT, PinsOfAPlacedComponentThePartListDoesNotNameAreKnown) {
    // U2 is on the board but not in the part list: the netlist's pins of it that its package
    // has raise no warning (they take no net, the part having no pin map); one it lacks does.
    SHOWN shown;
    import("*PARTLIST 1\nU1,X,\n*NETLIST 2\nN,2\nU1,IO,1\nU2,IO,2\nM,1\nU2,IO,9\n");
    ASSERT_EQ(shown.warnings.size(), 1u);
    EXPECT_NE(shown.warnings[0].find("pin 9 of U2"), std::string::npos) << shown.warnings[0];
    EXPECT_STREQ(pin_net(u1_, 0), "N");
    EXPECT_EQ(pin_net(u2_, 1), nullptr);
}

// A refusal returns 0 and leaves the nets; consent returns 1, takes the net off the placed pin and
// removes the parts, the unplaced U3 included.
TEST_F(NETLISTIMPORT, ClearingTheNetlistAsksFirst) {
    import(small_netlist);
    DOC doc;
    doc.yes = 0;
    EXPECT_EQ(cmd_clear_netlist(doc), 0);
    EXPECT_NE(pin_net(u1_, 0), nullptr);
    doc.yes = 1;
    EXPECT_EQ(cmd_clear_netlist(doc), 1);
    EXPECT_EQ(pin_net(u1_, 0), nullptr);
    EXPECT_EQ(netlist_parts.find_part("U3"), nullptr);
}
