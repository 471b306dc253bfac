#include "editor/editor_changes.h"

#include <allegro.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/editor_files.h"
#include "level/level_file.h"
#include "shell/pages.h"
#include "shell/paths.h"
#include "shell/waiting.h"

namespace {

// Everything the level file carries. Texts are copied into zeroed buffers,
// so that bytes behind a text's end never count as a change.
struct level_snapshot {
    board_cell board[BOARD_ROWS][BOARD_COLS];
    point_record points[POINT_COUNT];
    char name[LEVEL_TEXT_MAX + 1];
    char author[LEVEL_TEXT_MAX + 1];
    char tileset[LEVEL_TEXT_MAX + 1];
    char speed[EDITOR_SPEED_TEXT_MAX + 1];
};

level_snapshot saved_level;
bool tracking = false;
char level_file[PATH_MAX];  // resolved path of the level's own file, or ""

void take_snapshot(level_snapshot* s)
{
    std::memset(s, 0, sizeof *s);
    std::memcpy(s->board, editor_board, sizeof s->board);
    std::memcpy(s->points, editor_points, sizeof s->points);
    std::snprintf(s->name, sizeof s->name, "%s", editor_level_name);
    std::snprintf(s->author, sizeof s->author, "%s", editor_level_author);
    std::snprintf(s->tileset, sizeof s->tileset, "%s", editor_tileset_name);
    std::snprintf(s->speed, sizeof s->speed, "%s", editor_speed_text);
}

// The file's canonical name, so that two spellings of one file compare
// equal; false when it does not exist.
bool resolve(const char* path, char* out)
{
    return path && realpath(to_host_path(path).text, out) != nullptr;
}

}  // namespace

void mark_editor_level_saved(const char* path)
{
    take_snapshot(&saved_level);
    tracking = true;
    if (!resolve(path, level_file))
        level_file[0] = '\0';
}

void forget_editor_changes()
{
    tracking = false;
    level_file[0] = '\0';
}

bool editor_level_changed()
{
    if (!tracking)
        return false;
    static level_snapshot now;
    take_snapshot(&now);
    return std::memcmp(&now, &saved_level, sizeof now) != 0;
}

bool is_editor_level_file(const char* path)
{
    char resolved[PATH_MAX];
    return level_file[0] != '\0' && resolve(path, resolved) && std::strcmp(resolved, level_file) == 0;
}

bool editor_may_discard_changes()
{
    if (!editor_level_changed())
        return true;
    present_page(1);
    // The editor's loop reads the key state, not the buffer: keys pressed
    // while editing must not answer the question.
    clear_keybuf();
    show_mouse(screen);
    int answer = alert3("This level has unsaved changes.", "Save them before going on?", nullptr, "&Save",
                        "&Discard", "&Cancel", 's', 'd', 'c');
    show_mouse(nullptr);
    wait_key_released(KEY_ESC);
    if (answer == 1)
        return save_level_command();
    return answer == 2;
}
