/*
 * Finds keys and reads values in a level text held in one buffer, for both the game's and the
 * editor's level reader. level_find_key walks the text line by line up to the end marker;
 * level_find_int and level_find_text turn a key into a value or an offset, and level_read_point
 * and level_read_row decode the point lines and cell rows from such an offset. level_read_board
 * joins these, reading the eight points and then each row in order. Numbers are parsed by hand and
 * bounded by the text's size, so no read runs past the end.
 */
#include "level/level_text.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

const char level_file_id[] = "KEGTON V1.X LEVEL FILE";

namespace {

const std::string_view end_marker = "ENDOOFFILE";

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads the digits at pos, up to end; stops growing at INT_MAX rather than
// overflowing.
int read_digits(std::string_view text, size_t& pos, size_t end)
{
    long long value = 0;
    // Clamping after each digit keeps value below 10 x INT_MAX + 9, well inside long long:
    // "99999999999" reads as INT_MAX.
    while (pos < end && is_digit(text[pos])) {
        value = value * 10 + (text[pos] - '0');
        if (value > INT_MAX)
            value = INT_MAX;
        pos++;
    }
    return static_cast<int>(value);
}

// As atoi over text[pos, end): white space, an optional sign, digits.
int read_signed(std::string_view text, size_t pos, size_t end)
{
    end = std::min(end, text.size());
    // Skips the same white space as atoi, then takes one sign: " -12" gives -12. A sign not
    // directly followed by digits gives 0.
    while (pos < end && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r')))
        pos++;
    bool negative = false;
    if (pos < end && (text[pos] == '-' || text[pos] == '+'))
        negative = text[pos++] == '-';
    int value = read_digits(text, pos, end);
    return negative ? -value : value;
}

size_t skip_line(std::string_view text, size_t pos)
{
    // First to the end of the current line, then over the whole run of separators, so the result
    // is the next line's start (or the text's end).
    while (pos < text.size() && !level_separator(text[pos]))
        pos++;
    while (pos < text.size() && level_separator(text[pos]))
        pos++;
    return pos;
}

}  // namespace

bool level_text_has_id(std::string_view text)
{
    return text.substr(0, LEVEL_ID_LENGTH) == std::string_view(level_file_id, LEVEL_ID_LENGTH);
}

int level_find_key(std::string_view text, const char* key)
{
    std::string_view k(key);
    size_t pos = 0;
    while (pos < text.size()) {
        std::string_view line = text.substr(pos);
        // The end marker is tested before the key, so a key placed after it is never found.
        if (line.substr(0, end_marker.size()) == end_marker)
            return -1;
        // A prefix match: the key only has to begin the line.
        if (line.substr(0, k.size()) == k)
            return static_cast<int>(pos);
        pos = skip_line(text, pos);
    }
    return -1;
}

int level_find_int(std::string_view text, const char* key)
{
    int start = level_find_key(text, key);
    if (start < 0)
        return -1;
    size_t pos = text.find('=', start);
    if (pos == std::string_view::npos)
        return -1;
    // Every non-digit is skipped, the sign included: "GRIDXSIZE=-10" reads as 10.
    while (pos < text.size() && !is_digit(text[pos]))
        pos++;
    if (pos >= text.size())
        return -1;
    return read_digits(text, pos, text.size());
}

int level_find_text(std::string_view text, const char* key)
{
    int start = level_find_key(text, key);
    if (start < 0)
        return -1;
    size_t pos = start;
    // The "=" counts only on the key's own line; on reaching a separator the search moves on to
    // the next line start instead.
    while (pos < text.size() && !level_separator(text[pos])) {
        if (text[pos] == '=')
            return static_cast<int>(pos + 1);
        pos++;
    }
    while (pos < text.size() && level_separator(text[pos]))
        pos++;
    return static_cast<int>(pos);
}

void level_copy_text(std::string_view text, int pos, char* out, int max_chars)
{
    int n = 0;
    // Spaces are not separators, so they are copied as part of the value.
    for (size_t p = pos; p < text.size() && n < max_chars && !level_separator(text[p]); p++)
        out[n++] = text[p];
    out[n] = '\0';
}

// Point fields are held to ranges in which the drawing, the countdowns and
// the sums over all points cannot overflow: a point far off the board stays
// off the board, and a count or time in the millions is as good as endless.
static int point_field(int value, int limit)
{
    return value < -limit ? -limit : value > limit ? limit : value;
}

void level_read_point(std::string_view text, int pos, point_record* point)
{
    size_t line_end = pos;
    while (line_end < text.size() && !level_separator(text[line_end]))
        line_end++;
    size_t field = pos;
    // Fields run from comma to comma; the letter is the field's first byte and the value follows
    // it. "X3,Y-2,F10,;" sets col 3, row -2 and first_time 10, then returns at ";". A field with
    // an unknown letter, an empty one included, is passed over.
    while (field < line_end) {
        size_t comma = text.find(',', field);
        size_t end = comma < line_end ? comma : line_end;
        int value = read_signed(text, field + 1, end);
        switch (text[field]) {
        case ';': return;
        case 'X': point->col = point_field(value, POINT_PLACE_LIMIT); break;
        case 'Y': point->row = point_field(value, POINT_PLACE_LIMIT); break;
        case 'F': point->first_time = point_field(value, POINT_VALUE_LIMIT); break;
        case 'D': point->next_time = point_field(value, POINT_VALUE_LIMIT); break;
        case 'B': point->initial_count = point_field(value, POINT_VALUE_LIMIT); break;
        // The side mask is stored as read, with no bound applied.
        case 'A': point->side_mask = value; break;
        default: break;
        }
        field = end + 1;
    }
}

void level_read_row(std::string_view text, int pos, board_cell row[BOARD_COLS])
{
    int col = 0;
    size_t p = pos;
    // Each cell is a run such as "B001,P002,O000,F000000,Z"; only Z moves to the next column, so
    // its four values may come in any order.
    while (p < text.size() && text[p] != ';') {
        char letter = text[p];
        int value = read_signed(text, p + 1, text.size());
        if (col < BOARD_COLS) {
            switch (letter) {
            case 'B': case 'b': row[col].back = value; break;
            case 'P': case 'p': row[col].path = value; break;
            case 'O': case 'o': row[col].over = value; break;
            case 'F': case 'f': row[col].flags = value; break;
            default: break;
            }
        }
        if (letter == 'Z' || letter == 'z')
            col++;
        p++;
        while (p < text.size() && is_digit(text[p]))
            p++;
        // Bytes up to ":" are passed over: commas, a minus sign, digits and separators (CR LF and
        // bytes from 0x80). The loop stops at the next letter or at ";", which is one above ":".
        while (p < text.size() && static_cast<signed char>(text[p]) <= ':')
            p++;
    }
}

void level_point_key(int index, char key[16])
{
    // Only 0..7 exist; the mask keeps the key short whatever is passed.
    std::snprintf(key, 16, index < FIRST_END_POINT ? "START%d" : "END%d", index & 7);
}

int level_read_board(std::string_view text, point_record points[POINT_COUNT],
                     board_cell cells[BOARD_ROWS][BOARD_COLS])
{
    // Points are read first; a point key that is absent leaves that point as it was.
    for (int k = 0; k < POINT_COUNT; k++) {
        char key[16];
        level_point_key(k, key);
        int pos = level_find_text(text, key);
        if (pos >= 0)
            level_read_point(text, pos, &points[k]);
    }
    for (int r = 0; r < BOARD_ROWS; r++) {
        char key[16];
        // Rows are looked up by number, "ROW000" upward, so the row lines may come in any order in
        // the text.
        std::snprintf(key, sizeof key, "ROW%03d", r);
        int pos = level_find_text(text, key);
        if (pos < 0)
            return -1;
        level_read_row(text, pos, cells[r]);
    }
    return 0;
}
