// The level editor, entered with the number of the tileset it starts with.
#pragma once

// 0 when the user leaves with ESC, -1 at once when the tileset cannot be
// loaded.
int run_level_editor(int tileset_number);

// The T command: saves the level to "KDATA\TESTXYZ.KGT", plays it in the
// game and reports the result.
void play_test();
