// The CADCAM command, its file names, the tool information file, the pick-and-place and
// testpoint files, and the output area and origin.
#include "cam/cadcam.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "cam/camhooks.h"
#include "cam/gerberview.h"
#include "cam/outputeditor.h"
#include "core/datetime.h"
#include "core/layerset.h"
#include "core/numformat.h"
#include "core/pathutil.h"
#include "core/registry.h"
#include "core/shellutil.h"
#include "core/units.h"
#include "core/usermsg.h"
#include "core/ziparchive.h"
#include "layout/copperstore.h"
#include "layout/layouthooks.h"
#include "layout/layoutobject.h"
#include "layout/msgtext.h"
#include "layout/objectlist.h"
#include "layout/padstyle.h"
#include "output/aperture.h"
#include "output/cformat.h"
#include "output/drilldvc.h"
#include "output/gerbdvc.h"

const char* const CADCAM_SETTINGS_KEY = "CADCAM Settings";
// One object serves every run of the command, so the stem, layer flags and units chosen once are
// offered again the next time. Only the five members marked as stored outlive the program, through
// read_stored_settings and store_settings.
CADCAMSETTINGS cadcam_settings;

namespace {

// A double, so that dividing an integer coordinate by it keeps fractions of a thou in the
// listings.
constexpr double THOU = static_cast<double>(LENGTH_MIL);

// The error code overload does not throw on a file system error. A folder, a missing path and a
// failed test all answer false.
bool file_exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// False also when there was nothing to remove, so a caller that counts failures has to test
// file_exists first.
bool delete_file(const std::string& path) {
    std::error_code ec;
    return std::filesystem::remove(path, ec) && !ec;
}

// Texts from a form's edit control may hold CR LF: the archive writes every LF as CR LF.
std::string without_cr(const std::string& text, size_t limit) {
    std::string out;
    for (char c : text)
        if (c != '\r') out.push_back(c);
    // The limit is applied after the CRs are gone, so they do not use up any of the allowed
    // length.
    if (out.size() > limit) out.resize(limit);
    return out;
}

bool is_blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// A CSV field in double quotes, a quote inside doubled.
std::string quoted(const char* value) {
    // A null value gives an empty pair of quotes, so a missing property still fills its column.
    // The value 5" reel comes out as "5"" reel".
    std::string out = "\"";
    for (const char* p = value ? value : ""; *p; ++p) {
        if (*p == '"') out.push_back('"');
        out.push_back(*p);
    }
    return out + "\"";
}

// The current value of each flag is passed as the default, so a key that was never stored leaves
// the flag as it is. The two texts are replaced only when the read gives a result above 0.
void read_stored_settings(CADCAMSETTINGS& s) {
    s.generate_zip = settings_get_bool(CADCAM_SETTINGS_KEY, "Generate ZIP", s.generate_zip);
    s.open_folder = settings_get_bool(CADCAM_SETTINGS_KEY, "Open Explorer", s.open_folder);
    s.open_zip = settings_get_bool(CADCAM_SETTINGS_KEY, "Open ZIP File", s.open_zip);
    // Shared by both texts: sized for the contact details, the longer one at 1024 characters and a
    // terminator, while the comment is read with its own limit of 512 and one.
    char text[CADCAM_CONTACT_MAX + 1];
    if (settings_get_string(CADCAM_SETTINGS_KEY, "Contact Details", text, sizeof text) > 0) s.contact = text;
    if (settings_get_string(CADCAM_SETTINGS_KEY, "ZIP Comment", text, CADCAM_COMMENT_MAX + 1) > 0)
        s.zip_comment = text;
}

void store_settings(const CADCAMSETTINGS& s) {
    settings_set_bool(CADCAM_SETTINGS_KEY, "Generate ZIP", s.generate_zip);
    settings_set_bool(CADCAM_SETTINGS_KEY, "Open Explorer", s.open_folder);
    settings_set_bool(CADCAM_SETTINGS_KEY, "Open ZIP File", s.open_zip);
    settings_set_string(CADCAM_SETTINGS_KEY, "Contact Details", s.contact.c_str());
    settings_set_string(CADCAM_SETTINGS_KEY, "ZIP Comment", s.zip_comment.c_str());
}

std::string design_title(const OUTPUTEDITOR& editor) {
    return path_file_name(editor.file_name);
}

// Runs after the layers are rendered, because it prints the apertures and tools collected by then,
// and before the caller empties those lists and closes the archive. A failure is reported here and
// not returned.
void write_tool_information(OUTPUTEDITOR& editor, ZIPARCHIVE& zip, const CADCAMSETTINGS& s,
                            const CADCAMNAMES& names, const bool* written, const APERTURELIST& apertures,
                            const APERTURELIST& tools) {
    process_by_id(5377);
    if (!zip.begin_entry(path_file_name(names.tool_info.c_str()), 0, 0)) {
        cam_hooks()->warn(zip.error_text());
        return;
    }
    zip.printf("OSTRAVELL MALDRIN TOOL INFORMATION FILE\n");
    zip.printf("=======================================\n\n");
    zip.printf("Tool set up for Maldrin layout '%s'.\n", design_title(editor).c_str());
    // The clock is read once for both texts, so the time and the date cannot fall on different
    // sides of midnight.
    const time_t now = std::time(nullptr);
    const std::string when = time_text(now, 0);
    zip.printf("CADCAM generated at %s on %s.\n\n", when.c_str(), date_text(now, 2));
    const std::string contact = without_cr(s.contact, CADCAM_CONTACT_MAX);
    if (!is_blank(contact)) {
        zip.printf("Contact Information\n");
        zip.printf("-------------------\n");
        // User text goes through write_text and not in as a printf format, where a percent sign
        // would be taken for a conversion.
        zip.write_text(contact.c_str());
        zip.printf("\n\n");
    }
    zip.printf("File List\n");
    zip.printf("---------\n");
    // Lists only the layers whose entry was completed, not all those that were chosen.
    for (int layer = 0; layer < OUTPUT_LAYER_FLAGS; ++layer)
        if (written[layer])
            zip.printf("%-24s: %s\n", layer_long_name(layer), path_file_name(names.layers[layer].c_str()));
    zip.printf("\n");
    zip.printf("Photoplotter Setup\n");
    zip.printf("------------------\n");
    zip.printf("Format: %s, ASCII, 2.4, imperial, absolute, eob=*, LZO\n", s.extended ? "RS274X" : "RS274D");
    zip.printf("Notes:  D=Diameter, S=Side, W=Width, H=Height\n\n");
    // The code is padded to two digits: 5 prints as D05 and 10 as D10. The tools below follow the
    // same pattern with T.
    for (int32_t i = 0; i < apertures.count(); ++i)
        zip.printf("D%02d\t%s\n", static_cast<int>(apertures[i]->code), apertures[i]->description);
    zip.printf("\n");
    zip.printf("NC Drill Setup\n");
    zip.printf("--------------\n");
    zip.printf("Format: ASCII, 2.4, imperial, absolute, eob=<CR><LF>, no zero suppression.\n");
    zip.printf(
        "Notes:  Tool sizes are diameters. Layer sets are in brackets - 0=TOP, 15=BOTTOM, 1-14=INNER.\n\n");
    for (int32_t i = 0; i < tools.count(); ++i)
        zip.printf("T%02d\t%s\n", static_cast<int>(tools[i]->code), tools[i]->description);
    zip.printf("\n");
    // The caller has already put the edited notes into the design, so this reads the text just
    // accepted in the form. A design without the note gives null, taken as empty.
    const char* note = editor.note("CADCAM");
    const std::string notes = without_cr(note ? note : "", CADCAM_NOTES_MAX);
    if (!is_blank(notes)) {
        zip.printf("Manufacturing Notes\n");
        zip.printf("-------------------\n");
        zip.write_text(notes.c_str());
    }
    zip.printf("\n[END OF FILE]\n");
    if (!zip.end_entry()) cam_hooks()->warn(zip.error_text());
}

// Opens a CR LF text file chosen by the user; null after error 5379.
std::FILE* open_listing(const char* path) {
    // Binary mode, because put writes the CR LF pairs itself and a text mode could translate the
    // line ends a second time.
    std::FILE* f = std::fopen(path, "wb");
    if (!f) error_text_by_id(5379, "s", path);
    return f;
}

// Expects lines ended by a bare LF: "a\n" is written as a, CR, LF. The result of fwrite is not
// looked at here, since a write error stays set on the stream until close_listing asks for it.
void put(std::FILE* f, const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    std::fwrite(out.data(), 1, out.size(), f);
}

bool close_listing(std::FILE* f, const char* path) {
    // Has to be read before fclose, after which the stream may no longer be used.
    const bool ok = std::ferror(f) == 0;
    // fclose stands first in the condition so that the file is closed even after a write error. It
    // can also fail by itself, when the last buffered text does not reach the disk.
    if (std::fclose(f) != 0 || !ok) {
        error_text_by_id(5379, "s", path);
        return false;
    }
    return true;
}

// The design's name with another extension, proposed by the file selector.
void proposed_name(const OUTPUTEDITOR& editor, const char* ext, char* out, int size) {
    path_set_ext(out, static_cast<size_t>(size), editor.file_name, ext);
}

// Asks for the name of a listing, proposed from the design's with the extension ext, and writes it with
// write(f) between opening and closing it; false when the user declined.
template <class WRITE>
bool write_listing(OUTPUTEDITOR& editor, const char* ext, const char* title, const char* filter,
                   WRITE&& write) {
    // Used both ways: it carries the proposed name into the file selector and the user's choice
    // out of it.
    char path[520];
    proposed_name(editor, ext, path, sizeof path);
    if (!layout_hooks()->choose_file(1, title, filter, path, sizeof path, nullptr)) return false;
    std::FILE* f = open_listing(path);
    // Still true, because the answer only tells that a name was chosen. open_listing has reported
    // the error by now.
    if (!f) return true;
    write(f);
    close_listing(f, path);
    return true;
}

} // namespace

bool cadcam_file_names(OUTPUTEDITOR&, const char* base, CADCAMNAMES& names, int remove, int ask) {
    names.archive = c_format("%s - CADCAM.ZIP", base);
    names.tool_info = message_text(5504, "s", base);
    if (names.tool_info.find(base) == std::string::npos) // no resources: the name they hold
        names.tool_info = c_format("%s - CADCAM Read-Me.TXT", base);
    for (int layer = 0; layer < OUTPUT_LAYER_FLAGS; ++layer)
        names.layers[layer] = c_format("%s - CADCAM %s.TXT", base, layer_long_name(layer));
    // Pointers into names, so that one loop can serve all 32 strings. The strings must not be
    // assigned again while the list is in use.
    std::vector<const std::string*> all = {&names.archive, &names.tool_info};
    for (const std::string& n : names.layers)
        all.push_back(&n);
    bool any = false;
    for (const std::string* n : all)
        any = any || file_exists(*n);
    // The names are filled in on every path, so a call with remove at 0 serves to build them and
    // to learn whether a set exists.
    if (!any || !remove) return any;
    if (ask && !layout_hooks()->ask_question(0, "Delete one or more existing CADCAM files?")) return any;
    bool failed = false;
    // Each file is tested again because any tells only that at least one exists. Without the test,
    // delete_file would answer false for each missing file and raise the warning for nothing.
    for (const std::string* n : all)
        if (file_exists(*n) && !delete_file(*n)) failed = true;
    if (failed) cam_hooks()->warn("Note that one or more existing CADCAM files could not be deleted.");
    return any;
}

// Runs in a fixed order: settings and form, removal of the old set, one entry per layer, the tool
// information entry, closing the archive, then the programs and the viewer asked for. Archive
// errors are shown as warnings, and the answer is 1 once the form is accepted.
int cadcam_output(OUTPUTEDITOR& editor) {
    CADCAMSETTINGS& s = cadcam_settings;
    // The editor's command is replaced during the run and has to be put back on both ways out,
    // after a cancelled form and at the end.
    const int32_t command = editor.command;
    editor.command = CMD_CADCAM;
    output_settings_prepare(editor, s.output);
    // Only an empty stem is taken from the design's name; one entered earlier in this run of the
    // program stays.
    if (s.stem[0] == '\0') path_base_name(s.stem, sizeof s.stem, editor.file_name);
    // The folder, unlike the stem, is set anew each time: from the design's own path if it has
    // one, else from the current directory.
    if (!editor.cadcam_path.empty()) {
        std::snprintf(s.folder, sizeof s.folder, "%s", editor.cadcam_path.c_str());
    } else {
        std::error_code ec;
        std::snprintf(s.folder, sizeof s.folder, "%s", std::filesystem::current_path(ec).string().c_str());
    }
    read_stored_settings(s);
    const char* note = editor.note("CADCAM");
    s.notes = note ? note : "";
    // Kept to find out after the form whether the notes were edited, as they belong to the design
    // and a change must mark it modified.
    const std::string notes_before = s.notes;
    // A cancelled form leaves before any file is deleted and before the note or the stored
    // settings are written.
    if (!cam_hooks()->edit_cadcam_settings(s)) {
        editor.command = command;
        return 0;
    }
    // These two layers get no file whatever the form says; with their flags at 0 the loop below
    // passes them over.
    s.output.layers[LAYER_ECO_RIP] = s.output.layers[LAYER_KEEPOUT] = 0;
    s.notes = without_cr(s.notes, CADCAM_NOTES_MAX);
    // Kept to the lengths that read_stored_settings has room for when the texts are read back.
    if (s.contact.size() > CADCAM_CONTACT_MAX) s.contact.resize(CADCAM_CONTACT_MAX);
    if (s.zip_comment.size() > CADCAM_COMMENT_MAX) s.zip_comment.resize(CADCAM_COMMENT_MAX);

    // Both devices and the archive are shared by all layers, so one aperture table and one tool
    // table cover the whole set. The lists are declared first and so outlive the devices that were
    // given them.
    APERTURELIST apertures, tools;
    ZIPARCHIVE zip(s.generate_zip ? 1 : 0, s.generate_zip ? 0 : 1, 0);
    GERBDVC gerber(apertures, s.extended, LENGTH_INCH, zip);
    DRILLDVC drill(tools, LENGTH_INCH, zip);

    if (s.notes != notes_before) editor.modified = 1;
    process_by_id(5386);
    s.output.scale_index = 1;
    // The folder as chosen: a ';' in it is part of its name, not the end of a folder list.
    std::string joined = s.folder;
    // A separator is added only where one is missing: "out" and "out/" with the stem "board" both
    // give "out/board". An empty folder leaves the stem alone, a name relative to the current
    // directory.
    if (!joined.empty() && !path_is_separator(joined.back())) joined += '/';
    joined += s.stem;
    // Points into joined, which must stay unchanged until the last use of base near the end.
    const char* base = joined.c_str();
    CADCAMNAMES names;
    // Removes the previous set without a question before the new archive is opened, so that files
    // of layers no longer chosen do not remain among the new ones.
    cadcam_file_names(editor, base, names, 1, 0);

    if (!zip.open(names.archive.c_str(), 0)) cam_hooks()->warn(zip.error_text());
    gerber.set_line_width_class(s.line_class);
    // Holds for the whole program, so it is set back to 0, the automatic choice, once the layers
    // are done. A units value of 0 gives thou, 1 millimetres and 2 automatic.
    set_output_unit(s.units == 0 ? LENGTH_MIL : s.units == 1 ? LENGTH_MM : 0);

    bool written[OUTPUT_LAYER_FLAGS] = {};
    bool stopped = false;
    for (int layer = 0; layer < OUTPUT_LAYER_FLAGS; ++layer) {
        const std::string& file = names.layers[layer];
        // The board edge gets no file of its own even when its flag is set. The loop goes on after
        // a stop, so that files left under the names of the remaining layers are removed as well.
        if (stopped || !s.output.layers[layer] || layer == LAYER_BOARD_EDGE) {
            if (file_exists(file)) delete_file(file);
            continue;
        }
        status_by_id(5387, file.c_str());
        if (!zip.begin_entry(path_file_name(file.c_str()), 0, 0)) {
            cam_hooks()->warn(zip.error_text());
            // One archive error ends the output of layers, so the user gets a single warning and
            // not one for each layer that follows.
            stopped = true;
            continue;
        }
        // Artwork goes to the Gerber device; the drill layer alone changes both device and mode.
        DVC* device = &gerber;
        if (layer == LAYER_DRILL) {
            s.output.mode = OUTPUT_DRILL_DATA;
            device = &drill;
        } else if (layer == LAYER_TOP_RESIST || layer == LAYER_BOTTOM_RESIST) {
            s.output.mode = s.resist_option ? OUTPUT_RESIST_NO_GROWTH : OUTPUT_RESIST;
        } else if (layer == LAYER_TOP_MASK || layer == LAYER_BOTTOM_MASK) {
            s.output.mode = OUTPUT_PASTE;
        } else {
            // With mech_with_copper at -1 no layer index matches, so each layer that gets here is
            // plain artwork.
            s.output.mode = layer == s.mech_with_copper ? OUTPUT_MECH_WITH_COPPER : OUTPUT_ARTWORK;
        }
        s.output.cadcam_layer = layer;
        output_render_board(editor, s.output, *device, nullptr);
        if (!zip.end_entry()) {
            cam_hooks()->warn(zip.error_text());
            stopped = true;
            continue;
        }
        // Set only after end_entry has succeeded, which keeps a broken entry out of the file list.
        written[layer] = true;
        const char* shown = path_file_name(file.c_str());
        if (layer == LAYER_DRILL) {
            if (drill.undrilled() > 0)
                cam_hooks()->warn(message_text(5505, "is", static_cast<int>(drill.undrilled()), shown));
            if (drill.out_of_range() > 0)
                cam_hooks()->warn(message_text(5506, "is", static_cast<int>(drill.out_of_range()), shown));
        } else if (gerber.out_of_range() > 0) {
            cam_hooks()->warn(message_text(5506, "is", static_cast<int>(gerber.out_of_range()), shown));
        }
    }
    // The loop leaves the mode of its last layer in settings that outlive this call, so it is put
    // back to plain artwork.
    s.output.mode = OUTPUT_ARTWORK;

    set_output_unit(0);
    // Has to come before write_tool_information, which reads the notes back from the design.
    editor.set_note("CADCAM", s.notes.c_str());
    store_settings(s);

    write_tool_information(editor, zip, s, names, written, apertures, tools);

    apertures.delete_all();
    tools.delete_all();
    // Taken before closing, to tell an old error from a new one. If an entry has failed, its
    // warning has been shown, and the failure of close that follows is not reported again.
    const int latched = zip.error();
    if (!zip.close(s.zip_comment.c_str()) && !latched) cam_hooks()->warn(zip.error_text());
    // Asks about any archive error, old or new. On yes, the call deletes the files under the names
    // of this set without a second question.
    if (zip.error() && layout_hooks()->ask_question(0, "Delete ZIP file and associated CADCAM Files?"))
        cadcam_file_names(editor, base, names, 1, 0);

    // Room for the longest base: 260 characters of folder, a separator and 255 of stem make 516,
    // or 517 with the terminator, and the array has 519.
    char folder[CADCAM_FOLDER_SIZE + CADCAM_STEM_SIZE + 2];
    path_dir(folder, base);
    if (s.open_zip && s.generate_zip) run_program(nullptr, names.archive.c_str(), folder, nullptr, 1);
    if (s.open_folder) run_program(nullptr, folder, nullptr, nullptr, 1);
    // Put back before the viewer starts, so that the viewer does not run under the CADCAM command.
    editor.command = command;
    // A set of loose files has no archive to open, so the viewer is given the tool information
    // file in its place.
    if (s.view_after) gerber_view(editor, s.generate_zip ? names.archive.c_str() : names.tool_info.c_str());
    return 1;
}

bool pick_and_place_file(OUTPUTEDITOR& editor) {
    return write_listing(
        editor, "PKP", "Pick & Place File Generation", "Pick & Place Files/*.PKP/All Files/*.*",
        [&](std::FILE* f) {
            put(f, "OSTRAVELL MALDRIN PICK AND PLACE FILE\n=====================================\n\n");
            put(f, "Component positions for " + design_title(editor) + "\n\n");
            put(f, "Fields: Part ID, Value, Package, Layer, Rotation, X, Y\n"
                   "Units:  Rotation - degrees, X, Y  - thou\n"
                   "Notes:  The X, Y value is the centre of package as drawn in QUOR.\n"
                   "        The origin for these values is the Output Origin.\n"
                   "        The values are a guide only and must be checked manually when\n"
                   "        setting up automatic insertion equipment.\n\n");
            for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
                const char* id = o->get_property("PID");
                // Objects without a part ID, such as free graphics, are not placed by a machine
                // and get no row.
                if (!id) continue;
                std::string row = quoted(id) + "," + quoted(o->get_property("VALUE")) + "," +
                                  quoted(o->get_property("PACKAGE")) + ",";
                // The side is told by the silk layer: an object without the top silk layer counts
                // as mounted on the bottom.
                row += o->layers.has_layer(LAYER_TOP_SILK) ? "TOP," : "BOT,";
                TRANSFORM t{0, 0, 0, 0};
                o->get_placement(t);
                BOX bounds;
                o->get_bounds(bounds, BOUNDS_WITH_PINS);
                const POINT c = bounds.centre();
                // Rotation is held in tenths of a degree, so 900 prints as 90. Positions are taken
                // from the output origin: a centre at 1500 thou with the origin at 500 prints as
                // 1000.
                row += c_format("%g,%g,%g\n", t.rotation / 10.0, (c.x - editor.output_origin.x) / THOU,
                                (c.y - editor.output_origin.y) / THOU);
                put(f, row);
            }
        });
}

bool testpoint_file(OUTPUTEDITOR& editor) {
    return write_listing(
        editor, "TPI", "Testpoint Information File Generation",
        "Testpoint Information Files/*.TPI/All Files/*.*", [&](std::FILE* f) {
            put(f, "OSTRAVELL MALDRIN TESTPOINT INFORMATION "
                   "FILE\n==================--------==================\n\n");
            put(f, "Testpoint positions for " + design_title(editor) + "\n\n");
            put(f, "Fields: ID, Type, X, Y, Net\n"
                   "Units:  X, Y  - thou\n"
                   "Notes:  This file lists pads which are accessible from the bottom side of the board.\n"
                   "        The X, Y value is the centre of drill hole or pad origin.\n"
                   "        Vias are only listed if they are exposed through the solder resist.\n\n");
            copper_store.for_each_pad([&](PADREC* p) {
                const PADSTYLE* style = p->style_object();
                // Leaves out pads without a style, pads that are not on the bottom copper and, by
                // the negative guard, those the solder resist covers.
                if (!style || !p->layers.has_layer(LAYER_BOTTOM_COPPER) || style->guard < 0) return;
                char id[128] = "";
                // An owned pad is named by its owner. One marked as owned but with no owner set
                // gets "?", and a pad that is not owned counts as a via.
                if (p->is_owned() && p->owner)
                    p->owner->describe_pin(p, id, sizeof id, nullptr, 0);
                else
                    std::snprintf(id, sizeof id, "%s", p->is_owned() ? "?" : "VIA");
                const std::string row = quoted(id) + "," + quoted(style->has_hole() ? "THRU" : "SURF") + "," +
                                        c_format("%g,%g,", p->x / THOU, p->y / THOU) +
                                        quoted(p->net ? p->net : "<NONE>") + "\n";
                put(f, row);
            });
        });
}

int output_area_set(OUTPUTEDITOR& editor, const BOX& dragged) {
    // Kept because the old outline has to be erased after the area has changed.
    const BOX old = editor.output_area;
    editor.output_area = dragged;
    if (dragged.is_empty()) {
        // A box can be empty with odd corners, as when it is inside out, so the one agreed empty
        // value is stored in its place.
        editor.output_area = BOX::empty();
        error_text_by_id(5381, "");
    }
    if (!old.is_empty()) layout_hooks()->repaint_area(old);
    if (!editor.output_area.is_empty()) layout_hooks()->repaint_area(editor.output_area);
    return 1;
}

int output_origin_set(OUTPUTEDITOR& editor, POINT origin) {
    const POINT old = editor.output_origin;
    if (origin == old) return 1;
    editor.output_origin = origin;
    // Half the side of the square repainted around each origin: for one at 1000 thou it runs from
    // 950 to 1050.
    constexpr int32_t mark = 50 * LENGTH_MIL;
    layout_hooks()->repaint_area(BOX(old.x - mark, old.y - mark, old.x + mark, old.y + mark));
    layout_hooks()->repaint_area(BOX(origin.x - mark, origin.y - mark, origin.x + mark, origin.y + mark));
    // The snap grid follows only while its origin lay on the old output origin. A grid origin set
    // elsewhere stays where it is.
    if (editor.grid_origin == old) cam_hooks()->update_snap_grid(editor, origin);
    return 1;
}
