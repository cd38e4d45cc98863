// TEMPORARY: bodies that draw, until the output devices are on main.
#include "layout/copperstore.h"
#include "layout/cpadstyle.h"
#include "layout/csmpadstyle.h"
#include "layout/dpadstyle.h"
#include "layout/ecpadstyle.h"
#include "layout/objectlist.h"
#include "layout/padstack.h"
#include "layout/psmpadstyle.h"
#include "layout/rsmpadstyle.h"
#include "layout/spadstyle.h"

// Defines the drawing members of the pad styles, pads, tracks, copper store and object list with
// empty bodies, so that calls to them link and return without touching a device or the object. The
// parameters have no names because nothing reads them. None of these definitions is inline, so a
// second body for the same member in another source would break the link; remove the one here when
// adding it.
void CPADSTYLE::draw(LAYERSET, const TRANSFORM&, int, DVC&, int) const {}
void SPADSTYLE::draw(LAYERSET, const TRANSFORM&, int, DVC&, int) const {}
void DPADSTYLE::draw(LAYERSET, const TRANSFORM&, int, DVC&, int) const {}
void ECPADSTYLE::draw(LAYERSET, const TRANSFORM&, int, DVC&, int) const {}
void CSMPADSTYLE::draw(LAYERSET, const TRANSFORM&, int, DVC&, int) const {}
void RSMPADSTYLE::draw(LAYERSET, const TRANSFORM&, int, DVC&, int) const {}
void PSMPADSTYLE::draw(LAYERSET, const TRANSFORM&, int, DVC&, int) const {}
void PADSTACK::draw(LAYERSET, const TRANSFORM&, int, DVC&, int) const {}
void PADSTYLE::draw_drill(LAYERSET, const TRANSFORM&, DVC&, int) const {}
void PADREC::draw(DVC&, int) {}
void PADREC::draw_highlight(DVC&, int) {}
void TRACK::draw(DVC&, int) {}
void TRACK::draw_highlight(DVC&, int) {}
void COPPERSTORE::draw_area(const BOX&, int, WINDVC&, int) {}
void COPPERSTORE::draw_changes(WINDVC&) {}
void COPPERSTORE::draw_flagged(WINDVC&, int) {}
void COPPERSTORE::draw_to_device(DVC&, int) {}
void OBJECTLIST::draw(const BOX&, int, int, WINDVC&, int) {}
void OBJECTLIST::draw_to_device(DVC&, int) {}
// Gives 0 on every call and leaves the PATH as it was passed in.
int OBJECTLIST::trace_outline(int, LAYERSET, PATH&) {
    return 0;
}
