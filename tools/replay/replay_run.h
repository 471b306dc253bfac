// A level played headless with the game's own logic update: what the replay
// tool and the solver share. Allegro runs under SYSTEM_NONE; the input goes
// into mouse_x, mouse_y, mouse_b and key[], where update_level reads it.
#pragma once

#include <vector>

#include "tools/replay/replay_input.h"

// Sets a level up as a level run does, without intro, fades or waiting:
// score 0, play-test numbering, the running variables at their start
// values. False when the level cannot be read.
bool set_up_replay_level(const char* path);

// The running variables and the input at their start values again, for one
// more play of a level whose model the caller has put back.
void restart_replay_state();

// Runs updates from a clean input state until the level ends or max_updates
// have been made; returns the level_result (LEVEL_GOES_ON at the limit) and
// the number of updates made in `updates`. `after_update`, when given, is
// called after every update that did not end the level, with its number.
int play_replay_events(const std::vector<replay_event>& events, long max_updates, long& updates,
                       void (*after_update)(long update) = nullptr);

// The update being run, for listeners that report what happens when.
extern long replay_current_update;
