// The player's settings, read from KDATA\KPREFS.TXT at start-up and written
// back at the end of the program and when the options screen closes. The
// file also carries the progress per level list (list_progress, in
// level/level_lists.h) with a check against hand edits.
#pragma once

extern int modvol;            // music volume 0..255, 0 = no music
extern int sndvol;            // effects volume 0..255, 0 = no effects
extern int mousespeed;        // 1..5
extern int backbrightness;    // the six brightness layers, 0..7
extern int pathbrightness;
extern int barrelsbrightness;
extern int pointerbrightness;
extern int panelbrightness;
extern int textbrightness;

// Called right after load_level_catalogue: a missing file keeps the
// defaults; progress that fails its check is reset with a message.
void load_preferences();

// False until load_preferences finds a preferences file: on the very first
// start there is none yet, and the game explains itself before the menu.
extern bool preferences_file_found;
void save_preferences();

// The check written after the progress values. It covers the first three
// lists only; changing any one of them changes the check.
int progress_check(int first, int second, int third);

// Tests: every setting back to its value before the file is read.
void reset_preferences();
