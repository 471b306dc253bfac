#!/usr/bin/env python3
"""Writes a replay fixture's level file from a compact description.

    make_level.py CASE_DIR/level.desc > CASE_DIR/level.kgt

The description, one item a line ('#' starts a comment):

    name TEXT                 level name
    speed N                   barrel speed
    start K X Y F D B A       start point K (1..4): key START<K-1>, cell flag
    end K X Y F D B A         end point K (1..4): key END<K+3>, cell flag
    route X Y S1 S2 ... Sn    a barrel leaving (X, Y) by side S1 goes on by
                              S2, S3, ...; each cell between gets the path
                              joining its entry side and its exit side, and
                              the last side leads into the cell where the
                              route ends, which gets nothing
    cell X Y [path=P] [flags=F] [back=B] [over=O]

Sides: 0 north, 1 north-east, 2 south-east, 3 south, 4 south-west,
5 north-west. The level is written as the editor writes it: CR LF line
ends, 18 rows of 10 cells.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "levels"))
from make_levels import COLS, ROWS, level_text, neighbour, path_joining  # noqa: E402


def fail_path(a, b):
    try:
        return path_joining(a, b)
    except ValueError as e:
        raise SystemExit(str(e))


def main():
    cells = [[{"B": 0, "P": 0, "O": 0, "F": 0} for _ in range(COLS)] for _ in range(ROWS)]
    points = {}
    name, speed = "Replay fixture", "3"

    def cell(col, row):
        if not (0 <= col < COLS and 0 <= row < ROWS):
            raise SystemExit("cell (%d, %d) is off the board" % (col, row))
        return cells[row][col]

    for line in open(sys.argv[1]):
        words = line.split("#")[0].split()
        if not words:
            continue
        kind, args = words[0], words[1:]
        if kind == "name":
            name = " ".join(args)
        elif kind == "speed":
            speed = args[0]
        elif kind in ("start", "end"):
            k, x, y, f, d, b, a = map(int, args)
            key = "START%d" % (k - 1) if kind == "start" else "END%d" % (k + 3)
            points[key] = (x, y, f, d, b, a)
            cell(x, y)["F"] |= (0x10 if kind == "start" else 0x100) << (k - 1)
        elif kind == "route":
            col, row, sides = int(args[0]), int(args[1]), [int(s) for s in args[2:]]
            for here, on in zip(sides, sides[1:]):
                col, row = neighbour(col, row, here)
                cell(col, row)["P"] = fail_path((here + 3) % 6, on)
        elif kind == "cell":
            c = cell(int(args[0]), int(args[1]))
            for field in args[2:]:
                key, value = field.split("=")
                c[{"path": "P", "flags": "F", "back": "B", "over": "O"}[key]] = int(value)
        else:
            raise SystemExit("unknown item: " + line.strip())

    level = {"name": name, "speed": speed, "points": points, "cells": cells}
    sys.stdout.buffer.write(level_text(level, "Kegton tests").encode("ascii"))


main()
