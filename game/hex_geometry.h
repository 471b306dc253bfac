// Where the hex cells lie on the screen, which cell a screen point belongs
// to, which cell lies beyond each side, and where a barrel is drawn. Shared
// by the game and the editor; nothing here draws or reads a device.
#pragma once

struct barrel;

struct screen_point {
    int x, y;
};

struct cell_coord {
    int col, row;
};

enum { CELL_SIZE = 64 };  // every cell owns a 64x64 box

// Top-left corner of the cell's box. Odd rows sit half a column right.
screen_point cell_origin(int col, int row);

// The cell any point belongs to; every point of the screen has exactly one.
// Points off the screen give cells off the board (see cell_on_board).
cell_coord pixel_to_cell(int x, int y);

// The cell beyond side `side` (0 north .. 5 north-west, clockwise). The
// result may lie off the board; a side outside 0..5 gives the cell itself.
cell_coord neighbour_cell(int col, int row, int side);

// True for the 18 x 10 cells that exist in the level model.
bool cell_on_board(int col, int row);

inline int opposite_side(int side) { return (side + 3) % 6; }

// Top-left corner of the barrel's sprite: centred on its cell, moved from the
// middle of the entry edge to the centre in the first half of the cell and
// from the centre to the middle of the exit edge in the second half.
screen_point barrel_position(const barrel* b);

// The middle of the barrel's sprite: collision boxes and score texts use it.
screen_point barrel_centre(const barrel* b);
