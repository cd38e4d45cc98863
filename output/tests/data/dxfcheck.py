# Reads a DXF file with ezdxf's recover mode, audits it, and lists what the tests compare:
# the auditor's errors and fixes, the blocks, and every entity of the model space with its
# layer and geometry, one line each (numbers rounded to 6 decimals).
import sys

import ezdxf
from ezdxf import recover


def num(v):
    return "%.6f" % v


def main(path):
    doc, auditor = recover.readfile(path)
    audit = doc.audit()
    print("ERRORS", len(auditor.errors) + len(audit.errors))
    for e in list(auditor.errors) + list(audit.errors):
        print("ERROR", e.message)
    print("FIXES", len(auditor.fixes) + len(audit.fixes))
    for e in list(auditor.fixes) + list(audit.fixes):
        print("FIX", e.message)
    print("VERSION", doc.dxfversion)
    blocks = set(b.name for b in doc.blocks)
    for name in sorted(blocks):
        if not name.startswith("*"):
            print("BLOCK", name)
    for e in doc.modelspace():
        t = e.dxftype()
        layer = e.dxf.layer
        if t == "INSERT":
            if e.dxf.name not in blocks:
                print("UNDEFINED", e.dxf.name)
            print("INSERT", layer, e.dxf.name, num(e.dxf.insert.x), num(e.dxf.insert.y), num(e.dxf.xscale),
                  num(e.dxf.yscale), num(e.dxf.rotation))
        elif t == "CIRCLE":
            print("CIRCLE", layer, num(e.dxf.center.x), num(e.dxf.center.y), num(e.dxf.radius))
        elif t == "TEXT":
            print("TEXT", layer, num(e.dxf.insert.x), num(e.dxf.insert.y), num(e.dxf.height), num(e.dxf.rotation),
                  e.dxf.text_generation_flag, repr(e.dxf.text))
        elif t == "POLYLINE":
            points = list(e.points())
            print("POLYLINE", layer, "closed" if e.is_closed else "open", len(points),
                  num(e.dxf.default_start_width), " ".join(num(p[0]) + "," + num(p[1]) for p in points))
        else:
            print("OTHER", t)


main(sys.argv[1])
