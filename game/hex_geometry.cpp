#include "game/hex_geometry.h"

#include <allegro.h>

#include "game/board.h"
#include "level/tileset.h"

// Floor division, so that points left of or above the screen still find
// the cell they lie in rather than the one mirrored across zero.
static int floor_div(int a, int b)
{
    int q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

static int floor_mod(int a, int b)
{
    return a - floor_div(a, b) * b;
}

screen_point cell_origin(int col, int row)
{
    int x = 98 * col - ((row & 1) ? 7 : 56);
    return {x, 32 * row - 48};
}

// The boxes of the even rows tile the plane in 98x64 steps with a 34-pixel
// gap between boxes that the odd rows fill; the slanted edges of the even
// hexagon decide the rest. A point on an upper slanted edge goes to the
// upper neighbour, one on a lower slanted edge to the even cell.
cell_coord pixel_to_cell(int x, int y)
{
    int u = x + 56, v = y + 48;
    int q = floor_div(v, 64), by = floor_mod(v, 64);
    int k = floor_div(u, 98), bx = floor_mod(u, 98);
    bool upper = by <= 31;

    if (bx >= 64)
        return {k, upper ? 2 * q - 1 : 2 * q + 1};
    if (bx <= 14) {
        if (upper && by <= 28 - 2 * bx)
            return {k - 1, 2 * q - 1};
        if (!upper && by - 32 > 2 * bx)
            return {k - 1, 2 * q + 1};
    } else if (bx >= 49) {
        if (upper && by <= 2 * bx - 98)
            return {k, 2 * q - 1};
        if (!upper && by - 32 > 126 - 2 * bx)
            return {k, 2 * q + 1};
    }
    return {k, 2 * q};
}

cell_coord neighbour_cell(int col, int row, int side)
{
    bool odd = (row & 1) != 0;
    switch (side) {
    case SIDE_N: return {col, row - 2};
    case SIDE_NE: return {odd ? col + 1 : col, row - 1};
    case SIDE_SE: return {odd ? col + 1 : col, row + 1};
    case SIDE_S: return {col, row + 2};
    case SIDE_SW: return {odd ? col : col - 1, row + 1};
    case SIDE_NW: return {odd ? col : col - 1, row - 1};
    default: return {col, row};
    }
}

bool cell_on_board(int col, int row)
{
    return col >= 0 && col < BOARD_COLS && row >= 0 && row < BOARD_ROWS;
}

// Offset from the cell's middle of a barrel d steps away from the centre
// towards the middle of edge `side`.
static screen_point edge_offset(int side, int d)
{
    switch (side) {
    case SIDE_N: return {0, d - 32};
    case SIDE_NE: return {23 - 3 * d / 4, d / 2 - 16};
    case SIDE_SE: return {23 - 3 * d / 4, 15 - d / 2};
    case SIDE_S: return {0, 31 - d};
    case SIDE_SW: return {3 * d / 4 - 24, 15 - d / 2};
    case SIDE_NW: return {3 * d / 4 - 24, d / 2 - 16};
    default: return {0, 0};
    }
}

// Every barrel picture is centred with the size of the first north-south
// frame, also when the tileset was read without its pictures; without a
// tileset the barrel is a point at the cell's middle.
static screen_point barrel_sprite_size()
{
    RLE_SPRITE* s = bara_sprite[0];
    return s ? screen_point{s->w, s->h} : screen_point{barrel_picture_w, barrel_picture_h};
}

screen_point barrel_position(const barrel* b)
{
    screen_point o = cell_origin(b->col, b->row);
    screen_point size = barrel_sprite_size();
    int side = b->progress <= 31 ? b->entry_side : b->heading;
    int d = b->progress <= 31 ? b->progress : 63 - b->progress;
    screen_point off = edge_offset(side, d);
    return {o.x + 32 - size.x / 2 + off.x, o.y + 32 - size.y / 2 + off.y};
}

screen_point barrel_centre(const barrel* b)
{
    screen_point p = barrel_position(b);
    screen_point size = barrel_sprite_size();
    return {p.x + size.x / 2, p.y + size.y / 2};
}
