#pragma once
// The draw mode passed to every draw operation of layout objects, pads and tracks, and to
// LAYERSET::colour. Its low four bits (DRAW_MODE_MASK) select the mode: 0-6 are screen and print
// modes, 7-12 the manufacturing passes of the board renderer, and 13-15 draw in one fixed colour
// each like 1-5 (mode numbers above 12 take the default case of each kind of item). The bits
// above the mode only steer the colour lookup or the resist pass.
enum : int {
    DRAW_NORMAL = 0,       // in the layer colours
    DRAW_ERASE = 1,        // one fixed colour: the screen erases with it
    DRAW_FIXED = 2,        // one fixed colour (labels and text blocks fill their box in exclusive or)
    DRAW_OUTLINE_VIEW = 3, // the outline-only view: pads and pins are not drawn
    DRAW_HIGHLIGHT = 4,    // one fixed colour: highlighted items
    DRAW_TAGGED = 5,       // one fixed colour: tagged items
    DRAW_OUTLINE = 6,      // outlines in the layer colours
    DRAW_ARTWORK = 7,      // artwork: copper, silk, mechanical and board-edge layers
    DRAW_RESIST = 8,       // solder resist
    DRAW_PASTE = 9,        // SMT paste mask
    DRAW_DRILL_PLOT = 10,  // drill plot with its legend
    DRAW_DRILL_DATA = 11,  // drill data
    DRAW_MECHANICAL = 12,  // mechanical layers with copper

    DRAW_MODE_MASK = 0xF,
    DRAW_PIN = 0x10,       // a pin of a placed object (colour lookup only)
    DRAW_FREE_PAD = 0x20,  // a free pad or via (colour lookup only)
    DRAW_NO_GROWTH = 0x40, // resist openings without growth (mode 8)
};
