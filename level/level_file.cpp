/*
 * Keeps the level editor's level in globals and moves it to and from a plain level file. Saving
 * writes the identification, the board size, the texts, the used point lines and every row's cells
 * as CR LF lines into a file that replaces the old one only when complete. Loading reads the whole
 * file into one buffer and hands it to the level_text readers, which look each key up by name.
 * editor_reset_level is the empty state a load starts from, and a load may call the installed
 * tileset loader before the board is read.
 */
#include "level/level_file.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "level/level_text.h"
#include "shell/atomic_save.h"
#include "shell/paths.h"

board_cell editor_board[BOARD_ROWS][BOARD_COLS];
point_record editor_points[POINT_COUNT];
char editor_level_name[LEVEL_TEXT_MAX + 1];
char editor_level_author[LEVEL_TEXT_MAX + 1];
char editor_tileset_name[LEVEL_TEXT_MAX + 1];
char editor_speed_text[EDITOR_SPEED_TEXT_MAX + 1] = "3";

int (*editor_level_tileset_loader)(const char* path, int number) = nullptr;

void editor_reset_level()
{
    std::memset(editor_board, 0, sizeof editor_board);
    for (point_record& p : editor_points)
        p = unused_point();
    editor_level_name[0] = '\0';
    editor_level_author[0] = '\0';
    editor_tileset_name[0] = '\0';
    std::strcpy(editor_speed_text, "3");
}

// --- writing ----------------------------------------------------------------

namespace {

// One line with CR LF, written as one block; false on a short write.
bool put_line(FILE* f, const char* format, ...) __attribute__((format(printf, 2, 3)));

bool put_line(FILE* f, const char* format, ...)
{
    char line[LEVEL_TEXT_MAX + 64];
    va_list args;
    va_start(args, format);
    // vsnprintf gets two bytes less than the buffer, so CR LF always fits after the text. n is the
    // length the whole text would need, so a longer line is cut to the sizeof line - 3 characters
    // actually written.
    int n = std::vsnprintf(line, sizeof line - 2, format, args);
    va_end(args);
    if (n < 0)
        return false;
    n = std::min<int>(n, sizeof line - 3);
    line[n++] = '\r';
    line[n++] = '\n';
    // The line goes out without its terminating 0; comparing the count turns a short write into
    // false.
    return std::fwrite(line, 1, n, f) == static_cast<size_t>(n);
}

bool put_point(FILE* f, int k)
{
    const point_record& p = editor_points[k];
    // An unused point (col -1) gets no line, and the reader then leaves it as editor_reset_level
    // set it.
    if (p.col == -1)
        return true;
    char key[16];
    level_point_key(k, key);
    // For example "START0=X2,Y0,F100,D50,B3,A1,;": the closing ";" is where level_read_point
    // stops.
    return put_line(f, "%s=X%d,Y%d,F%d,D%d,B%d,A%d,;", key, p.col, p.row, p.first_time, p.next_time,
                    p.initial_count, p.side_mask);
}

bool put_row(FILE* f, int r)
{
    // A row is its ROWnnn key line, one line per cell ending in Z (the reader's step to the next
    // column), then a ";" line that ends the row.
    if (!put_line(f, "ROW%03d", r))
        return false;
    for (const board_cell& c : editor_board[r])
        if (!put_line(f, "B%03d,P%03d,O%03d,F%06d,Z", c.back, c.path, c.over, c.flags))
            return false;
    return put_line(f, ";");
}

bool put_level(FILE* f)
{
    // The identification must come first, since the reader compares the first 22 bytes; the other
    // keys are looked up by name.
    if (!put_line(f, "%s", level_file_id) || !put_line(f, "GRIDXSIZE=%d", BOARD_COLS) ||
        !put_line(f, "GRIDYSIZE=%d", BOARD_ROWS) || !put_line(f, "LEVELNAME=%s", editor_level_name) ||
        !put_line(f, "LEVELAUTHOR=%s", editor_level_author))
        return false;
    // An empty tileset name writes no key, which a load reads as keeping the tileset already
    // loaded.
    if (editor_tileset_name[0] && !put_line(f, "LEVELTILESET=%s", editor_tileset_name))
        return false;
    if (!put_line(f, "BARRELSPEED=%s", editor_speed_text))
        return false;
    for (int k = 0; k < POINT_COUNT; k++)
        if (!put_point(f, k))
            return false;
    for (int r = 0; r < BOARD_ROWS; r++)
        if (!put_row(f, r))
            return false;
    // Key lookups stop at this line, so nothing after it is ever read.
    return put_line(f, "ENDOOFFILE");
}

}  // namespace

int save_level_file(const char* path)
{
    // Written beside the old file and renamed over it, so that a failed
    // save leaves the level that was there before.
    return save_file_atomically(to_host_path(path).text, [](FILE* f, void*) { return put_level(f); },
                                nullptr)
               ? 0
               : -1;
}

// --- reading ----------------------------------------------------------------

namespace {

void copy_if_present(std::string_view text, const char* key, char* out, int max_chars)
{
    // An absent key leaves the field as editor_reset_level set it.
    int pos = level_find_text(text, key);
    if (pos >= 0)
        level_copy_text(text, pos, out, max_chars);
}

int read_editor_level(std::string_view text)
{
    // Both checks come before the reset, so a refused text leaves the editor's level as it was; an
    // absent size key reads as -1 and is refused too.
    if (!level_text_has_id(text))
        return -1;
    if (level_find_int(text, "GRIDXSIZE") != BOARD_COLS || level_find_int(text, "GRIDYSIZE") != BOARD_ROWS)
        return -1;
    editor_reset_level();
    copy_if_present(text, "LEVELAUTHOR", editor_level_author, LEVEL_TEXT_MAX);
    copy_if_present(text, "LEVELNAME", editor_level_name, LEVEL_TEXT_MAX);
    copy_if_present(text, "LEVELTILESET", editor_tileset_name, LEVEL_TEXT_MAX);
    // Without LEVELTILESET the editor keeps the tileset it has loaded, and
    // so it does for a name the game would not open (see is_plain_data_file).
    if (editor_tileset_name[0] && editor_level_tileset_loader && is_plain_data_file(editor_tileset_name))
        editor_level_tileset_loader(editor_tileset_name, -1);
    // Kept as text rather than a number, so it is written back exactly as read.
    copy_if_present(text, "BARRELSPEED", editor_speed_text, EDITOR_SPEED_TEXT_MAX);
    // After the reset, a missing row returns -1 with the rows before it already filled in.
    return level_read_board(text, editor_points, editor_board);
}

// The whole file, or null when it cannot be read or is too long.
char* read_whole_file(const char* path, long* length)
{
    FILE* f = std::fopen(to_host_path(path).text, "rb");
    if (!f)
        return nullptr;
    char* buffer = nullptr;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        *length = std::ftell(f);
        if (*length >= 0 && *length <= LEVEL_FILE_MAX && std::fseek(f, 0, SEEK_SET) == 0)
            buffer = static_cast<char*>(std::malloc(*length > 0 ? *length : 1));
        if (buffer && std::fread(buffer, 1, *length, f) != static_cast<size_t>(*length)) {
            std::free(buffer);
            buffer = nullptr;
        }
    }
    std::fclose(f);
    return buffer;
}

}  // namespace

int load_level_file(const char* path)
{
    long length = 0;
    char* buffer = read_whole_file(path, &length);
    if (!buffer)
        return -1;
    int result = read_editor_level(std::string_view(buffer, length));
    std::free(buffer);
    return result;
}
