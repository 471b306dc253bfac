// Reading level texts. Both level readers (the game's and the editor's) hold
// the whole text in one buffer and look every key up from the start of it,
// so keys may come in any order. Every byte below 0x20 or from 0x80 upward
// separates; a line is a run of other bytes, so CR LF and LF read the same.
// Nothing here reads past the end of the text it is given.
#pragma once

#include <string_view>

#include "game/board.h"

enum {
    LEVEL_FILE_MAX = 100000,  // longest level text either reader takes
    LEVEL_ID_LENGTH = 22,
};

// The first 22 bytes of every level text.
extern const char level_file_id[];

// The signed-byte test the level files have always been read with.
inline bool level_separator(char c)
{
    return static_cast<signed char>(c) <= 0x1f;
}

// True when the text begins with the identification.
bool level_text_has_id(std::string_view text);

// Offset of the line that holds key (the first line beginning with its
// characters, case-sensitive, before "ENDOOFFILE"), or -1.
int level_find_key(std::string_view text, const char* key);

// The number after the key's "=": the first digits that follow it, even on a
// later line. A minus sign is skipped like any other byte, so values are 0 or
// more. -1 when the key is absent or no digits follow before the text ends.
int level_find_int(std::string_view text, const char* key);

// Offset just after the key's "=", or, when its line has no "=", of the next
// line start (the ROW keys rely on this). -1 when the key is absent.
int level_find_text(std::string_view text, const char* key);

// Copies the value at pos up to the first separator, at most max_chars
// characters, into out (which holds max_chars + 1 bytes).
void level_copy_text(std::string_view text, int pos, char* out, int max_chars);

// Bounds of the point fields read: places (X, Y) within +-POINT_PLACE_LIMIT
// cells, times and counts (F, D, B) within +-POINT_VALUE_LIMIT.
enum { POINT_PLACE_LIMIT = 1000, POINT_VALUE_LIMIT = 1 << 24 };
// Reads a point line's fields (X, Y, F, D, B, A up to ";" or the line's end)
// into col, row, first_time, next_time, initial_count and side_mask. Fields
// not given keep their values.
void level_read_point(std::string_view text, int pos, point_record* point);

// Reads the cells of one row, from pos up to the next ";" (or the text's
// end), into row[0..9]; cells after the tenth are ignored.
void level_read_row(std::string_view text, int pos, board_cell row[BOARD_COLS]);

// The keys of the eight points: START0..START3 and END4..END7.
void level_point_key(int index, char key[16]);

// Reads the eight point lines and the 18 rows. Returns -1 at the first row
// key that is missing (what was read so far stays), else 0.
int level_read_board(std::string_view text, point_record points[POINT_COUNT],
                     board_cell cells[BOARD_ROWS][BOARD_COLS]);
