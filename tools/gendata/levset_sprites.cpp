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
const int keg_size = 24;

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
            float px = x - 11.5f, py = y - 11.5f;
            float a = px * ax + py * ay, across = px * mx + py * my;
            float half_len = 9.0f, radius = 7.0f + 0.9f * (1 - (a * a) / (half_len * half_len));
            if (std::fabs(a) > half_len || std::fabs(across) > radius)
                continue;
            float t = across / radius;                          // -1..1 over the visible half
            float angle = std::asin(std::max(-1.0f, std::min(1.0f, t)));
            float lit = std::cos(angle) * 0.8f + 0.2f - t * 0.15f;  // light from one side
            int c = KEG_WOOD + clampi(int(lit * 9.5f), 0, 9);
            float stave = std::fmod(angle + phase + 8 * pi, pi / 4);
            if (stave < 0.09f)
                c = KEG_WOOD + 1;
            float hoop = std::fabs(std::fabs(a) - 5.5f);
            if (hoop < 1.0f)
                c = KEG_IRON + clampi(int(lit * 4.5f), 0, 4);
            if (std::fabs(a) > half_len - 1.2f)
                c = KEG_WOOD + clampi(int(lit * 5), 0, 4);  // the lids' edges
            putpixel(b, x, y, c);
        }
    outline_colour(b, KEG_WOOD + 1, KEG_DARK);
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
            int piece = (x / 4) + (y / 8) * 6;
            if (noise(piece, 0, 31) < std::min(k, 9) * 85)
                continue;
            float px = (x / 4) * 4 - 10.0f, py = (y / 8) * 8 - 8.0f;
            int nx = int(std::lround(x + px * spread)), ny = int(std::lround(y + py * spread + k * 0.3f));
            if (nx >= 0 && ny >= 0 && nx < keg_size && ny < keg_size)
                putpixel(b, nx, ny, c);
        }
    destroy_bitmap(whole);
    return b;
}

// An arrow on side s's edge, pointing out of the cell or into it.
BITMAP* draw_arrow(int side, bool out, int fill, int light)
{
    BITMAP* b = blank(CELL_SIZE, CELL_SIZE);
    float ex, ey;
    side_midpoint(side, &ex, &ey);
    float ux = ex - 32, uy = ey - 32, len = std::sqrt(ux * ux + uy * uy);
    ux /= len;
    uy /= len;
    if (!out) {
        ux = -ux;
        uy = -uy;
    }
    float nx = -uy, ny = ux;
    float cx = 32 + (ex - 32) * 0.74f, cy = 32 + (ey - 32) * 0.74f;
    int tip[2] = {int(std::lround(cx + ux * 5)), int(std::lround(cy + uy * 5))};
    int l[2] = {int(std::lround(cx - ux * 4 + nx * 6)), int(std::lround(cy - uy * 4 + ny * 6))};
    int r[2] = {int(std::lround(cx - ux * 4 - nx * 6)), int(std::lround(cy - uy * 4 - ny * 6))};
    triangle(b, tip[0], tip[1], l[0], l[1], r[0], r[1], fill);
    line(b, tip[0], tip[1], l[0], l[1], light);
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
    circlefill(b, cx + 1, cy + 1, 12, PANEL);
    circlefill(b, cx, cy, 12, DIAL + 4);
    circlefill(b, cx, cy, 11, DIAL + 2);
    circlefill(b, cx, cy, 9, DIAL + 1);
    for (int k = 0; k < 4; k++) {
        float a = k * pi / 2;
        putpixel(b, cx + int(std::lround(10 * std::sin(a))), cy - int(std::lround(10 * std::cos(a))), DIAL + 4);
    }
    circlefill(b, cx, cy - 13, 2, DIAL + 3);  // the winder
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
