// The editor's own tileset: the backgrounds, paths and overlays it paints
// the board with, and its pointer. Every sprite points into
// editor_tileset_datafile and is valid only while it stays loaded.
#pragma once

struct BITMAP;
struct DATAFILE;
struct RLE_SPRITE;

extern DATAFILE* editor_tileset_datafile;
extern RLE_SPRITE* editor_back_sprite[16];  // BACK000..015
extern RLE_SPRITE* editor_path_sprite[16];  // [1..15] = PATH000..014
extern RLE_SPRITE* editor_over_sprite[16];  // [1..15] = OVER000..014
extern RLE_SPRITE* editor_pointer_sprite;   // MOUSEPTR1, or null
extern BITMAP* editor_pointer_bitmap;       // the library's mouse sprite, or null

// number >= 0: "KDATA\LEVSET%02d.DAT"; negative: path as given (DOS or host
// form). 0 when loaded; -1 when the file cannot be loaded or holds no
// "BARA000" (then it stays loaded with empty tables).
int editor_load_tileset(const char* path, int number);

// Releases the tileset, its pointer bitmap and the library's mouse sprite;
// a font the tileset supplied gives common_font back.
void editor_unload_tileset();

// Sets every palette object of the tileset, in datafile order.
void editor_set_tileset_palette();

// Backgrounds and overlays go, paths, flags, points and texts stay: the
// level is about to be painted with another tileset.
void editor_clear_for_tileset();

