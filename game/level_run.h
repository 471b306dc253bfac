// One level from its intro screen to its fade-out: set-up, the loop of
// logic updates and frames, and the release of everything the run made.
#pragma once

// Plays the level at `path` ("FILE.DAT#OBJECT" or a plain file, DOS form).
// level_number is shown on the intro; a negative number marks a play-test.
// Returns 1 won, 2 lost, 3 abandoned, -1 when the level cannot be set up
// (unreadable level, incomplete tileset, no memory), with nothing left held.
// The library's mouse pointer is hidden; the level draws its own.
int run_level(const char* path, int level_number, int score_to_beat);

// Reads the level, shows its intro, paints the board and fades in.
// 0 when the level is ready to run, -1 when it cannot be played.
int set_up_level(const char* path, int level_number);

// The intro screen with the list title, level number, name and author.
void show_level_intro(int level_number);

// Whether the intro is over after `ticks` with the mouse buttons given: it
// stays 400 ticks, and a click ends it, but not within its first 21 ticks.
bool intro_finished(int ticks, int buttons);

// Fades out and releases everything the run made and loaded.
void end_level();

// True when the loaded tileset holds every object the level draws without
// a test: palette, pointers, outlines, panel, barrel frames and the cell
// pictures the level's cells use.
bool tileset_can_draw_level();

// The pieces of the set-up that draw, for tools that show a level without
// its intro and fades.
// board_picture and gauge_sheet made, the pie frames drawn, lists empty;
// -1 (nothing made) without memory.
int make_level_bitmaps();
void destroy_level_bitmaps();
// The board into board_picture and onto both pages.
void paint_board_everywhere();
// The three gauge colours from the palette now set, and the sheet recoloured.
void take_level_colours();
