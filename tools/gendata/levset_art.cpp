// KDATA\LEVSET01.DAT, the first tileset: the palette and the 64x64 cell
// pictures (backgrounds, paths, decorations, overlays). The other sprites
// are in levset_sprites.cpp. Every picture stays inside its palette layer
// so that the brightness settings scale it with its kind.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "level/point_markers.h"
#include "tools/gendata/art.h"
#include "tools/gendata/gendata.h"
#include "tools/gendata/levset_art.h"

// Fills the palette one layer at a time, in the order of levset_colours. Each palette_ramp names
// its first and last entry, so these ranges have to match the layer bounds in levset_art.h.
void build_levset_palette(PALETTE p)
{
    // Zeroing first makes every entry that no ramp or set reaches black. That includes entry 0,
    // which is what blank() and cut_to_hex leave outside the hexagon.
    std::memset(p, 0, sizeof(PALETTE));
    // The grass ramp stops at GRASS + 14, which is entry 15. grass_colour clamps its offset to
    // 0..14 so that it stays on this ramp.
    palette_ramp(p, GRASS, GRASS + 14, RGB{5, 16, 4, 0}, RGB{30, 48, 14, 0});
    palette_ramp(p, STONE, STONE + 15, RGB{12, 12, 14, 0}, RGB{50, 48, 44, 0});
    palette_ramp(p, WOOD, WOOD + 15, RGB{14, 8, 3, 0}, RGB{52, 36, 18, 0});
    palette_ramp(p, EARTH, EARTH + 15, RGB{18, 12, 6, 0}, RGB{58, 48, 30, 0});
    palette_ramp(p, WATER, WATER + 15, RGB{2, 8, 20, 0}, RGB{24, 44, 60, 0});
    palette_ramp(p, LEAF, LEAF + 15, RGB{2, 9, 3, 0}, RGB{26, 46, 10, 0});
    palette_ramp(p, BRIDGE, BRIDGE + 15, RGB{14, 7, 3, 0}, RGB{56, 38, 22, 0});
    palette_set(p, FLOWER_RED, 56, 8, 8);
    palette_set(p, FLOWER_PINK, 63, 36, 44);
    palette_set(p, FLOWER_YELLOW, 63, 56, 10);
    palette_set(p, FLOWER_WHITE, 60, 60, 58);
    palette_set(p, FLOWER_VIOLET, 40, 18, 52);
    palette_set(p, FLOWER_ORANGE, 63, 34, 6);
    palette_set(p, BERRY, 44, 4, 12);
    palette_set(p, BARK, 22, 13, 6);
    // Eight shadow entries, 120..127. draw_back paints its outermost rim with SHADE + 2, and the
    // start marker's dark stripes use SHADE.
    palette_ramp(p, SHADE, SHADE + 7, RGB{2, 3, 2, 0}, RGB{14, 14, 10, 0});

    // RAIL_WOOD + 1 and RAIL_IRON + 1 are the track bed. RAIL_WOOD, the darkest entry, is also the
    // cast shadow under decorations.
    palette_ramp(p, RAIL_WOOD, RAIL_WOOD + 15, RGB{14, 8, 3, 0}, RGB{60, 42, 20, 0});
    palette_ramp(p, RAIL_IRON, RAIL_IRON + 7, RGB{10, 10, 12, 0}, RGB{54, 54, 58, 0});
    palette_ramp(p, DECOR_LEAF, DECOR_LEAF + 3, RGB{6, 20, 4, 0}, RGB{24, 50, 12, 0});
    // The decoration colours come in pairs of entries, dark then light.
    palette_set(p, DECOR_RED, 48, 8, 8);
    palette_set(p, DECOR_RED + 1, 63, 34, 22);
    palette_set(p, DECOR_STRAW, 48, 38, 10);
    palette_set(p, DECOR_STRAW + 1, 63, 58, 30);

    // Light oak and bright steel over a near-black rim: barrels stand out
    // on grass, stone, water and on the brown sleepers alike.
    palette_ramp(p, KEG_WOOD, KEG_WOOD + 9, RGB{26, 13, 4, 0}, RGB{63, 50, 26, 0});
    palette_ramp(p, KEG_IRON, KEG_IRON + 4, RGB{22, 22, 26, 0}, RGB{60, 60, 63, 0});
    palette_set(p, KEG_DARK, 3, 2, 1);

    // The font's shades, bright at the top of a glyph.
    palette_ramp(p, TEXT_FIRST, TEXT_LAST, RGB{63, 63, 52, 0}, RGB{63, 42, 12, 0});

    palette_set(p, POINTER_EDGE, 0, 0, 0);
    palette_ramp(p, POINTER_WHITE, POINTER_WHITE + 3, RGB{63, 63, 63, 0}, RGB{42, 42, 46, 0});
    palette_ramp(p, POINTER_AMBER, POINTER_AMBER + 2, RGB{63, 50, 12, 0}, RGB{40, 22, 2, 0});

    palette_ramp(p, PANEL, PANEL + 23, RGB{8, 6, 3, 0}, RGB{58, 46, 24, 0});
    palette_ramp(p, HUD_RED, HUD_RED + 7, RGB{26, 2, 2, 0}, RGB{63, 30, 24, 0});
    palette_ramp(p, HUD_GREEN, HUD_GREEN + 7, RGB{2, 20, 4, 0}, RGB{30, 63, 30, 0});
    palette_ramp(p, HUD_YELLOW, HUD_YELLOW + 7, RGB{30, 24, 0, 0}, RGB{63, 63, 28, 0});
    palette_set(p, PURE_RED, 63, 0, 0);
    palette_set(p, PURE_YELLOW, 63, 63, 0);
    palette_set(p, PURE_GREEN, 0, 63, 0);
    palette_ramp(p, DIAL, DIAL + 4, RGB{4, 6, 10, 0}, RGB{44, 46, 52, 0});
    // LABEL runs up to entry 255, the last one in the palette.
    palette_ramp(p, LABEL, LABEL + 7, RGB{63, 58, 40, 0}, RGB{28, 18, 8, 0});
}

// Columns 15..48 are inside at full height. Outside them, the four slanted edges move two rows per
// column. Worked: column 0 holds only rows 29..32 (upper test by > 28, lower test by <= 32), and
// column 14 holds rows 1..60.
bool in_hex(int bx, int by)
{
    // Points outside the 64x64 box are never inside, so callers may pass any coordinates.
    if (bx < 0 || bx >= CELL_SIZE || by < 0 || by >= CELL_SIZE)
        return false;
    if (bx >= 15 && bx <= 48)
        return true;
    if (bx <= 14)
        return by <= 31 ? by > 28 - 2 * bx : by - 32 <= 2 * bx;
    return by <= 31 ? by > 2 * bx - 98 : by - 32 <= 126 - 2 * bx;
}

float hex_edge_distance(int bx, int by)
{
    const float r5 = std::sqrt(5.0f);
    float d = std::min<float>(by, 63 - by);
    d = std::min(d, (2 * bx + by - 28) / r5);
    d = std::min(d, (2 * bx - by + 32) / r5);
    d = std::min(d, (by - 2 * bx + 98) / r5);
    d = std::min(d, (158 - 2 * bx - by) / r5);
    // A point past an edge gives a negative term, and the clamp turns that into 0. draw_back then
    // treats such points as the outermost rim.
    return std::max(0.0f, d);
}

// Writes entry 0 over every pixel that in_hex rejects. On a bitmap larger than CELL_SIZE,
// everything beyond the 64x64 box is cleared as well.
void cut_to_hex(BITMAP* b)
{
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            if (!in_hex(x, y))
                putpixel(b, x, y, 0);
}

int noise(int x, int y, int seed)
{
    // Multiplies the coordinates and seed by large odd constants and mixes them with shifts.
    // Unsigned arithmetic wraps modulo 2^32, so overflow and negative inputs still give a
    // repeatable value.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 static_cast<unsigned>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps the low ten bits, which gives the range 0..1023. Callers divide by 120, 300, 400 and
    // so on to turn it into a few shades.
    return static_cast<int>((h ^ (h >> 16)) & 1023);
}

void side_midpoint(int side, float* x, float* y)
{
    // Sides are numbered clockwise from the top: 0 top, 1 upper right, 2 lower right, 3 bottom, 4
    // lower left, 5 upper left. side is not range-checked and must be 0..5.
    static const float mid[6][2] = {{32, 0}, {55, 16}, {55, 47}, {32, 63}, {8, 47}, {8, 16}};
    *x = mid[side][0];
    *y = mid[side][1];
}

BITMAP* blank(int w, int h)
{
    // The caller owns the returned bitmap and must destroy it, as add_cell in make_levset does.
    BITMAP* b = create_bitmap(w, h);
    clear_bitmap(b);
    return b;
}

namespace {

int clampi(int v, int lo, int hi)
{
    return std::max(lo, std::min(hi, v));
}

// Smooth value noise: blocky noise blurred over a cell of `scale` pixels.
int smooth(int x, int y, int scale, int seed)
{
    // Interpolates bilinearly between the noise values at the four corners of the scale-sized cell
    // holding (x, y), so the result stays in 0..1023. Worked: with scale 8, x = 12 gives gx = 1
    // and fx = 0.5, halfway between grid columns 1 and 2. The / and % here assume non-negative x
    // and y, which every caller passes.
    int gx = x / scale, gy = y / scale;
    float fx = float(x % scale) / scale, fy = float(y % scale) / scale;
    float a = noise(gx, gy, seed), b = noise(gx + 1, gy, seed);
    float c = noise(gx, gy + 1, seed), d = noise(gx + 1, gy + 1, seed);
    float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
    return int(top + (bottom - top) * fy);
}

// --- backgrounds ----------------------------------------------------------------

enum back_kind { GRASSY, FLOWERY, MEADOW, MOSSY_STONE, FLAGS, COBBLES, PLANKS, BOARDS, DIRT, SAND, POND,
                 START_PAD, END_HATCH };

// seed feeds noise and smooth so that backgrounds of the same kind differ. back_colour also reads
// it to pick variants: seed 1 is lighter grass, seed 5 smaller flagstones, seed 11 vertical
// planks.
struct back_style {
    back_kind kind;
    int seed;
};

// Sixteen backgrounds: grass first, then stone, wood and the rest; the last
// two are the start and end markers.
const back_style backs[16] = {
    {GRASSY, 1},  {GRASSY, 2},  {FLOWERY, 3}, {MEADOW, 4}, {FLAGS, 5},  {COBBLES, 6}, {MOSSY_STONE, 7}, {FLAGS, 8},
    {PLANKS, 9},  {BOARDS, 10}, {PLANKS, 11}, {DIRT, 12}, {SAND, 13}, {POND, 14},   {START_PAD, 15},   {END_HATCH, 16},
};
// The build fails if BACK_START_MARKER and BACK_END_MARKER stop naming entries 14 and 15 of backs.
static_assert(BACK_START_MARKER == 14 && BACK_END_MARKER == 15, "the marker backgrounds are the last two");

int grass_colour(int x, int y, int seed, int lift)
{
    // smooth / 120 adds 0..8 and noise / 300 adds 0..3 to the lift. Worked: smooth 600, noise 450
    // and lift 3 give 5 + 1 + 3 = 9, so GRASS + 9.
    int v = smooth(x, y, 8, seed) / 120 + noise(x, y, seed) / 300 + lift;
    // short blades: darker streaks going up
    if (noise(x, y / 3, seed + 9) < 90)
        v -= 3;
    return GRASS + clampi(v, 0, 14);
}

int stone_colour(int x, int y, int seed, int size, bool moss)
{
    // flagstones: offset rows of blocks with dark joints
    int row = (y + 3) / size;
    // Odd rows shift by half a block so the joints stagger, plus a per-row jitter of 0..6 from
    // noise(row, 0, seed).
    int shift = (row % 2) * size / 2 + (noise(row, 0, seed) % 7);
    int col = (x + shift) / size;
    int jx = (x + shift) % size, jy = (y + 3) % size;
    // Column or row 0 of a block is a joint. The +3 puts the first horizontal joint at y = 13 for
    // size 16 rather than on the cell's top row.
    if (jx == 0 || jy == 0)
        return STONE + 1;
    int base = 6 + noise(col, row, seed) % 6;
    // The base shade is 6..11 per block, plus 0..2 of speckle. The block's last column or row is 2
    // darker and its first is 2 lighter, which bevels each stone.
    int v = base + noise(x, y, seed) / 400 - (jx == size - 1 || jy == size - 1 ? 2 : 0) + (jx == 1 || jy == 1 ? 2 : 0);
    // Moss replaces the stone where the smooth noise is above 620, roughly the top two fifths of
    // its range. It is drawn on the grass ramp, two shades darker.
    if (moss && smooth(x, y, 10, seed + 3) > 620)
        return GRASS + clampi(v - 2, 0, 14);
    return STONE + clampi(v, 0, 15);
}

int cobble_colour(int x, int y, int seed)
{
    // round stones on a dark bed: nearest of jittered centres
    int best = 1 << 30, second = 1 << 30, id = 0;
    // Searches the 3x3 neighbouring 9-pixel grid cells, each with one centre jittered by 0..6
    // pixels. It keeps the smallest and second-smallest squared distances.
    for (int gy = y / 9 - 1; gy <= y / 9 + 1; gy++)
        for (int gx = x / 9 - 1; gx <= x / 9 + 1; gx++) {
            int cx = gx * 9 + noise(gx, gy, seed) % 7, cy = gy * 9 + noise(gx, gy, seed + 1) % 7;
            int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d < best) {
                // When a new nearest centre is found, the old nearest becomes the runner-up, so
                // second always holds the second-smallest distance.
                second = best;
                best = d;
                id = noise(gx, gy, seed + 2);
            } else if (d < second) {
                second = d;
            }
        }
    // A small gap between nearest and runner-up means the pixel lies on the border between two
    // stones, so it is drawn as dark bed.
    if (second - best < 12)
        return STONE + 1;
    // Each stone takes its shade from its id and gets one step darker per 12 of squared distance.
    // Worked: id % 7 = 3 and best = 24 give 5 + 3 − 2 = 6, so STONE + 6.
    return STONE + clampi(5 + id % 7 - best / 12, 2, 15);
}

int plank_colour(int x, int y, int seed, bool vertical)
{
    // vertical swaps the axes, so the same code lays boards running down the cell instead of
    // across it.
    int along = vertical ? y : x, across = vertical ? x : y;
    int board = across / 9, in = across % 9;
    // Each board gets its own 0..39 offset for the butt joints that fall every 48 pixels along it,
    // so the joints don't line up between neighbouring boards.
    int end_at = noise(board, 0, seed) % 40;
    if (in == 0 || (along + end_at) % 48 == 0)
        return WOOD + 1;
    // Scaling across by 4 makes the smooth term change faster across the board than along it,
    // which draws streaks along the grain. Each term adds 0..3.
    int grain = (noise(along / 6, across, seed) / 256) + (smooth(along, across * 4, 12, seed) / 256);
    int v = 6 + noise(board, 1, seed) % 4 + grain - (in == 8 ? 2 : 0) + (in == 1 ? 2 : 0);
    // Nail heads sit three pixels after each butt joint, at in 3 and 6, two per board.
    if ((along + end_at) % 48 == 3 && (in == 3 || in == 6))
        return WOOD + 2;  // nail heads
    return WOOD + clampi(v, 0, 15);
}

// An end point's cellar hatch: dark timber boards across the cell.
int hatch_colour(int x, int y, int seed)
{
    // Boards 8 pixels wide run down the cell. Column 0 of each board is the seam, drawn in BRIDGE,
    // the darkest timber entry.
    int board = x / 8, in = x % 8;
    if (in == 0)
        return BRIDGE;
    // The shade is at most 3 + 2 + 2 + 1 = 8, which keeps the hatch on the dark half of BRIDGE.
    // The noise repeats over three rows, and the first column of each board is lit by one step.
    int v = 3 + noise(board, 2, seed) % 3 + noise(x, y / 3, seed) / 400 + (in == 1 ? 1 : 0);
    return BRIDGE + clampi(v, 0, 15);
}

int back_colour(const back_style& s, int x, int y)
{
    switch (s.kind) {
    case GRASSY: return grass_colour(x, y, s.seed, s.seed == 1 ? 3 : 1);
    case MEADOW: return grass_colour(x, y, s.seed, 5);
    case FLOWERY: return grass_colour(x, y, s.seed, 2);
    case MOSSY_STONE: return stone_colour(x, y, s.seed, 16, true);
    case FLAGS: return stone_colour(x, y, s.seed, s.seed == 5 ? 16 : 21, false);
    case COBBLES: return cobble_colour(x, y, s.seed);
    case PLANKS: return plank_colour(x, y, s.seed, s.seed == 11);
    case BOARDS: return plank_colour(x, y, s.seed, true);
    case DIRT: return EARTH + clampi(3 + smooth(x, y, 7, s.seed) / 160 + noise(x, y, s.seed) / 350, 0, 15);
    case SAND: return EARTH + clampi(9 + smooth(x, y, 12, s.seed) / 250 + noise(x, y, s.seed) / 400, 0, 15);
    // The start pad reuses plain flagstones and lifts them four shades, clamped to the stone ramp,
    // so it reads brighter than FLAGS.
    case START_PAD: return STONE + clampi(stone_colour(x, y, s.seed, 16, false) - STONE + 4, 0, 15);
    case END_HATCH: return hatch_colour(x, y, s.seed);
    case POND: {
        // A sine along the x + 2y diagonal draws ripples in shades 3..9. The smooth term shifts
        // their phase by up to about 5 radians so that they bend.
        int ripple = int(6 + 3 * std::sin((x + 2 * y) * 0.35 + smooth(x, y, 9, s.seed) / 200.0));
        return WATER + clampi(ripple + noise(x, y, s.seed) / 500, 0, 15);
    }
    }
    return GRASS;
}

void scatter_flowers(BITMAP* b, int seed)
{
    const int colours[] = {FLOWER_RED, FLOWER_YELLOW, FLOWER_WHITE, FLOWER_VIOLET, FLOWER_PINK};
    for (int i = 0; i < 14; i++) {
        // Centres in 6..57 keep the one-pixel petals inside the box. Flowers near the edge are
        // later covered by the rim or cut away.
        int x = 6 + noise(i, 1, seed) % 52, y = 6 + noise(i, 2, seed) % 52;
        int c = colours[noise(i, 3, seed) % 5];
        // The centre is yellow, or orange when the petals are yellow, so it always differs from
        // them.
        putpixel(b, x, y, FLOWER_YELLOW == c ? FLOWER_ORANGE : FLOWER_YELLOW);
        putpixel(b, x - 1, y, c);
        putpixel(b, x + 1, y, c);
        putpixel(b, x, y - 1, c);
        putpixel(b, x, y + 1, c);
    }
}

// Steps down the ramp a colour belongs to, never below its first entry.
int darker(int c, int steps)
{
    // The single entries FLOWER_RED..BARK belong to no ramp, so they come back unchanged.
    if (c >= FLOWER_RED && c < SHADE)
        return c;
    // Ramps start at multiples of 16, except grass, which starts at 1 because 0 is the cleared
    // colour. Worked: STONE + 1 (17) stepped down 3 stops at 16, while STONE + 9 gives STONE + 6.
    int first = c < 16 ? 1 : c / 16 * 16;
    return std::max(first, c - steps);
}

// The markers' borders, inside the cell's rim: a start pad has black and
// yellow warning stripes, an end hatch a pale ring and an iron hoop. Both
// stand out from every field background and from each other.
void draw_marker_border(BITMAP* b, back_kind kind)
{
    for (int y = 0; y < CELL_SIZE; y++)
        for (int x = 0; x < CELL_SIZE; x++) {
            if (!in_hex(x, y))
                continue;
            float d = hex_edge_distance(x, y);
            // Only the band from 2.5 to 8.5 pixels off the edge is drawn, just inside the rim that
            // draw_back paints below 2.5.
            if (d < 2.5f || d >= 8.5f)
                continue;
            int c;
            if (kind == START_PAD)
                c = d >= 7.5f ? SHADE : ((x + y) / 5) % 2 ? FLOWER_YELLOW : SHADE;
            else
                c = d < 6.0f ? FLOWER_WHITE : STONE + 2;
            putpixel(b, x, y, c);
        }
}

BITMAP* draw_back(int index)
{
    // index is not range-checked and must be 0..15.
    const back_style& s = backs[index];
    BITMAP* b = blank(CELL_SIZE, CELL_SIZE);
    for (int y = 0; y < CELL_SIZE; y++)
        for (int x = 0; x < CELL_SIZE; x++)
            putpixel(b, x, y, back_colour(s, x, y));
    // Flowers and marker borders go on after the base fill and before the rim pass, so the rim
    // pass darkens or covers them too.
    if (s.kind == FLOWERY)
        scatter_flowers(b, s.seed);
    if (s.kind == START_PAD || s.kind == END_HATCH)
        draw_marker_border(b, s.kind);
    // A soft darker rim so that the cells read as cells.
    for (int y = 0; y < CELL_SIZE; y++)
        for (int x = 0; x < CELL_SIZE; x++) {
            float d = hex_edge_distance(x, y);
            // The rim pass reads back what was drawn above, so it must come last. A distance below
            // 1 becomes SHADE + 2, and 1 to 2.5 is stepped 3 darker on its own ramp. Pixels
            // outside the hexagon have distance 0 and are then cleared by cut_to_hex.
            if (d < 1.0f)
                putpixel(b, x, y, SHADE + 2);
            else if (d < 2.5f)
                putpixel(b, x, y, darker(getpixel(b, x, y), 3));
        }
    cut_to_hex(b);
    return b;
}

// --- paths --------------------------------------------------------------------

// The sides each path value joins; values 1..9.
const int path_sides[9][2] = {{0, 4}, {1, 5}, {0, 2}, {1, 3}, {2, 4}, {3, 5}, {0, 3}, {1, 4}, {2, 5}};

// One half of a track: from the edge midpoint of `side` into the centre
// (and a little past it, so that bends close).
void track_half(BITMAP* b, int side, int layer)
{
    float ex, ey;
    side_midpoint(side, &ex, &ey);
    float cx = 32, cy = 32;
    // (ux, uy) points from the edge to the centre, and (nx, ny) is perpendicular to it. Worked:
    // side 1 starts at (55, 16), so dx = −23, dy = 16 and len ≈ 28.0.
    float dx = cx - ex, dy = cy - ey, len = std::sqrt(dx * dx + dy * dy);
    float ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
    float over = 6;
    // The track ends 6 pixels past the centre, so the two halves of a bend overlap there.
    float fx = cx + ux * over, fy = cy + uy * over;
    if (layer == 0) {  // the gravel bed
        // The bed starts 4 pixels outside the edge, so at the rim it is shaped by the hexagon cut.
        // The narrower RAIL_IRON + 1 stroke goes over the wider one, and draw_path later speckles
        // only those pixels.
        thick_line(b, int(ex - ux * 4), int(ey - uy * 4), int(fx), int(fy), 10, RAIL_WOOD + 1);
        thick_line(b, int(ex - ux * 4), int(ey - uy * 4), int(fx), int(fy), 8, RAIL_IRON + 1);
    } else if (layer == 1) {  // sleepers
        // Places a sleeper every 6.5 pixels, starting 3 in. For side 0, len is 32, so sleepers
        // start at 3, 9.5, 16, 22.5, 29 and 35.5. Each is three lines deep, shaded from light to
        // dark along the track.
        for (float t = 3; t < len + over; t += 6.5f) {
            float px = ex + ux * t, py = ey + uy * t;
            for (int w = 0; w < 3; w++) {
                float ox = px + ux * w, oy = py + uy * w;
                line(b, int(ox - nx * 8), int(oy - ny * 8), int(ox + nx * 8), int(oy + ny * 8),
                     RAIL_WOOD + (w == 0 ? 11 : w == 1 ? 8 : 4));
            }
        }
    } else {  // two iron rails, lit on one edge
        // s = −1 and 1 put the two rails 5 pixels either side of the centre line. Each rail is a
        // dark line with a light line one pixel over along the normal.
        for (int s = -1; s <= 1; s += 2) {
            float ox = nx * 5 * s, oy = ny * 5 * s;
            line(b, int(ex + ox), int(ey + oy), int(fx + ox), int(fy + oy), RAIL_IRON + 2);
            line(b, int(ex + ox + nx), int(ey + oy + ny), int(fx + ox + nx), int(fy + oy + ny), RAIL_IRON + 7);
        }
    }
}

BITMAP* draw_path(int value)
{
    BITMAP* b = blank(CELL_SIZE, CELL_SIZE);
    // Layers are the outer loop, so both beds go down before any sleeper and all sleepers before
    // any rail. Where the halves meet at the centre, one half's bed therefore never covers the
    // other's rails. value must be 1..9 because path_sides is not range-checked.
    for (int layer = 0; layer < 3; layer++)
        for (int s : path_sides[value - 1])
            track_half(b, s, layer);
    // gravel speckles on the bed
    for (int y = 0; y < CELL_SIZE; y++)
        for (int x = 0; x < CELL_SIZE; x++)
            if (getpixel(b, x, y) == RAIL_IRON + 1)
                putpixel(b, x, y, noise(x, y, value) < 300 ? RAIL_IRON + 3 : noise(x, y, value) < 600 ? RAIL_WOOD + 3 : RAIL_IRON + 1);
    cut_to_hex(b);
    return b;
}

// --- decorations (path values 10..15): carry nothing ------------------------------

void shadow_ellipse(BITMAP* b, int x, int y, int rx, int ry)
{
    // The shadow is offset 3 right and 4 down and drawn in RAIL_WOOD, keeping decorations within
    // the path layer. Callers draw it before the object.
    ellipsefill(b, x + 3, y + 4, rx, ry, RAIL_WOOD);
}

void draw_crate(BITMAP* b)
{
    shadow_ellipse(b, 32, 34, 17, 13);
    // The crate face spans 18..46, with slat lines every 7 rows, a dark outer frame and a lighter
    // inner one, then one light brace and one dark brace.
    rectfill(b, 18, 18, 46, 46, RAIL_WOOD + 9);
    for (int y = 18; y <= 46; y += 7)
        hline(b, 18, y, 46, RAIL_WOOD + 5);
    rect(b, 18, 18, 46, 46, RAIL_WOOD + 3);
    rect(b, 20, 20, 44, 44, RAIL_WOOD + 12);
    thick_line(b, 21, 21, 43, 43, 1, RAIL_WOOD + 13);
    thick_line(b, 21, 43, 43, 21, 1, RAIL_WOOD + 6);
}

void draw_rocks(BITMAP* b)
{
    const int rocks[][3] = {{24, 26, 10}, {40, 24, 8}, {34, 40, 11}, {20, 40, 6}, {46, 38, 6}};
    // All shadows are drawn first so that no shadow falls on a rock drawn earlier. Each rock is
    // then a base, a lighter body shifted up-left, and a highlight.
    for (const auto& r : rocks)
        shadow_ellipse(b, r[0], r[1], r[2], r[2] * 3 / 4);
    for (const auto& r : rocks) {
        ellipsefill(b, r[0], r[1], r[2], r[2] * 3 / 4, RAIL_IRON + 2);
        ellipsefill(b, r[0] - 1, r[1] - 1, r[2] - 2, r[2] * 3 / 4 - 2, RAIL_IRON + 4);
        ellipsefill(b, r[0] - r[2] / 3, r[1] - r[2] / 3, r[2] / 3, r[2] / 4, RAIL_IRON + 6);
    }
}

void draw_bush(BITMAP* b)
{
    shadow_ellipse(b, 32, 32, 20, 16);
    const int blobs[][3] = {{26, 28, 10}, {38, 27, 10}, {32, 38, 11}, {22, 38, 7}, {43, 37, 7}};
    for (const auto& r : blobs)
        circlefill(b, r[0], r[1], r[2], DECOR_LEAF);
    for (const auto& r : blobs)
        circlefill(b, r[0] - 1, r[1] - 2, r[2] - 3, DECOR_LEAF + 2);
    // Takes 40 samples over the bush; only those already on leaf change, every fifth to a red
    // berry and the rest to the lightest leaf. The seed is fixed at 7, so the bush comes out the
    // same every run.
    for (int i = 0; i < 40; i++) {
        int x = 14 + noise(i, 5, 7) % 38, y = 16 + noise(i, 6, 7) % 34;
        if (getpixel(b, x, y) >= DECOR_LEAF && getpixel(b, x, y) <= DECOR_LEAF + 3)
            putpixel(b, x, y, i % 5 == 0 ? DECOR_RED : DECOR_LEAF + 3);
    }
}

void draw_hay(BITMAP* b)
{
    shadow_ellipse(b, 32, 32, 18, 15);
    circlefill(b, 32, 32, 17, DECOR_STRAW);
    for (int r = 15; r > 2; r -= 4)
        circle(b, 32, 32, r, DECOR_STRAW + 1);
    for (int i = 0; i < 60; i++) {
        // a is a noise value 0..1023 used directly as an angle in radians, which scatters the
        // strands around the bale. r in 0..15 keeps them inside its radius of 17.
        int a = noise(i, 1, 3), r = noise(i, 2, 3) % 16;
        int x = 32 + int(r * std::cos(a)), y = 32 + int(r * std::sin(a));
        putpixel(b, x, y, i % 2 ? DECOR_STRAW : RAIL_WOOD + 10);
    }
    circle(b, 32, 32, 17, RAIL_WOOD + 6);
}

void draw_lumber(BITMAP* b)
{
    shadow_ellipse(b, 32, 34, 20, 14);
    for (int row = 0; row < 3; row++)
        for (int k = 0; k < 4 - row; k++) {
            // Builds a pyramid of 4, 3 and 2 log ends, 9 pixels apart, each row 5 pixels further
            // right and 8 higher.
            int x = 18 + k * 9 + row * 5, y = 42 - row * 8;
            circlefill(b, x, y, 5, RAIL_WOOD + 4);
            circlefill(b, x, y, 4, RAIL_WOOD + 13);
            circle(b, x, y, 2, RAIL_WOOD + 9);
            putpixel(b, x, y, RAIL_WOOD + 6);
        }
}

void draw_well(BITMAP* b)
{
    shadow_ellipse(b, 32, 32, 19, 17);
    circlefill(b, 32, 32, 18, RAIL_IRON + 3);
    for (int k = 0; k < 12; k++) {
        // Twelve stones 30 degrees apart on a ring of radius 14, alternating between two shades.
        float a = k * 3.14159f / 6;
        circlefill(b, 32 + int(14 * std::cos(a)), 32 + int(14 * std::sin(a)), 4, RAIL_IRON + 5 + k % 2);
    }
    circlefill(b, 32, 32, 9, RAIL_IRON);
    circlefill(b, 33, 33, 6, RAIL_IRON + 1);
    thick_line(b, 12, 32, 52, 32, 1, RAIL_WOOD + 8);
}

BITMAP* draw_decoration(int value)
{
    BITMAP* b = blank(CELL_SIZE, CELL_SIZE);
    // Values 10..14 have their own drawings; 15 and any other value get the well.
    switch (value) {
    case 10: draw_crate(b); break;
    case 11: draw_rocks(b); break;
    case 12: draw_bush(b); break;
    case 13: draw_hay(b); break;
    case 14: draw_lumber(b); break;
    default: draw_well(b); break;
    }
    cut_to_hex(b);
    return b;
}

// --- overlays (1..15): drawn over the barrels ---------------------------------------

// A plank bridge across the cell, its deck along the unit vector (ax, ay).
void draw_bridge(BITMAP* b, float ax, float ay)
{
    // Each pixel is projected onto the deck axis and its normal, measured from 31.5 so that the
    // deck is symmetric in the 64-pixel box.
    float nx = -ay, ny = ax;
    for (int y = 0; y < CELL_SIZE; y++)
        for (int x = 0; x < CELL_SIZE; x++) {
            float px = x - 31.5f, py = y - 31.5f;
            float along = px * ax + py * ay, across = px * nx + py * ny;
            if (std::fabs(across) > 11)
                continue;
            // Planks are 5 pixels long. along stays within about ±44 in the box, so the +64 keeps
            // it positive and the % 5 below never sees a negative remainder.
            int plank = int(std::floor((along + 64) / 5));
            int c = BRIDGE + 8 + noise(plank, 0, 4) % 5;
            if (int(std::floor(along + 64)) % 5 == 0)
                c = BRIDGE + 3;
            // The outer two pixels on each side are the rails: lit BRIDGE + 14 from 9 to 10, dark
            // BRIDGE + 2 beyond.
            if (std::fabs(across) > 9)
                c = std::fabs(across) > 10 ? BRIDGE + 2 : BRIDGE + 14;  // rails
            putpixel(b, x, y, c);
        }
}

void draw_canopy(BITMAP* b, int cx, int cy, int r, int seed)
{
    for (int i = 0; i < 7; i++) {
        // Seven blobs, each centred within about r/2 of (cx, cy) with radius r/2 plus 0..3, are
        // all filled first with the marker entry LEAF + 4.
        int x = cx + noise(i, 1, seed) % (r + 1) - r / 2, y = cy + noise(i, 2, seed) % (r + 1) - r / 2;
        circlefill(b, x, y, r / 2 + noise(i, 3, seed) % 4, LEAF + 4);
    }
    for (int y = 0; y < CELL_SIZE; y++)
        for (int x = 0; x < CELL_SIZE; x++) {
            int c = getpixel(b, x, y);
            // Only pixels equal to LEAF + 4 are relit, so anything else already in the bitmap is
            // left alone.
            if (c != LEAF + 4)
                continue;
            // Light grows by one per 4 of (cx − x) + (cy − y), brightening the upper left. Worked:
            // for the canopy at (14, 16), pixel (6, 8) gets 5 + 16 / 4 = 9, plus 0..5 of noise.
            int light = 5 + (cx - x + cy - y) / 4 + noise(x / 2, y / 2, seed) / 200;
            putpixel(b, x, y, LEAF + clampi(light, 1, 15));
        }
}

void draw_arch(BITMAP* b, bool north)
{
    // a stone tunnel mouth over one half of the cell
    for (int y = 0; y < CELL_SIZE; y++)
        for (int x = 0; x < CELL_SIZE; x++) {
            // yy mirrors the rows for the south arch, so the same loop draws a band at the top or
            // at the bottom.
            int yy = north ? y : 63 - y;
            if (yy > 24)
                continue;
            // Courses are 6 rows of 8-pixel blocks, every other course shifted 4 pixels. The noise
            // is seeded with north (0 or 1), so the two arches differ.
            int block = (x + (yy / 6 % 2) * 4) / 8;
            bool joint = (x + (yy / 6 % 2) * 4) % 8 == 0 || yy % 6 == 0;
            int c = joint ? STONE + 2 : STONE + 7 + noise(block, yy / 6, north) % 5;
            // Rows 22..24 of the band form the dark lip of the tunnel mouth.
            if (yy > 21)
                c = STONE + 3;
            putpixel(b, x, y, c);
        }
}

void draw_log(BITMAP* b)
{
    // A bark stroke, then a narrower wood stroke one pixel above it, eight dark grain marks, and
    // the sawn end at (58, 22) with one ring.
    thick_line(b, 6, 44, 58, 22, 7, BARK);
    thick_line(b, 6, 43, 58, 21, 5, WOOD + 6);
    for (int k = 0; k < 8; k++)
        line(b, 10 + k * 6, 40 - k * 3 + 3, 14 + k * 6, 38 - k * 3 + 3, WOOD + 3);
    circlefill(b, 58, 22, 6, WOOD + 12);
    circle(b, 58, 22, 3, WOOD + 8);
}

void draw_shed_roof(BITMAP* b)
{
    for (int y = 0; y < 26; y++)
        for (int x = 0; x < CELL_SIZE; x++) {
            // Tile courses are 5 rows; the last row of each is the dark gap, and tiles alternate
            // two shades every 4 pixels, shifted by one per course.
            int c = (y % 5 == 4) ? EARTH + 2 : EARTH + 6 + ((x / 4 + y / 5) % 2) * 2;
            putpixel(b, x, y, c);
        }
    hline(b, 0, 26, 63, SHADE + 1);
}

void draw_vines(BITMAP* b)
{
    // Five vines 11 pixels apart, starting at x = 10, each 30..53 rows long and swaying ±2 pixels.
    for (int k = 0; k < 5; k++) {
        int x = 10 + k * 11;
        for (int y = 0; y < 30 + noise(k, 0, 5) % 24; y++) {
            int wx = x + int(2 * std::sin(y * 0.3 + k));
            putpixel(b, wx, y, LEAF + 3);
            // A leaf every fifth row: rows where y % 10 == 0 put it 2 pixels left, and rows 5, 15
            // and so on put it 2 pixels right.
            if (y % 5 == 0)
                circlefill(b, wx + (y % 10 ? 2 : -2), y, 2, LEAF + 8 + k % 4);
        }
    }
}

BITMAP* draw_overlay(int value)
{
    BITMAP* b = blank(CELL_SIZE, CELL_SIZE);
    // (0.8321, 0.5547) is about (3, 2) / √13. Since 0.8321² + 0.5547² ≈ 1, it is the unit vector
    // draw_bridge expects.
    const float r = 0.8321f, s = 0.5547f;  // the slanted axes (23, 15) and (23, -16), roughly
    switch (value) {
    case 1: draw_bridge(b, 1, 0); break;
    case 2: draw_bridge(b, r, s); break;
    case 3: draw_bridge(b, r, -s); break;
    case 4: draw_canopy(b, 14, 16, 20, 4); break;
    case 5: draw_canopy(b, 50, 30, 20, 5); break;
    case 6: draw_canopy(b, 30, 52, 20, 6); break;
    case 7: draw_arch(b, true); break;
    case 8: draw_arch(b, false); break;
    case 9: draw_log(b); break;
    case 10: draw_vines(b); break;
    case 11: draw_shed_roof(b); break;
    case 12: draw_canopy(b, 12, 44, 16, 12); draw_canopy(b, 52, 18, 14, 13); break;
    case 13: draw_canopy(b, 56, 48, 16, 14); break;
    case 14: draw_bridge(b, 0, 1); break;
    // Value 15, and any value not listed above, gets one large central canopy.
    default: draw_canopy(b, 32, 30, 22, 15); break;
    }
    cut_to_hex(b);
    return b;
}

}  // namespace

int make_levset(const std::string& dir)
{
    manifest m;
    // Returns -1 only when the manifest cannot be opened; otherwise the result is 0.
    if (!open_manifest(m, dir))
        return -1;
    PALETTE pal;
    // The palette is built and added first because every add_image call below takes it.
    build_levset_palette(pal);
    add_palette(m, pal, "palette.pcx", "PALETTE");
    // add_cell names each image by its prefix plus three digits, for example BACK000, adds it with
    // a .pcx file of that name, and destroys the bitmap. Each draw_ result is therefore freed
    // exactly once, here.
    auto add_cell = [&](BITMAP* b, const char* prefix, int number) {
        char name[16], file[32];
        std::snprintf(name, sizeof name, "%s%03d", prefix, number);
        std::snprintf(file, sizeof file, "%s.pcx", name);
        add_image(m, "RLE", b, pal, file, name);
        destroy_bitmap(b);
    };
    for (int i = 0; i < 16; i++)
        add_cell(draw_back(i), "BACK", i);
    for (int v = 1; v <= 15; v++)
        add_cell(v <= 9 ? draw_path(v) : draw_decoration(v), "PATH", v - 1);
    for (int v = 1; v <= 15; v++)
        add_cell(draw_overlay(v), "OVER", v - 1);
    // The remaining sprites go into the same manifest with the same palette before it is closed.
    add_levset_sprites(m, pal);
    close_manifest(m);
    return 0;
}
