"""Reads the level data files under content/levels/ (book_N.toml, runner_N.toml).

Each file names its fields (the comment block at the top of every file says what they do); a
field that is missing, misspelt or of the wrong kind is an error naming the file and the field.
"""

import os
import re
import tomllib


class LevelError(Exception):
    """A level file that cannot be built; the message is one line naming the file."""


def _number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


class _Fields:
    """Takes the fields of one table, so that any left over (a misspelt name) can be reported."""

    def __init__(self, where, table):
        if not isinstance(table, dict):
            raise LevelError("%s: expected a table" % where)
        self.where = where
        self.table = dict(table)

    def path(self, name):
        return "%s.%s" % (self.where, name) if self.where else name

    def number(self, name, default=None, positive=False):
        value = self.table.pop(name, default)
        if value is None:
            raise LevelError("missing %s" % self.path(name))
        if not _number(value):
            raise LevelError("%s: expected a number, got %r" % (self.path(name), value))
        if positive and value <= 0:
            raise LevelError("%s: must be above 0, got %r" % (self.path(name), value))
        return value

    def integer(self, name):
        value = self.table.pop(name, None)
        if not isinstance(value, int) or isinstance(value, bool) or value < 0:
            raise LevelError("%s: expected a whole number of at least 0, got %r" % (self.path(name), value))
        return value

    def choice(self, name, choices):
        value = self.table.pop(name, None)
        if value not in choices:
            raise LevelError("%s: expected one of %s, got %r" % (self.path(name), ", ".join(choices), value))
        return choices[value]

    def spans(self, name):
        value = self.table.pop(name, [])
        if not isinstance(value, list):
            raise LevelError("%s: expected a list of [from, to] spans" % self.path(name))
        out = []
        for i, span in enumerate(value):
            if not (isinstance(span, list) and len(span) == 2 and all(_number(v) for v in span)) or span[0] >= span[1]:
                raise LevelError("%s[%d]: expected [from, to] with from < to, got %r" % (self.path(name), i, span))
            out.append((span[0], span[1]))
        return out

    def tables(self, name, required=False):
        value = self.table.pop(name, None)
        if value is None:
            if required:
                raise LevelError("missing %s" % self.path(name))
            return []
        if not isinstance(value, list):
            raise LevelError("%s: expected a list" % self.path(name))
        return [_Fields("%s[%d]" % (self.path(name), i), item) for i, item in enumerate(value)]

    def text(self, name):
        value = self.table.pop(name, "")
        if not isinstance(value, str):
            raise LevelError("%s: expected text, got %r" % (self.path(name), value))
        return value

    def colour(self, name):
        value = self.table.pop(name, "")
        if value != "" and not (isinstance(value, str) and re.fullmatch(r"#[0-9A-Fa-f]{6}", value)):
            raise LevelError("%s: expected a colour #RRGGBB, got %r" % (self.path(name), value))
        return value

    def colours(self, name):
        value = self.table.pop(name, [])
        if not isinstance(value, list):
            raise LevelError("%s: expected a list of colours" % self.path(name))
        out = []
        for i, item in enumerate(value):
            out.append(_Fields(self.where, {"%s[%d]" % (name, i): item}).colour("%s[%d]" % (name, i)))
        return out

    def done(self):
        if self.table:
            where = self.where + ": " if self.where else ""
            raise LevelError("%sunknown field %s" % (where, ", ".join(sorted(self.table))))


def _read(path):
    with open(path, "rb") as source:
        return tomllib.load(source)


def _in_file(read):
    """Reads a level file with `read`, any fault reported with the file's name first."""

    def reader(path):
        try:
            return read(_Fields("", _read(path)))
        except (LevelError, tomllib.TOMLDecodeError, OSError) as error:
            raise LevelError("%s: %s" % (os.path.basename(path), error)) from None

    reader.__doc__ = read.__doc__
    return reader


@_in_file
def level_look(top):
    """{field: value} of a level file's optional [look] table: what the level shows beyond its
    play, none of it touching what can be hit. goal = the words its start overlay says; cover = the
    book's cover (or the runner's track) colour; band = the cover's stripes; paper = the page tints
    in turn; hazard = how a book page's teeth look: studs, blades or cones."""
    value = top.table.pop("look", {})
    look = _Fields("look", value)
    out = {"goal": look.text("goal"), "cover": look.colour("cover"), "band": look.colour("band"),
           "paper": look.colours("paper"),
           "hazard": look.choice("hazard", HAZARDS) if "hazard" in look.table else "studs"}
    look.done()
    return out


HAZARDS = {"studs": "studs", "blades": "blades", "cones": "cones"}


@_in_file
def book_level(top):
    """(fall time, [(gaps, short spans)]) of a book level file; its [look] is read by level_look."""
    top.table.pop("look", None)
    fall = top.number("fall_time", positive=True)
    pages = []
    for page in top.tables("page", required=True):
        pages.append((page.spans("gaps"), page.spans("short_teeth")))
        page.done()
    top.done()
    if not pages:
        raise LevelError("a book level needs at least one [[page]]")
    return fall, pages


SIDES = {"left": -1, "right": 1}


@_in_file
def runner_level(top):
    """(fall time, [(side, reach)], cars [(x, z, speed)], cones [(x, after page)], trains [(x, z,
    speed)]) of a runner level file; its [look] is read by level_look."""
    top.table.pop("look", None)
    fall = top.number("fall_time", positive=True)
    pages = []
    for page in top.tables("pages", required=True):
        pages.append((page.choice("side", SIDES), page.number("reach", positive=True)))
        page.done()
    movers = {}
    for kind in ("cars", "trains"):
        movers[kind] = []
        for mover in top.tables(kind):
            movers[kind].append((mover.number("x"), mover.number("z"), mover.number("speed")))
            mover.done()
    cones = []
    for cone in top.tables("cones"):
        cones.append((cone.number("x"), cone.integer("after_page")))
        cone.done()
    top.done()
    if not pages:
        raise LevelError("a runner level needs at least one page")
    return fall, pages, movers["cars"], cones, movers["trains"]


def level_files(folder, kind):
    """{level number: path} of the files KIND_N.toml in the folder."""
    found = {}
    for name in os.listdir(folder):
        match = re.fullmatch(r"%s_([1-9][0-9]*)\.toml" % kind, name)
        if match:
            found[int(match.group(1))] = os.path.join(folder, name)
    return dict(sorted(found.items()))
