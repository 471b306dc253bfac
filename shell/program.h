// Start-up, main loop and shutdown of the game.
#pragma once

// The whole program; always returns 0, failures included.
int run_program(int argc, char** argv);

// flip_type chosen by the command line: only the first argument counts, and
// only "-fliptype3" and "-fliptype4" exactly.
int flip_type_from_args(int argc, char** argv);

// What the main loop does with a main-menu result.
enum menu_choice { MENU_PLAY = 1, MENU_EDITOR = 2, MENU_LEAVE = 5 };
