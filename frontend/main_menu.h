// The front end: the title sequence and the main menu that follows it.
#pragma once

#include "shell/program.h"

struct DATAFILE;
struct RLE_SPRITE;

// Plays the title, then the menu, and returns the player's choice (1 play,
// 2 level editor, 5 leave; -1 when it could not get its memory, with
// nothing shown). The title tune plays until the choice is returned.
int run_main_menu(DATAFILE* data);

// Prepares one logo piece's fade-in: a copy recoloured into 144..191.
void start_piece_fade(RLE_SPRITE* sprite, int phase, int x, int y);

// The menu after the title: returns 1, 2 or 5.
int menu_loop();

// The item (1..5) under the pointer by the lit images' pixels, 0 for none.
// The first item whose rectangle holds the point decides, even over one of
// its transparent pixels.
int menu_item_at(int px, int py);

// Plays the hover sound when the pointer comes onto another item than the
// last one lit (leaving to nothing and coming back makes no sound).
extern int last_hover_item;
void note_hover_item(int hover);

// Palette entry of the credits line with this many ticks left (0 hides it).
int credit_colour(int timer);
extern const char* const credit_texts[5];

// The logo's bounce: s is the sample sounding on the beat channel, -1 for
// none.
void follow_beat(int s);

// One step of the fade to black: every non-zero component of work_palette
// down by one, then shown.
void fade_palette_step();

// The current list's high-score table, without name entry; back to the
// menu's palette afterwards.
void show_list_high_scores();
