// The editing commands on the editor's level, as plain functions of the
// model: the command loop calls them with the cell under the mouse.
#pragma once

// What the left button places, and the value placed in each mode. Set to
// their start values each time the editor starts.
enum { PLACE_BACK = 0, PLACE_PATH = 1, PLACE_OVER = 2, PLACE_VALUE_MAX = 15 };

extern int place_mode;
extern int place_back, place_path, place_over;
extern int info_overlay_on;
extern int overlay_x, overlay_y;  // top-left of the info overlay's picture

// place_back, place_path or place_over, by place_mode.
int& current_place_value();

// Start values: background mode, every value 0, overlay on, overlay box at
// (screen_w - 80, screen_h - 80).
void reset_editor_state(int screen_w, int screen_h);

// Point n (1..4 start points 1..4, 5..8 end points 1..4): removed when the
// cell has it, otherwise moved to the cell. The point's cell flag follows.
// Cells off the board are left alone.
void toggle_point(int col, int row, int n);

// Flips CELL_UNPLACEABLE of one cell.
void toggle_fixed_cell(int col, int row);

// The cells around the block that lies wholly on the screen: all fixed, or
// none when the cell at column 1, row 1 was fixed.
void toggle_fixed_frame();
bool is_frame_cell(int col, int row);

// Places the current mode's value in the cell; refused (false) when the
// tileset lacks its picture (paths and overlays of 0 remove them).
bool place_value(int col, int row);

// The arrow keys: mode 0..2 and the current mode's value 0..15, stopping at
// both ends.
void step_place_mode(int step);
void step_place_value(int step);
