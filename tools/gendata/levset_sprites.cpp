// The first tileset's sprites other than cell pictures: barrels, the
// breaking barrel, arrows, outlines, the gauge backdrop, the two pointers
// and the score panel.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/gendata/art.h"
#include "tools/gendata/levset_art.h"

namespace {

const float pi = 3.14159265f;
const int keg_size = 32;  // large enough to follow at a glance

int clampi(int v, int lo, int hi)
{
    return std::max(lo, std::min(hi, v));
}

// A barrel seen from above, its axis across its way: (mx, my) is the unit
// direction it rolls in, phase turns its staves.
BITMAP* draw_keg(float mx, float my, float phase)
{
    BITMAP* b = blank(keg_size, keg_size);
    float ax = -my, ay = mx;  // the axis
    for (int y = 0; y < keg_size; y++)
        for (int x = 0; x < keg_size; x++) {
            float px = x - 15.5f, py = y - 15.5f;
            float a = px * ax + py * ay, across = px * mx + py * my;
            float half_len = 12.5f, radius = 9.5f + 1.3f * (1 - (a * a) / (half_len * half_len));
            if (std::fabs(a) > half_len || std::fabs(across) > radius)
                continue;
            float t = across / radius;                          // -1..1 over the visible half
            float angle = std::asin(std::max(-1.0f, std::min(1.0f, t)));
            float lit = std::cos(angle) * 0.8f + 0.2f - t * 0.15f;  // light from one side
            int c = KEG_WOOD + clampi(int(lit * 9.5f), 0, 9);
            float stave = std::fmod(angle + phase + 8 * pi, pi / 4);
            if (stave < 0.09f)
                c = KEG_WOOD + 1;
            float hoop = std::fabs(std::fabs(a) - 7.5f);
            if (hoop < 1.4f)
                c = KEG_IRON + clampi(int(lit * 4.5f), 0, 4);
            if (std::fabs(a) > half_len - 1.2f)
                c = KEG_WOOD + clampi(int(lit * 5), 0, 4);  // the lids' edges
            putpixel(b, x, y, c);
        }
    // A dark rim all round keeps the barrel apart from light and dark
    // ground alike, and from the wooden sleepers it rolls on.
    for (int c = KEG_WOOD; c < KEG_DARK; c++)
        outline_colour(b, c, KEG_DARK);
    return b;
}

// Frame k of a barrel breaking up: its staves fly apart and thin out.
BITMAP* draw_broken_keg(int k)
{
    BITMAP* whole = draw_keg(0, 1, 0);
    BITMAP* b = blank(keg_size, keg_size);
    float spread = 0.18f * k;
    for (int y = 0; y < keg_size; y++)
        for (int x = 0; x < keg_size; x++) {
            int c = getpixel(whole, x, y);
            if (!c)
                continue;
            // staves (across) broken in three lengths fly apart; a few
            // go at each step, the last splinters stay
            int piece = (x / 4) + (y / 8) * 8;
            if (noise(piece, 0, 31) < std::min(k, 9) * 85)
                continue;
            float px = (x / 4) * 4 - 14.0f, py = (y / 8) * 8 - 12.0f;
            int nx = int(std::lround(x + px * spread)), ny = int(std::lround(y + py * spread + k * 0.3f));
            if (nx >= 0 && ny >= 0 && nx < keg_size && ny < keg_size)
                putpixel(b, nx, ny, c);
        }
    destroy_bitmap(whole);
    return b;
}

// An arrow on side s's half of the cell, pointing out through that side (a
// start point's launch) or in from it (an end point's entry). A long narrow
// triangle: its tip is its sharpest and farthest corner, so it reads as
// pointing the right way on the slanted sides too.
BITMAP* draw_arrow(int side, bool out, int fill, int light)
{
    BITMAP* b = blank(CELL_SIZE, CELL_SIZE);
    float ex, ey;
    side_midpoint(side, &ex, &ey);
    float ux = ex - 32, uy = ey - 32, len = std::sqrt(ux * ux + uy * uy);
    ux /= len;
    uy /= len;
    const float near_end = 0.52f * len, far_end = near_end + 13, half_width = 5;
    float tip_at = out ? far_end : near_end, base_at = out ? near_end : far_end;
    float dir = out ? 1.0f : -1.0f;  // along u from base to tip
    float nx = -uy, ny = ux;
    float tx = 32 + ux * tip_at, ty = 32 + uy * tip_at;
    float bx = 32 + ux * base_at, by = 32 + uy * base_at;
    int tip[2] = {int(std::lround(tx)), int(std::lround(ty))};
    int l[2] = {int(std::lround(bx + nx * half_width)), int(std::lround(by + ny * half_width))};
    int r[2] = {int(std::lround(bx - nx * half_width)), int(std::lround(by - ny * half_width))};
    triangle(b, tip[0], tip[1], l[0], l[1], r[0], r[1], fill);
    // A lit ridge down the middle gives the arrow a direction even in grey.
    line(b, int(std::lround(bx + ux * dir)), int(std::lround(by + uy * dir)), tip[0], tip[1], light);
    outline_colour(b, fill, PANEL);
    outline_colour(b, light, PANEL);
    return b;
}

// A band along the hexagon's border, darker outside and brighter inside.
BITMAP* draw_outline(int ramp)
{
    BITMAP* b = blank(CELL_SIZE, CELL_SIZE);
    for (int y = 0; y < CELL_SIZE; y++)
        for (int x = 0; x < CELL_SIZE; x++) {
            if (!in_hex(x, y))
                continue;
            float d = hex_edge_distance(x, y);
            if (d < 3.2f)
                putpixel(b, x, y, ramp + (d < 1 ? 3 : d < 2.2f ? 7 : 5));
        }
    return b;
}

// The dial under a point's countdown pie, centred where the gauge is copied
// (box offset 25, 25, a 16x16 pie centred at its pixel 7, 7).
BITMAP* draw_timer()
{
    BITMAP* b = blank(CELL_SIZE, CELL_SIZE);
    const int cx = 32, cy = 32;
    // A dark face inside a bright rim inside a black ring: the red, yellow
    // and green pie reads on it, and the dial reads on any cell.
    circlefill(b, cx, cy - 14, 3, PANEL);     // the winder
    circlefill(b, cx, cy - 14, 2, DIAL + 4);
    circlefill(b, cx, cy, 14, PANEL);
    circlefill(b, cx, cy, 13, DIAL + 4);
    circlefill(b, cx, cy, 11, DIAL + 2);
    circlefill(b, cx, cy, 10, DIAL);
    for (int k = 0; k < 12; k++) {
        float a = k * pi / 6;
        int r = k % 3 == 0 ? 9 : 10;
        line(b, cx + int(std::lround(r * std::sin(a))), cy - int(std::lround(r * std::cos(a))),
             cx + int(std::lround(10 * std::sin(a))), cy - int(std::lround(10 * std::cos(a))), DIAL + 4);
    }
    return b;
}

// The mark of a fixed cell: iron brackets bolted over the hexagon's six
// corners, drawn over the path so the cell reads as bolted down.
BITMAP* draw_fixed()
{
    BITMAP* b = blank(CELL_SIZE, CELL_SIZE);
    const int corners[6][2] = {{15, 0}, {48, 0}, {63, 31}, {48, 63}, {15, 63}, {0, 32}};
    for (int y = 0; y < CELL_SIZE; y++)
        for (int x = 0; x < CELL_SIZE; x++) {
            if (!in_hex(x, y) || hex_edge_distance(x, y) >= 5.0f)
                continue;
            for (const auto& c : corners) {
                float d = std::hypot(float(x - c[0]), float(y - c[1]));
                if (d < 13)
                    putpixel(b, x, y, hex_edge_distance(x, y) < 1.5f ? RAIL_IRON + 6 : RAIL_IRON + 3);
            }
        }
    for (const auto& c : corners) {  // a bolt in each bracket, towards the centre
        int bx = int(std::lround(c[0] + (32 - c[0]) * 0.2f)), by = int(std::lround(c[1] + (32 - c[1]) * 0.2f));
        circlefill(b, bx, by, 2, RAIL_IRON + 7);
        putpixel(b, bx + 1, by + 1, RAIL_IRON + 1);
    }
    for (int c = RAIL_IRON + 1; c <= RAIL_IRON + 7; c++)
        outline_colour(b, c, RAIL_IRON);
    cut_to_hex(b);
    return b;
}

// The arrow pointer, tip at (3, 3).
BITMAP* draw_pointer(bool busy)
{
    BITMAP* b = blank(22, 24);
    int fill = busy ? POINTER_AMBER : POINTER_WHITE;
    int shape[14] = {3, 3, 3, 18, 7, 14, 10, 20, 13, 19, 10, 13, 15, 13};
    polygon(b, 7, shape, fill);
    line(b, 4, 5, 4, 15, busy ? POINTER_AMBER + 1 : POINTER_WHITE + 2);
    if (busy) {  // a little hourglass beside the arrow
        int glass[8] = {13, 4, 20, 4, 13, 11, 20, 11};
        triangle(b, glass[0], glass[1], glass[2], glass[3], 16, 8, POINTER_WHITE);
        triangle(b, glass[4], glass[5], glass[6], glass[7], 16, 8, POINTER_AMBER + 2);
        hline(b, 12, 3, 21, POINTER_WHITE + 3);
        hline(b, 12, 12, 21, POINTER_WHITE + 3);
    }
    for (int c = POINTER_WHITE; c <= POINTER_AMBER + 2; c++)
        outline_colour(b, c, POINTER_EDGE);
    return b;
}

// The score panel: a brass plaque with "SCORE" and a sunken window in
// which the game centres the score at y + 28.
BITMAP* draw_panel()
{
    const int w = 160, h = 56;
    BITMAP* b = blank(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            bool corner = (x < 4 || x >= w - 4) && (y < 4 || y >= h - 4) &&
                          std::hypot(x < 4 ? 3.5 - x : x - (w - 4.5), y < 4 ? 3.5 - y : y - (h - 4.5)) > 4;
            if (corner)
                continue;
            int c = PANEL + 14 + (h - y) / 8 + noise(x / 3, y, 2) / 400;
            if (x < 2 || y < 2)
                c = PANEL + 22;
            else if (x >= w - 2 || y >= h - 2)
                c = PANEL + 4;
            putpixel(b, x, y, clampi(c, PANEL, PANEL + 23));
        }
    rectfill(b, 10, 24, w - 11, 49, PANEL + 3);
    hline(b, 10, 24, w - 11, PANEL + 1);
    vline(b, 10, 24, 49, PANEL + 1);
    hline(b, 10, 50, w - 10, PANEL + 20);
    vline(b, w - 10, 24, 50, PANEL + 20);
    int tw = scaled_text_width("SCORE", 1);
    scaled_text(b, "SCORE", (w - tw) / 2 + 1, 9, 1, 1, PANEL + 6);
    scaled_text(b, "SCORE", (w - tw) / 2, 8, 1, 1, LABEL + 1);
    for (int x : {5, w - 6})
        for (int y : {5, h - 6}) {
            circlefill(b, x, y, 2, PANEL + 8);
            putpixel(b, x - 1, y - 1, PANEL + 23);
        }
    return b;
}

void add_sprite(manifest& m, const PALETTE pal, BITMAP* b, const char* name)
{
    add_image(m, "RLE", b, pal, std::string(name) + ".pcx", name);
    destroy_bitmap(b);
}

void add_numbered(manifest& m, const PALETTE pal, BITMAP* b, const char* prefix, int n)
{
    char name[16];
    std::snprintf(name, sizeof name, "%s%03d", prefix, n);
    add_sprite(m, pal, b, name);
}

}  // namespace

void add_levset_sprites(manifest& m, const PALETTE pal)
{
    add_sprite(m, pal, draw_pointer(false), "MOUSEPTR1");
    add_sprite(m, pal, draw_pointer(true), "MOUSEPTR2");
    add_sprite(m, pal, draw_outline(HUD_RED), "OUTLNO");
    add_sprite(m, pal, draw_outline(HUD_GREEN), "OUTLYES");
    add_sprite(m, pal, draw_outline(HUD_YELLOW), "OUTLSWAP");
    add_sprite(m, pal, draw_panel(), "PANEL1");
    add_sprite(m, pal, draw_timer(), "TIMER");
    add_sprite(m, pal, draw_fixed(), "FIXED");
    // Rolling directions: north-south, north-west/south-east, north-east/south-west.
    const float ways[3][2] = {{0, 1}, {0.8376f, 0.5462f}, {0.8206f, -0.5709f}};
    const char* prefixes[3] = {"BARA", "BARB", "BARC"};
    for (int w = 0; w < 3; w++)
        for (int f = 0; f < 16; f++)
            add_numbered(m, pal, draw_keg(ways[w][0], ways[w][1], f * pi / 32), prefixes[w], f);
    for (int f = 0; f < 16; f++)
        add_numbered(m, pal, draw_broken_keg(std::min(f, 7) + std::max(0, f - 7) / 2), "BARX", f);
    for (int s = 0; s < 6; s++) {
        add_numbered(m, pal, draw_arrow(s, false, PANEL + 9, PANEL + 14), "ARRINN", s);
        add_numbered(m, pal, draw_arrow(s, false, HUD_YELLOW + 5, HUD_YELLOW + 7), "ARRINY", s);
        add_numbered(m, pal, draw_arrow(s, true, PANEL + 9, PANEL + 14), "ARROUTN", s);
        add_numbered(m, pal, draw_arrow(s, true, HUD_GREEN + 5, HUD_GREEN + 7), "ARROUTY", s);
    }
}
