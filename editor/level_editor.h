// The level editor, entered with the number of the tileset it starts with.
#pragma once

// 0 when the user leaves with ESC, -1 at once when the tileset cannot be
// loaded.
int run_level_editor(int tileset_number);

// The T command: saves the level to the scratch file "KDATA\TESTXYZ.KGT",
// plays it in the game, reports the result and removes the file again.
void play_test();

// Why the game could not set up the level file at path, for the play-test's
// alert: a line, and in *detail a second one or null.
const char* play_test_problem(const char* path, const char** detail);
