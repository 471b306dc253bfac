// The logic update of a running level: one call per tick of the 60 Hz
// timer takes the input, runs the simulation and decides whether the level
// goes on. Input enters only here: mouse_x, mouse_y, mouse_b and key[] are
// read once per update, which is what lets a replay drive the real game.
#pragma once

enum level_result {
    LEVEL_GOES_ON = 0,
    LEVEL_WON = 1,
    LEVEL_LOST = 2,
    LEVEL_ABANDONED = 3,
};

enum {
    FAST_FORWARD_STEPS = 4,   // simulation steps per update while A is held
    LOW_TIME_TICKS = 300,     // an end point's countdown below this warns
};

// Called by the level run once per tick; returns a level_result.
int update_level();

// One step of the game: cooldown, click, barrels, status message, clocks.
// Returns LEVEL_LOST when an end point's countdown ran out, else 0.
int simulation_step();

// Shows "Not enough barrels left to win!" while the barrels on the board
// and in the start points cannot cover what the end points still need.
void check_barrel_supply();

// Counts the end points' countdowns down; LEVEL_LOST when one ran out.
int tick_end_timers();

// The running variables at their start values, with no barrels, texts or
// repainted cells: the level set-up calls it once the level is read.
void start_level_state();

// Frees the barrels, the texts and the collision table; the end of a level.
void free_level_state();
