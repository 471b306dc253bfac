// What the title sequence, the main menu and the options screen share while
// the front end runs: the common datafile, the star field, the logo and the
// menu items, and the two palettes.
#pragma once

#include <allegro.h>

struct star;

enum { LOGO_PIECES = 6, MENU_ITEMS = 5 };

// Kept from run_main_menu's argument for the whole run.
extern DATAFILE* front_data;
extern star* front_stars;

// The logo's origin; x stays 90, the title and the menu's beat move y.
extern int logo_x, logo_y;
extern const int logo_piece_objects[LOGO_PIECES];
extern const int logo_offsets[LOGO_PIECES][2];

extern const int menu_item_positions[MENU_ITEMS][2];
extern const int menu_item_objects[MENU_ITEMS];      // normal RLE sprite
extern const int menu_item_lit_objects[MENU_ITEMS];  // lit bitmap, also the hit mask

// The palette of the title and the menu, and a second one for the menu's
// fade to black and for the options screen.
extern PALETTE menu_palette;
extern PALETTE work_palette;

// menu_palette as the title starts: the logo's colours, the star field's
// ramps and the title barrel's colours; entries 144..191 black.
void build_menu_palette();

// A 0..63 component scaled by level 0..100 in 16.16 fixed point, rounded.
int scale_component(int c, int level);
// Entries first..last of dst become those of src scaled by level.
void scale_palette_range(RGB* dst, const RGB* src, int first, int last, int level);

// Draws all six pieces at the logo's origin, recording each for erasure.
void draw_logo();
