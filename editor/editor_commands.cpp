/*
 * Edits editor_board and editor_points with the commands the editor loop triggers at the cell
 * under the mouse. place_mode picks which of the three place values current_place_value hands
 * back; placing and the arrow steps both act on that value. Every command first maps its cell
 * through a bounds check and does nothing off the board.
 */
#include "editor/editor_commands.h"

#include "editor/editor_tileset.h"
#include "level/level_file.h"
#include "level/tileset.h"

int place_mode;
int place_back, place_path, place_over;
int info_overlay_on = 1;
int overlay_x, overlay_y;

namespace {

// Null for any cell off the board; every command stops on null.
board_cell* editor_cell_at(int col, int row)
{
    if (col < 0 || col >= BOARD_COLS || row < 0 || row >= BOARD_ROWS)
        return nullptr;
    return &editor_board[row][col];
}

}  // namespace

void reset_editor_state(int screen_w, int screen_h)
{
    place_mode = PLACE_BACK;
    place_back = place_path = place_over = 0;
    info_overlay_on = 1;
    overlay_x = screen_w - 80;
    overlay_y = screen_h - 80;
}

// Returns a reference, so step_place_value changes the current mode's value in place. Any mode
// other than path or overlay falls back to the background value.
int& current_place_value()
{
    if (place_mode == PLACE_PATH)
        return place_path;
    if (place_mode == PLACE_OVER)
        return place_over;
    return place_back;
}

void toggle_point(int col, int row, int n)
{
    if (n < 1 || n > POINT_COUNT)
        return;
    board_cell* cell = editor_cell_at(col, row);
    if (!cell)
        return;
    // Point n owns the flag bit n-1 places above CELL_START1: n = 3 gives CELL_START1 << 2, with
    // record editor_points[2].
    int flag = CELL_START1 << (n - 1);
    point_record& p = editor_points[n - 1];
    // Clicking the cell that already holds the point removes it. A column and row of -1 mean the
    // point has no cell.
    if (cell->flags & flag) {
        cell->flags &= ~flag;
        p.col = p.row = -1;
        return;
    }
    // A point loaded from a file may lie off the board: then no old cell
    // holds its flag.
    if (board_cell* old = p.col != -1 ? editor_cell_at(p.col, p.row) : nullptr)
        old->flags &= ~flag;
    // A point's flag is on at most one cell: the old cell loses it before the new one gains it.
    cell->flags |= flag;
    p.col = col;
    p.row = row;
}

void toggle_fixed_cell(int col, int row)
{
    if (board_cell* cell = editor_cell_at(col, row))
        cell->flags ^= CELL_UNPLACEABLE;
}

// Rows 0, 1, 15 and 16 are frame cells across their whole width. In rows 2..14 only columns 0 and
// 7 are, plus column 6 on odd rows: (6, 3) is a frame cell, (6, 4) is not.
bool is_frame_cell(int col, int row)
{
    if (row == 0 || row == 1 || row == 15 || row == 16)
        return true;
    if (row < 2 || row > 14)
        return false;
    return col == 0 || col == 7 || (col == 6 && row % 2 == 1);
}

void toggle_fixed_frame()
{
    // Cell (1, 1) lies on the frame, so its state decides for all. A partly fixed frame becomes
    // all fixed, or all free when that cell was fixed.
    bool clear = editor_board[1][1].flags & CELL_UNPLACEABLE;
    for (int r = 0; r < BOARD_ROWS; r++)
        for (int c = 0; c < BOARD_COLS; c++) {
            if (!is_frame_cell(c, r))
                continue;
            if (clear)
                editor_board[r][c].flags &= ~CELL_UNPLACEABLE;
            else
                editor_board[r][c].flags |= CELL_UNPLACEABLE;
        }
}

bool place_value(int col, int row)
{
    board_cell* cell = editor_cell_at(col, row);
    if (!cell)
        return false;
    // A background always needs a picture. A path or overlay of 0 erases it and is always allowed.
    // A refusal leaves the cell unchanged.
    int v = current_place_value();
    switch (place_mode) {
    case PLACE_BACK:
        if (!sprite_for(editor_back_sprite, v))
            return false;
        cell->back = v;
        return true;
    case PLACE_PATH:
        if (v != 0 && !sprite_for(editor_path_sprite, v))
            return false;
        cell->path = v;
        return true;
    case PLACE_OVER:
        if (v != 0 && !sprite_for(editor_over_sprite, v))
            return false;
        cell->over = v;
        return true;
    }
    return false;
}

void step_place_mode(int step)
{
    // Steps past either end are ignored, with no wrap: mode 2 plus 1 stays 2, and value 15 plus 1
    // stays 15.
    int m = place_mode + step;
    if (m >= PLACE_BACK && m <= PLACE_OVER)
        place_mode = m;
}

void step_place_value(int step)
{
    int& v = current_place_value();
    if (v + step >= 0 && v + step <= PLACE_VALUE_MAX)
        v += step;
}
