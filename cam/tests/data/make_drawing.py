# Writes the drawing the DXF import tests read, with ezdxf, in the DXF release given:
#   make_drawing.py OUT.dxf R2010
# Units are thou. Layers: OUTLINE (a 100 x 60 rectangle whose top edge bulges into a half
# circle up to y = 110, a quarter arc and a half ellipse), HOLES (two circles of radius 5 and
# two insertions of the block PAD, a circle of radius 2 on layer 0, at twice its size), Cut (a
# line) and TEXT (one text). R12 has the outline as a POLYLINE and no ellipse; later releases an
# LWPOLYLINE and the ellipse.
import sys

import ezdxf


def main(path, release):
    doc = ezdxf.new(release)
    for name in ("OUTLINE", "HOLES", "Cut", "TEXT"):
        doc.layers.add(name)
    msp = doc.modelspace()
    outline = [(0, 0, 0), (100, 0, 0), (100, 60, 1), (0, 60, 0)]
    if release == "R12":
        msp.add_polyline2d(outline, format="xyb", close=True, dxfattribs={"layer": "OUTLINE"})
    else:
        msp.add_lwpolyline(outline, format="xyb", close=True, dxfattribs={"layer": "OUTLINE"})
    msp.add_arc((50, 30), 10, 0, 90, dxfattribs={"layer": "OUTLINE"})
    if release != "R12":  # ellipses came with R2000
        msp.add_ellipse((50, 30), major_axis=(20, 0), ratio=0.5, start_param=0, end_param=3.141592653589793,
                        dxfattribs={"layer": "OUTLINE"})
    msp.add_circle((20, 20), 5, dxfattribs={"layer": "HOLES"})
    msp.add_circle((80, 20), 5, dxfattribs={"layer": "HOLES"})
    msp.add_line((50, 0), (50, 60), dxfattribs={"layer": "Cut"})
    msp.add_text("QUOR", height=8, dxfattribs={"layer": "TEXT", "insert": (10, 40)})
    pad = doc.blocks.new(name="PAD")
    pad.add_circle((0, 0), 2, dxfattribs={"layer": "0"})
    for x in (30, 70):
        msp.add_blockref("PAD", (x, 50), dxfattribs={"layer": "HOLES", "xscale": 2, "yscale": 2})
    doc.saveas(path)


main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "R2010")
