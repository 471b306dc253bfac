// A game: the levels of the current list played in turn from the level the
// player chooses, then the ending (for a completed list), the high-score
// table and the list's raised progress.
#pragma once

// The number of the level being played, from 1; 0 before the first.
extern int current_level;

// Called by the main loop when the player chooses to play. Returns at once,
// showing nothing, when the list's control record is unusable.
void run_game_sequence();

// The start-level screen: the player clicks one of the rows "New game
// (level one)", "Level <step + 1>", ... up to the list's progress. Returns
// the number of levels to skip (a multiple of progress_step), or
// START_CANCELLED when the player backs out with ESC or the right button.
// Called only when the list has progress and a non-zero step.
enum { START_CANCELLED = -1, START_NO_CHOICE = -2 };
int choose_start_level();

// What the start-level screen makes of the input it polls: the row clicked
// with the left button, START_CANCELLED for ESC or the right button, or
// START_NO_CHOICE while nothing counts yet.
int start_screen_choice(int buttons, bool escape, int x, int y, int screen_w, int screen_h, int progress, int step);

// The row of the start-level screen under a click, or -1 when the click
// misses every row: outside the band 100 pixels either side of the centre,
// above the first row, past the last row offered, or on a row whose text
// would lie below the screen.
int start_row_at(int x, int y, int screen_w, int screen_h, int progress, int step);

// How a sequence ends, from the levels it played and the last result of
// run_level: whether the ending is shown and the level the high-score
// screen is given (-1 for a completed list).
struct sequence_end {
    bool show_ending;
    int high_score_level;
};
sequence_end sequence_end_for(int levels_played, int last_level, int level_total, int last_result);
