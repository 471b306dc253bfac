// The game's level reader: a level file on disk, or a LEVELnn object inside
// a (possibly encrypted) level-list datafile.
#include <allegro.h>
#include <cstdlib>
#include <string_view>

#include "game/board.h"
#include "level/level_text.h"
#include "level/tileset.h"
#include "shell/packed_files.h"
#include "shell/paths.h"

namespace {

void read_level_texts(std::string_view text)
{
    int pos = level_find_text(text, "LEVELAUTHOR");
    if (pos >= 0)
        level_copy_text(text, pos, level_author, LEVEL_TEXT_MAX);
    pos = level_find_text(text, "LEVELNAME");
    if (pos >= 0)
        level_copy_text(text, pos, level_name, LEVEL_TEXT_MAX);
    pos = level_find_text(text, "LEVELTILESET");
    if (pos >= 0) {
        level_copy_text(text, pos, level_tileset, LEVEL_TEXT_MAX);
        // Only a plain file in the data folder; any other name (a path
        // elsewhere, a device, a FIFO that would block) counts as missing.
        load_tileset(is_plain_data_file(level_tileset) ? level_tileset : nullptr, -1);
    } else {
        load_tileset(nullptr, 1);
    }
}

// An integer key replaces a default only when it is there with digits.
void read_optional_int(std::string_view text, const char* key, int* value)
{
    int v = level_find_int(text, key);
    if (v >= 0)
        *value = v;
}

// The working values of every point start from the values read.
void start_points()
{
    for (point_record& p : points) {
        p.timer = p.first_time;
        p.count = p.initial_count;
        p.side_mask &= SIDE_BITS;
        p.launch_side = lowest_side(p.side_mask);
    }
}

int read_level(std::string_view text)
{
    if (!level_text_has_id(text))
        return -1;
    if (level_find_int(text, "GRIDXSIZE") != BOARD_COLS || level_find_int(text, "GRIDYSIZE") != BOARD_ROWS)
        return -1;
    reset_level();
    read_level_texts(text);
    read_optional_int(text, "PANELX", &panel_x);
    read_optional_int(text, "PANELY", &panel_y);
    read_optional_int(text, "BARRELSPEED", &barrel_speed);
    int result = level_read_board(text, points, board);
    start_points();
    return result;
}

}  // namespace

int load_game_level(const char* path)
{
    PACKFILE* f = open_maybe_encrypted(path);
    if (!f)
        return -1;
    char* buffer = static_cast<char*>(std::malloc(LEVEL_FILE_MAX));
    if (!buffer) {
        pack_fclose(f);
        return -1;
    }
    long length = pack_fread(buffer, LEVEL_FILE_MAX, f);
    pack_fclose(f);
    int result = read_level(std::string_view(buffer, length > 0 ? length : 0));
    std::free(buffer);
    return result;
}
