// The tileset of the level being played: one datafile holding all its
// artwork. Every slot points into tileset_datafile and is valid only while
// it stays loaded.
#pragma once

struct DATAFILE;
struct RLE_SPRITE;
struct RGB;

extern DATAFILE* tileset_datafile;
extern RGB* level_palette;             // the last palette object, or null

extern RLE_SPRITE* pointer_sprite;      // MOUSEPTR1
extern RLE_SPRITE* busy_pointer_sprite; // MOUSEPTR2
extern RLE_SPRITE* outline_no;          // OUTLNO
extern RLE_SPRITE* outline_yes;         // OUTLYES
extern RLE_SPRITE* outline_swap;        // OUTLSWAP
extern RLE_SPRITE* panel_sprite;        // PANEL1
extern RLE_SPRITE* timer_sprite;        // TIMER
extern RLE_SPRITE* fixed_sprite;        // FIXED: optional, marks cells the player cannot change
extern RLE_SPRITE* back_sprite[16];     // BACK000..015
extern RLE_SPRITE* path_sprite[16];     // [1..15] = PATH000..014
extern RLE_SPRITE* over_sprite[16];     // [1..15] = OVER000..014
extern RLE_SPRITE* bara_sprite[16];     // north-south roll
extern RLE_SPRITE* barb_sprite[16];     // north-west/south-east roll
extern RLE_SPRITE* barc_sprite[16];     // north-east/south-west roll
extern RLE_SPRITE* barx_sprite[16];     // leaving play
extern RLE_SPRITE* arrin_no[6];
extern RLE_SPRITE* arrin_yes[6];
extern RLE_SPRITE* arrout_no[6];
extern RLE_SPRITE* arrout_yes[6];

// The size of the barrel picture (bara_sprite[0]) when the tileset was
// loaded without pictures; 0 x 0 otherwise. The logic centres barrels with
// that picture's size, and it is all the logic takes from a tileset.
extern int barrel_picture_w, barrel_picture_h;

// The sprite of a table entry for a value taken from a level (back, path,
// over, a side, a frame), or null when the value lies outside the table or
// the tileset lacks it. Level files are not range-checked, so every lookup
// with a value from the board goes through this.
template <int N>
RLE_SPRITE* sprite_for(RLE_SPRITE* const (&table)[N], int value)
{
    return value >= 0 && value < N ? table[value] : nullptr;
}

// number >= 0: "KDATA\LEVSET%02d.DAT"; negative: path as given (DOS form).
// 0 when loaded, -1 when the datafile could not be loaded.
int load_tileset(const char* path, int number);

// A replay or a solver draws nothing: with pictures off, load_tileset
// checks the datafile as always but loads none of its objects, leaving every
// slot empty and only barrel_picture_w and _h set. On by default.
void set_tileset_pictures(bool wanted);

// Releases the tileset (if any) and empties every slot. If the tileset's font
// replaced common_font, the font held before it comes back, so common_font
// never points into a released datafile.
void unload_tileset();

// Shared by the game's and the editor's tileset loaders.
struct FONT;

// A tileset's font stands in for common_font while its datafile is loaded;
// common_font must never point into a released datafile.
struct font_loan {
    FONT* lent = nullptr;
    FONT* before = nullptr;
};
void lend_common_font(font_loan& loan, FONT* f);
void end_font_loan(font_loan& loan);

// Loads a tileset datafile without a password: "KDATA\LEVSET%02d.DAT" for a
// number >= 0, else path (DOS form). Null when it cannot be loaded.
DATAFILE* load_tileset_datafile(const char* path, int number);
