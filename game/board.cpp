// The level model's storage, alive for the whole program, and its reset.
#include "game/board.h"

#include <cstring>

char level_name[LEVEL_TEXT_MAX + 1];
char level_author[LEVEL_TEXT_MAX + 1];
char level_tileset[LEVEL_TEXT_MAX + 1];
int barrel_speed = 3;
int panel_x = 16, panel_y = 16;

board_cell board[BOARD_ROWS][BOARD_COLS];
// Each entry spells out unused_point(), column and row -1 and all else 0, so all eight points
// start out of use before any level is read.
point_record points[POINT_COUNT] = {
    {-1, -1, 0, 0, 0, 0, 0, 0, 0}, {-1, -1, 0, 0, 0, 0, 0, 0, 0},
    {-1, -1, 0, 0, 0, 0, 0, 0, 0}, {-1, -1, 0, 0, 0, 0, 0, 0, 0},
    {-1, -1, 0, 0, 0, 0, 0, 0, 0}, {-1, -1, 0, 0, 0, 0, 0, 0, 0},
    {-1, -1, 0, 0, 0, 0, 0, 0, 0}, {-1, -1, 0, 0, 0, 0, 0, 0, 0},
};
barrel* barrel_list = nullptr;

int score = 0;

int held_path = 0, held_col = 0, held_row = 0;
int swap_cooldown = 0, swap_cooldown_length = 120;
int click_state = 0;
int frame_mouse_x = 0, frame_mouse_y = 0;
int paused = 0, pause_key_down = 0, pause_box = 0;
int step_timer = 0;
floating_text floating_texts[FLOATING_TEXTS];
int barrels_home = 0;
int run_level_number = 0, score_to_beat = 0;

void reset_level()
{
    // Only the level file's values go back to their defaults here; the score, barrel_list and the
    // running variables are left as they are.
    std::memset(board, 0, sizeof board);
    for (point_record& p : points)
        p = unused_point();
    level_name[0] = '\0';
    level_author[0] = '\0';
    level_tileset[0] = '\0';
    barrel_speed = 3;
    panel_x = 16;
    panel_y = 16;
}

board_cell* board_cell_at(int col, int row)
{
    // The board is indexed row first, so (col 10, row 0) is already outside: BOARD_COLS is 10.
    if (col < 0 || col >= BOARD_COLS || row < 0 || row >= BOARD_ROWS)
        return nullptr;
    return &board[row][col];
}

int lowest_side(int side_mask)
{
    for (int s = 0; s < 6; s++)
        if (side_mask & (1 << s))
            return s;
    // A mask of 0 also gives 0, the same as a mask with only bit 0 set (SIDE_N); 0x0c gives 2.
    return 0;
}
