// Shared by the two halves of the first tileset's generator: its palette
// layers and the hexagon every cell sprite is cut to.
#pragma once

#include <allegro.h>

// Palette entries, by the layer the brightness settings scale.
enum levset_colours {
    // backdrop 0..127: backgrounds and overlays
    GRASS = 1,          // 1..15 dark to light
    STONE = 16,         // 16..31
    WOOD = 32,          // 32..47 floor planks
    EARTH = 48,         // 48..63
    WATER = 64,         // 64..79
    LEAF = 80,          // 80..95 foliage
    BRIDGE = 96,        // 96..111 bridge timber
    FLOWER_RED = 112, FLOWER_PINK, FLOWER_YELLOW, FLOWER_WHITE, FLOWER_VIOLET, FLOWER_ORANGE,
    BERRY, BARK,
    SHADE = 120,        // 120..127 shadows and rims, dark to less dark
    // paths 128..159
    RAIL_WOOD = 128,    // 128..143
    RAIL_IRON = 144,    // 144..151
    DECOR_LEAF = 152,   // 152..155
    DECOR_RED = 156,    // 156..157
    DECOR_STRAW = 158,  // 158..159
    // barrels 160..175
    KEG_WOOD = 160,     // 160..169
    KEG_IRON = 170,     // 170..174
    KEG_DARK = 175,
    // text 176..183: the font's colours
    TEXT_FIRST = 176, TEXT_LAST = 183,
    // pointer 184..191
    POINTER_EDGE = 184, POINTER_WHITE = 185,  // 185..188 white to grey
    POINTER_AMBER = 189,                      // 189..191
    // panel 192..255: the score panel, outlines, arrows, gauge backdrop
    PANEL = 192,        // 192..215 dark to light brass
    HUD_RED = 216,      // 216..223
    HUD_GREEN = 224,    // 224..231
    HUD_YELLOW = 232,   // 232..239
    PURE_RED = 240, PURE_YELLOW = 241, PURE_GREEN = 242,
    DIAL = 243,         // 243..247 face to rim
    LABEL = 248,        // 248..255 cream to brown
};

enum { CELL_SIZE = 64 };

void build_levset_palette(PALETTE pal);

// The hexagon of a cell box (flat top and bottom), in box coordinates.
bool in_hex(int bx, int by);
// Distance from a point of the hexagon to its nearest edge, in pixels.
float hex_edge_distance(int bx, int by);
// Clears every pixel outside the hexagon.
void cut_to_hex(BITMAP* b);

// A repeatable value 0..1023 for a position and a seed.
int noise(int x, int y, int seed);

// Where a barrel crosses side s of a cell, in box coordinates, and the
// centre it rolls through.
void side_midpoint(int side, float* x, float* y);

// A new cleared 8-bit bitmap.
BITMAP* blank(int w, int h);

// The non-cell sprites of the tileset, each named in the manifest.
struct manifest;
void add_levset_sprites(manifest& m, const PALETTE pal);
