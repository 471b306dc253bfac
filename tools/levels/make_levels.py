#!/usr/bin/env python3
"""Writes a level list's texts from the compact sources in data/lists/LIST/.

    make_levels.py SOURCE_DIR OUT_DIR

SOURCE_DIR holds CONTROL.TXT and LEVEL01.desc, LEVEL02.desc, ...; OUT_DIR
receives CONTROL.TXT, LEVEL01.KGT, ... (level files as the editor writes
them) and HINT01.TXT, ... for the levels that carry a hint.

A description, one item a line ('#' starts a comment):

    name TEXT                 level name
    speed N                   barrel speed (a movement step every N+1 steps)
    hint TEXT                 one line of the intro card's hint (up to three)
    start K X Y F D B A       start point K (1..4): key START<K-1>
    end K X Y F D B A         end point K (1..4): key END<K+3>
    route X Y S1 S2 ... Sn    a barrel leaving (X, Y) by side S1 goes on by
                              S2, S3, ...; each cell between gets the path
                              joining its entry and exit sides
    cell X Y [path=P] [over=O] [back=B] [flags=F]
    fixed X Y ...             cells the player may not touch (pairs X Y)
    swap X1 Y1 X2 Y2          exchanges two cells' paths once the routes are
                              laid: the mess the player puts right
    solver N                  swaps kegton-solve needs (checked by the tests)
    beyond N                  a level no static solution wins: the solver
                              proves none has fewer than N swaps; its
                              solution is made by hand
    proven N                  the solver ran out of time, having proved that
                              no static solution has fewer than N swaps; the
                              solution undoes the level's swaps

Start and end cells are fixed. Sides: 0 north, 1 north-east, 2 south-east,
3 south, 4 south-west, 5 north-west.
"""
import os
import shutil
import sys

ROWS, COLS = 18, 10
JOINS = {1: (0, 4), 2: (1, 5), 3: (0, 2), 4: (1, 3), 5: (2, 4),
         6: (3, 5), 7: (0, 3), 8: (1, 4), 9: (2, 5)}
UNPLACEABLE, START1, END1 = 0x001, 0x010, 0x100
AUTHOR = "Kegton project"
GROUND = (0, 1, 0, 3, 1, 0, 1, 3, 0)   # grassy and meadow cells, mixed


def neighbour(col, row, side):
    odd = row % 2 == 1
    return {0: (col, row - 2), 1: (col + 1 if odd else col, row - 1),
            2: (col + 1 if odd else col, row + 1), 3: (col, row + 2),
            4: (col if odd else col - 1, row + 1),
            5: (col if odd else col - 1, row - 1)}[side]


def path_joining(a, b):
    for path, sides in JOINS.items():
        if set(sides) == {a, b}:
            return path
    raise ValueError("no path joins sides %d and %d" % (a, b))


def read_level(path):
    cells = [[{"B": GROUND[(c * 5 + r * 3) % len(GROUND)], "P": 0, "O": 0, "F": 0}
              for c in range(COLS)] for r in range(ROWS)]
    level = {"name": "", "speed": 3, "hints": [], "points": {}, "solver": None, "beyond": None, "proven": None}
    swaps = []

    def cell(col, row):
        if not (0 <= col < COLS and 0 <= row < ROWS):
            raise ValueError("cell (%d, %d) is off the board" % (col, row))
        return cells[row][col]

    for number, line in enumerate(open(path, encoding="ascii"), 1):
        words = line.split("#")[0].split()
        if not words:
            continue
        kind, args = words[0], words[1:]
        try:
            if kind == "name":
                level["name"] = " ".join(args)
            elif kind == "speed":
                level["speed"] = int(args[0])
            elif kind == "hint":
                level["hints"].append(" ".join(args))
            elif kind in ("start", "end"):
                k, x, y, f, d, b, a = map(int, args)
                key = "START%d" % (k - 1) if kind == "start" else "END%d" % (k + 3)
                level["points"][key] = (x, y, f, d, b, a)
                cell(x, y)["F"] |= ((START1 if kind == "start" else END1) << (k - 1)) | UNPLACEABLE
            elif kind == "route":
                col, row, sides = int(args[0]), int(args[1]), [int(s) for s in args[2:]]
                for here, on in zip(sides, sides[1:]):
                    col, row = neighbour(col, row, here)
                    cell(col, row)["P"] = path_joining((here + 3) % 6, on)
            elif kind == "cell":
                c = cell(int(args[0]), int(args[1]))
                for field in args[2:]:
                    key, value = field.split("=")
                    c[{"path": "P", "flags": "F", "back": "B", "over": "O"}[key]] = int(value)
            elif kind == "fixed":
                for x, y in zip(args[0::2], args[1::2]):
                    cell(int(x), int(y))["F"] |= UNPLACEABLE
            elif kind == "swap":
                swaps.append(tuple(map(int, args)))
            elif kind in ("solver", "beyond", "proven"):
                level[kind] = int(args[0])
            else:
                raise ValueError("unknown item " + kind)
        except (ValueError, IndexError, KeyError) as e:
            raise SystemExit("%s:%d: %s" % (path, number, e))
    for x1, y1, x2, y2 in swaps:
        a, b = cell(x1, y1), cell(x2, y2)
        a["P"], b["P"] = b["P"], a["P"]
    if len(level["hints"]) > 3:
        raise SystemExit("%s: a hint has at most three lines" % path)
    level["cells"] = cells
    return level


def level_text(level, author=AUTHOR):
    """The level file as the editor writes it: CR LF line ends, 18 rows of 10."""
    out = ["KEGTON V1.X LEVEL FILE", "GRIDXSIZE=10", "GRIDYSIZE=18",
           "LEVELNAME=" + level["name"], "LEVELAUTHOR=" + author,
           "BARRELSPEED=%s" % level["speed"]]
    for key in ["START%d" % k for k in range(4)] + ["END%d" % k for k in range(4, 8)]:
        if key in level["points"]:
            out.append("%s=X%d,Y%d,F%d,D%d,B%d,A%d,;" % ((key,) + level["points"][key]))
    for r in range(ROWS):
        out.append("ROW%03d" % r)
        for c in level["cells"][r]:
            out.append("B%03d,P%03d,O%03d,F%06d,Z" % (c["B"], c["P"], c["O"], c["F"]))
        out.append(";")
    out.append("ENDOOFFILE")
    return "\r\n".join(out) + "\r\n"


def write(path, text):
    with open(path, "wb") as f:
        f.write(text.encode("ascii"))


def main():
    source, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    shutil.copyfile(os.path.join(source, "CONTROL.TXT"), os.path.join(out, "CONTROL.TXT"))
    for n in range(1, 100):
        desc = os.path.join(source, "LEVEL%02d.desc" % n)
        if not os.path.exists(desc):
            break
        level = read_level(desc)
        write(os.path.join(out, "LEVEL%02d.KGT" % n), level_text(level))
        hint = os.path.join(out, "HINT%02d.TXT" % n)
        if level["hints"]:
            write(hint, "\r\n".join(level["hints"]) + "\r\n")
        elif os.path.exists(hint):
            os.remove(hint)


if __name__ == "__main__":
    main()
