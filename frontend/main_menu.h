// The front end: title sequence and main menu. Returns the player's choice
// (1 play, 2 level editor, 5 leave; -1 when it could not get its memory).
#pragma once

struct DATAFILE;

int run_main_menu(DATAFILE* data);
