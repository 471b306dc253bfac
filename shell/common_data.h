// Object indices of KDATA\COMMON.DAT. The data pipeline packs the objects in
// exactly this order and the game addresses them by these numbers.
#pragma once

#include <cstddef>

struct DATAFILE;
struct FONT;

enum common_object {
    COMMON_LOGO_PIECE2 = 0,      // RLE sprite, palette entries 49..95
    COMMON_LOGO_PIECE1 = 1,      // RLE sprite, entries 1..47
    COMMON_LOGO_PIECE5 = 2,      // RLE sprite, entries 1..47
    COMMON_LOGO_PIECE6 = 3,      // RLE sprite, entries 49..95
    COMMON_PAL_LOGO_A = 4,       // palette, entries 0..47 used
    COMMON_PAL_LOGO_B = 5,       // palette, entries 48..95 used
    COMMON_FONT = 6,             // colour font drawn in entries 176..183
    COMMON_PAL_MENU = 7,         // palette, entries 144..255 used
    COMMON_POINTER = 8,          // RLE sprite, hot spot (3, 3), entries 144..255
    COMMON_PAL_TITLE_BARREL = 9, // palette, entries 192..255 used
    COMMON_BARREL = 10,          // bitmap, entries 192..255
    COMMON_LOGO_PIECE4 = 11,     // RLE sprite, entries 1..95
    COMMON_ITEM5 = 12,           // menu items: RLE sprite normal, bitmap lit
    COMMON_ITEM5_LIT = 13,
    COMMON_ITEM3 = 14,
    COMMON_ITEM3_LIT = 15,
    COMMON_ITEM2 = 16,
    COMMON_ITEM2_LIT = 17,
    COMMON_ITEM4 = 18,
    COMMON_ITEM4_LIT = 19,
    COMMON_ITEM1 = 20,
    COMMON_ITEM1_LIT = 21,
    COMMON_LOGO_PIECE3 = 22,     // RLE sprite, entries 1..47
    COMMON_FIRST_SAMPLE = 23,    // samples 23..32, see shell/sound.h
    COMMON_LAST_SAMPLE = 32,
    COMMON_OBJECT_COUNT = 33
};

// Loaded at start-up and kept for the whole run.
extern DATAFILE* common_datafile;
// Object 6, or the font of the tileset in use (a tileset may replace it).
extern FONT* common_font;

// KDATA\COMMON.DAT, checked before the library reads it and then object by
// object: every index above must hold its kind. Null when it is missing or
// refused (a refusal is named on standard error).
DATAFILE* load_common_datafile();
// False (and why) when data lacks an object above or holds another kind there.
bool common_datafile_usable(const DATAFILE* data, char* why, size_t why_size);
