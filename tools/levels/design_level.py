#!/usr/bin/env python3
"""Lays out a level description at random from a seed, for a designer to try.

    design_level.py NAME SEED SWAPS [--starts N] [--ends N] [--barrels N]
                    [--speed N] [--decoys N] [--fixed N] [--overlays N]
                    [--open-sides N] [--slack F] [--length MIN MAX]

Routes are random walks over the cells a player can click, from each start
point to an end point that takes barrels by the side they come in; then
spare pieces are strewn about and SWAPS random swaps mess the tracks up.
Timings follow from the route lengths, the barrel speed and the swaps, with
`slack` as the share of spare time (1.0 = as long again as a perfect player
needs). The description goes to standard output; kegton-solve then says how
many swaps the level really needs.
"""
import argparse
import random

from make_levels import neighbour, path_joining

STEPS_PER_CELL = 64
SWAP_TICKS = 125          # two clicks and the lock-out after a swap onto a track
FIRST_ROW, LAST_ROW = 1, 15


def clickable(col, row):
    if not (FIRST_ROW <= row <= LAST_ROW):
        return False
    x = 98 * col - (7 if row % 2 else 56) + 32
    y = 32 * row - 48 + 32
    panel = x < 200 and y < 90
    return 20 <= x <= 620 and 20 <= y <= 460 and not panel


def free_around(used, col, row):
    return clickable(col, row) and (col, row) not in used


def walk(rng, used, start, length):
    """A route leaving `start`: its sides, or None when it got stuck."""
    col, row = start
    heading = rng.randrange(6)
    sides, cells = [], []
    for _ in range(length):
        options = [(heading + t) % 6 for t in (-1, 0, 0, 1)] if sides else list(range(6))
        rng.shuffle(options)
        for h in options:
            n = neighbour(col, row, h)
            if free_around(used, *n) and n not in cells and n != start:
                break
        else:
            return None
        sides.append(h)
        cells.append(n)
        col, row, heading = n[0], n[1], h
    return sides, cells


def design(args):
    rng = random.Random(args.seed)
    for _ in range(5000):
        used = set()
        starts, routes = [], []
        ok = True
        for s in range(args.starts):
            cands = [(c, r) for r in range(FIRST_ROW, LAST_ROW + 1) for c in range(10)
                     if free_around(used, c, r)]
            start = rng.choice(cands)
            used.add(start)
            starts.append(start)
        ends = {}
        for i, start in enumerate(starts):
            w = walk(rng, used, start, rng.randint(*args.length))
            if not w:
                ok = False
                break
            sides, cells = w
            end_index = i % args.ends
            if end_index in ends and ends[end_index][0] != cells[-1]:
                # a second stream to the same end point must arrive there
                ok = False
                break
            used.update(cells)
            routes.append((start, sides, cells))
            ends.setdefault(end_index, [cells[-1], 0, []])
            ends[end_index][2].append((sides[-1] + 3) % 6)
        if ok and len(ends) == args.ends:
            break
    else:
        raise SystemExit("no layout found")

    speed = args.speed
    cell_ticks = STEPS_PER_CELL * (speed + 1)
    lines = ["name " + args.name, "speed %d" % speed]
    swap_time = SWAP_TICKS * args.swaps
    barrels = args.barrels
    gap = max(cell_ticks // 2 + 20, 160)
    first_release = int(200 + swap_time * (1 + args.slack) * 0.6)
    for i, (start, sides, cells) in enumerate(routes):
        lines.append("start %d %d %d %d %d %d %d" % (i + 1, start[0], start[1], first_release + 40 * i,
                                                     gap, barrels, 1 << sides[0]))
    for i in sorted(ends):
        cell, _, entries = ends[i]
        streams = [r for k, r in enumerate(routes) if k % args.ends == i]
        longest = max(len(r[2]) for r in streams)
        mask = 0
        for e in entries:
            mask |= 1 << e
        extra = [s for s in range(6) if not mask & (1 << s)]
        rng.shuffle(extra)
        for s in extra[:args.open_sides]:
            mask |= 1 << s
        travel = first_release + 14 * (speed + 1) + longest * cell_ticks
        first = int(travel + swap_time * args.slack + 300)
        lines.append("end %d %d %d %d %d %d %d" % (i + 1, cell[0], cell[1], first,
                                                   int(gap * (1 + args.slack) + 200),
                                                   barrels * len(streams), mask))
    for start, sides, cells in routes:
        lines.append("route %d %d %s" % (start[0], start[1], " ".join(map(str, sides))))
    route_cells = [c for _, _, cells in routes for c in cells[:-1]]
    used = set(route_cells) | set(starts) | {ends[i][0] for i in ends}
    free = [(c, r) for r in range(FIRST_ROW, LAST_ROW + 1) for c in range(10) if free_around(used, c, r)]
    rng.shuffle(free)
    decoys = free[:args.decoys]
    for c, r in decoys:
        lines.append("cell %d %d path=%d" % (c, r, rng.randint(1, 9)))
    empty = free[args.decoys:]
    fixed = rng.sample(route_cells, min(args.fixed, len(route_cells)))
    if fixed:
        lines.append("fixed " + " ".join("%d %d" % c for c in fixed))
    for c, r in rng.sample(route_cells, min(args.overlays, len(route_cells))):
        lines.append("cell %d %d over=%d" % (c, r, rng.choice([1, 2, 3, 4, 5, 6, 7, 8, 10, 12])))
    loose = [c for c in route_cells if c not in fixed]
    touched = set()
    for _ in range(args.swaps):
        a = rng.choice([c for c in loose if c not in touched] or loose)
        kind = rng.random()
        if kind < 0.4 and decoys:
            b = rng.choice(decoys)
        elif kind < 0.7:
            b = rng.choice([c for c in loose if c != a])
        else:
            b = empty.pop()
        touched.update([a, b])
        lines.append("swap %d %d %d %d" % (a + b))
    print("\n".join(lines))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("name")
    p.add_argument("seed", type=int)
    p.add_argument("swaps", type=int)
    p.add_argument("--starts", type=int, default=1)
    p.add_argument("--ends", type=int, default=1)
    p.add_argument("--barrels", type=int, default=3)
    p.add_argument("--speed", type=int, default=1)
    p.add_argument("--decoys", type=int, default=3)
    p.add_argument("--fixed", type=int, default=0)
    p.add_argument("--overlays", type=int, default=0)
    p.add_argument("--open-sides", type=int, default=0)
    p.add_argument("--slack", type=float, default=1.0)
    p.add_argument("--length", type=int, nargs=2, default=(5, 9))
    design(p.parse_args())


if __name__ == "__main__":
    main()
