#!/usr/bin/python3
# Writes the font fuzzer's seeds: two tiny TrueType fonts of our own (box and triangle outlines, a
# composite glyph, a kerning pair), each a few hundred bytes. Needs Debian's python3-fonttools.
import io
import pathlib

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0


def box(pen, x0, y0, x1, y1):
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()


def build(path, composite):
    order = [".notdef", "space", "A", "V", "question"]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0x20: "space", 0x41: "A", 0x56: "V", 0x3F: "question"})
    glyphs = {}
    pen = TTGlyphPen(None)
    box(pen, 50, 0, 450, 700)
    glyphs[".notdef"] = pen.glyph()
    glyphs["space"] = TTGlyphPen(None).glyph()
    pen = TTGlyphPen(None)
    pen.moveTo((0, 0))
    pen.lineTo((300, 700))
    pen.lineTo((600, 0))
    pen.closePath()
    box(pen, 200, 200, 400, 260)
    glyphs["A"] = pen.glyph()
    pen = TTGlyphPen(None)
    pen.moveTo((0, 700))
    pen.qCurveTo((150, 300), (300, 0))
    pen.lineTo((600, 700))
    pen.closePath()
    glyphs["V"] = pen.glyph()
    if composite:
        pen = TTGlyphPen({"A": glyphs["A"]})
        pen.addComponent("A", (0.5, 0, 0, 0.5, 50, 100))
    else:
        pen = TTGlyphPen(None)
        box(pen, 100, 0, 300, 200)
        box(pen, 100, 300, 300, 700)
    glyphs["question"] = pen.glyph()
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({name: (300 if name == "space" else 600, 0) for name in order})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.setupNameTable({"familyName": "Seed", "styleName": "Regular"})
    kern = newTable("kern")
    kern.version = 0
    pairs = KernTable_format_0()
    pairs.coverage = 1
    pairs.format = 0
    pairs.version = 0
    pairs.kernTable = {("A", "V"): -80}
    kern.kernTables = [pairs]
    fb.font["kern"] = kern
    out = io.BytesIO()
    fb.save(out)
    path.write_bytes(out.getvalue())


folder = pathlib.Path(__file__).resolve().parent / "corpus" / "font_fuzz"
folder.mkdir(parents=True, exist_ok=True)
build(folder / "outlines.ttf", composite=False)
build(folder / "composite.ttf", composite=True)
