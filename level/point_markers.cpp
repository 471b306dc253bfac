/*
 * Stamps start and end marker backgrounds into a level's text in place. stamp_point_markers checks
 * the level's tileset and reads each point's cell; mark_cell finds that cell's row, back_digits_at
 * finds the cell's background digits, and only those digits are rewritten.
 */
#include "level/point_markers.h"

#include <cctype>
#include <cstdio>

#include "game/board.h"
#include "level/level_text.h"

static bool uses_first_tileset(std::string_view text)
{
    // A level that names no tileset counts as using the first one.
    int pos = level_find_text(text, "LEVELTILESET");
    if (pos < 0)
        return true;
    char name[LEVEL_TEXT_MAX + 1];
    level_copy_text(text, pos, name, LEVEL_TEXT_MAX);
    // The file name after the last folder separator, in any case.
    const char* file = name;
    for (const char* c = name; *c; c++)
        if (*c == '\\' || *c == '/')
            file = c + 1;
    std::string upper(file);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == "LEVSET01.DAT";
}

// Offset of the background digits of cell col in the row that starts at pos,
// walked by the readers' own rules; -1 when the row does not reach it.
static int back_digits_at(std::string_view text, size_t p, int col)
{
    int current = 0;
    while (p < text.size() && text[p] != ';') {
        char letter = text[p];
        if (current == col && (letter == 'B' || letter == 'b'))
            return static_cast<int>(p + 1);
        // Only a Z token moves on to the next cell, so a B before it belongs to the current
        // column.
        if (letter == 'Z' || letter == 'z')
            current++;
        p++;
        while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])))
            p++;
        // The signed cast makes bytes of 128 and above count as separators too, along with
        // everything up to ':'.
        while (p < text.size() && static_cast<signed char>(text[p]) <= ':')
            p++;
    }
    return -1;
}

static bool mark_cell(std::string& text, int col, int row, int marker)
{
    if (col < 0 || col >= BOARD_COLS || row < 0 || row >= BOARD_ROWS)
        return false;
    char key[16];
    std::snprintf(key, sizeof key, "ROW%03d", row);
    int row_pos = level_find_text(text, key);
    if (row_pos < 0)
        return false;
    int at = back_digits_at(text, row_pos, col);
    if (at < 0)
        return false;
    // A signed value is replaced whole, so "B-3" with marker 14 becomes "B014".
    size_t end = at;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) ||
                                 text[end] == '-' || text[end] == '+'))
        end++;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", marker);
    text.replace(at, end - at, digits);
    return true;
}

int stamp_point_markers(std::string& level_text)
{
    if (!level_text_has_id(level_text) || !uses_first_tileset(level_text))
        return 0;
    int marked = 0;
    for (int k = 0; k < POINT_COUNT; k++) {
        char key[16];
        level_point_key(k, key);
        int pos = level_find_text(level_text, key);
        if (pos < 0)
            continue;
        point_record p{};
        // Starting at -1 makes mark_cell refuse a point whose cell the reader leaves unset.
        p.col = p.row = -1;
        level_read_point(level_text, pos, &p);
        // Keys numbered below FIRST_END_POINT are start points.
        int marker = k < FIRST_END_POINT ? BACK_START_MARKER : BACK_END_MARKER;
        if (mark_cell(level_text, p.col, p.row, marker))
            marked++;
    }
    return marked;
}
