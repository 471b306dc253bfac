// The search behind kegton-solve: the fewest swaps that win the level now
// held in the game's model, each candidate played through by the game's
// own logic update with the clicks a player would make.
#pragma once

#include <string>
#include <vector>

#include "tools/replay/replay_input.h"

// One swap as the player makes it: pick the path up from `from`, put it
// down on `to`; the two cells exchange their paths.
struct solver_swap {
    int from_col, from_row;
    int to_col, to_row;
};

struct solver_limits {
    int max_swaps = 12;
    double budget_seconds = 60;
    // The search may change any cell a barrel's route crosses; mending
    // only the cell where a route breaks (faster, but it misses solutions
    // that turn a route off earlier).
    bool mend_only = false;
};

enum solver_verdict {
    SOLVED,
    UNSOLVED_WITHIN_MAX,     // every arrangement up to max_swaps was tried
    BUDGET_RAN_OUT,          // proven only up to proven_below - 1 swaps
    NEVER_WINNABLE,          // an end point needs barrels but is not on the board
};

struct solver_result {
    solver_verdict verdict = UNSOLVED_WITHIN_MAX;
    std::vector<solver_swap> swaps;
    std::vector<replay_event> input;
    long updates = 0;
    int score = 0;
    int proven_below = 0;       // no solution with fewer swaps exists (in the search's sense)
    long arrangements = 0;      // boards looked at
    long plays = 0;             // boards played through by the logic update
};

// Searches from the level loaded into the game's model (set_up_replay_level).
// The model is left as it was loaded.
solver_result solve_loaded_level(const solver_limits& limits);

// Plays the level with the given swaps, made as the search makes them (as
// early as the game allows, in the order the barrels need them): the
// result is SOLVED with the input when that wins, else UNSOLVED_WITHIN_MAX.
// For checking a solution worked out by hand.
solver_result play_given_swaps(const std::vector<solver_swap>& swaps);

// A screen point that a click reaches the cell by, or false when no pixel of
// the 640x480 screen belongs to it.
bool cell_click_point(int col, int row, int& x, int& y);
