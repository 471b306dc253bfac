// The level editor's own level, kept apart from the game's model, and the
// level file's writer and the editor's reader. The editor and the game meet
// only through these files.
#pragma once

#include "game/board.h"

enum { EDITOR_SPEED_TEXT_MAX = 15 };

extern board_cell editor_board[BOARD_ROWS][BOARD_COLS];
// 0..3 start points 1..4, 4..7 end points 1..4; the editor uses col, row,
// first_time, next_time, initial_count and side_mask.
extern point_record editor_points[POINT_COUNT];
extern char editor_level_name[LEVEL_TEXT_MAX + 1];
extern char editor_level_author[LEVEL_TEXT_MAX + 1];
extern char editor_tileset_name[LEVEL_TEXT_MAX + 1];  // empty: no LEVELTILESET
extern char editor_speed_text[EDITOR_SPEED_TEXT_MAX + 1]; // written back unchanged

// Empties the editor's level: no points, all cells 0, empty texts, speed "3".
void editor_reset_level();

// Called by load_level_file with a level's LEVELTILESET value and -1, so the
// editor can load the tileset the level names; its result is not examined.
// Null (the default) loads nothing. The editor installs its own loader.
extern int (*editor_level_tileset_loader)(const char* path, int number);

// Writes the editor's level to the plain file at path (DOS or host form), CR LF
// line ends. 0 on success, -1 when the file cannot be created or a line is
// not written in full (the file then holds the lines written so far).
int save_level_file(const char* path);

// Reads the plain file at path (DOS or host form) into the editor's level. 0 when
// read; -1 when refused: not opened, longer than 100000 bytes, short read,
// wrong identification or board size (level untouched), or a missing row
// (level reset and read up to that row).
int load_level_file(const char* path);
