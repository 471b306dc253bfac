#include "editor/editor_files.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "editor/editor_changes.h"
#include "editor/editor_tileset.h"
#include "level/level_file.h"
#include "shell/pages.h"
#include "shell/paths.h"

namespace {

// The file selector's field holds size / 4 characters less its terminator
// (room for any UTF-8 character): 1024 bytes take a path of 255 characters.
enum { PATH_BUFFER_SIZE = 1024 };

void show_alert(const char* s1, const char* s2 = nullptr, const char* s3 = nullptr)
{
    show_mouse(screen);
    alert(s1, s2, s3, "&OK", nullptr, 'o', 0);
    show_mouse(nullptr);
}

// Opens the file selector in the data folder; false when cancelled. The
// chosen path comes back in DOS form.
bool choose_file(const char* title, char* buffer, const char* extension)
{
    std::memset(buffer, 0, PATH_BUFFER_SIZE);
    std::strcpy(buffer, "KDATA/");
    show_mouse(screen);
    int chosen = file_select_ex(title, buffer, extension, PATH_BUFFER_SIZE, 0, 0);
    show_mouse(nullptr);
    if (!chosen)
        return false;
    buffer[PATH_BUFFER_SIZE - 1] = '\0';
    path_to_dos_form(buffer);
    return true;
}

// The file's own name, behind the last separator of either kind.
const char* file_name_of(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; p++)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    return name;
}

// Saving over a file other than the level's own asks first.
bool may_write(const char* path)
{
    if (is_editor_level_file(path) || !exists(to_host_path(path).text))
        return true;
    clear_keybuf();
    show_mouse(screen);
    int answer = alert(file_name_of(path), "already exists. Replace it?", nullptr, "&Replace", "&Cancel", 'r', 'c');
    show_mouse(nullptr);
    return answer == 1;
}

void make_gui_colours()
{
    gui_bg_color = makecol(255, 255, 255);
    gui_mg_color = makecol(127, 127, 127);
    gui_fg_color = makecol(0, 0, 0);
}

}  // namespace

void path_to_dos_form(char* path)
{
    for (; *path; path++)
        if (*path == '/')
            *path = '\\';
}

bool data_folder_name_for(const char* dos_path, char* out, size_t out_size)
{
    const char* slash = std::strrchr(dos_path, '\\');
    const char* name = slash ? slash + 1 : dos_path;
    if (!name[0] || !is_in_data_folder(to_host_path(dos_path).text))
        return false;
    return std::snprintf(out, out_size, "KDATA\\%s", name) < static_cast<int>(out_size);
}

void change_tileset()
{
    present_page(1);
    show_mouse(screen);
    int answer = alert("Only paths will be kept when you change the tileset", "Load new graphics set?", nullptr,
                       "&OK", "&Cancel", 'o', 'c');
    show_mouse(nullptr);
    if (answer != 1)
        return;
    char buffer[PATH_BUFFER_SIZE];
    // Backgrounds and overlays go only once there is a tileset to replace
    // them: a cancelled choice leaves the level as it was.
    if (!choose_file("LOAD a datafile tileset", buffer, "DAT"))
        return;
    editor_clear_for_tileset();
    // Levels name their tileset relative to the game's data folder, and the
    // game opens nothing else: a tileset from elsewhere could never be
    // played, so the editor takes the first tileset instead.
    char recorded[LEVEL_TEXT_MAX + 1];
    const char* fallback = "KDATA\\LEVSET01.DAT";
    if (!data_folder_name_for(buffer, recorded, sizeof recorded)) {
        show_alert("Not in the KDATA folder:", "levels can only use tilesets there");
        std::strcpy(recorded, fallback);
        editor_load_tileset(recorded, -1);
    } else if (editor_load_tileset(recorded, -1) != 0) {
        show_alert("This is not a level graphics set");
        std::strcpy(recorded, fallback);
        editor_load_tileset(recorded, -1);
    }
    make_gui_colours();
    std::strcpy(editor_tileset_name, recorded);
}

void load_level_command()
{
    if (!editor_may_discard_changes())
        return;
    present_page(1);
    char buffer[PATH_BUFFER_SIZE];
    if (!choose_file("LOAD a level", buffer, "KGT"))
        return;
    if (load_level_file(buffer) != 0)
        show_alert("Error, couldn't load level");
    else
        mark_editor_level_saved(buffer);
}

bool save_level_command()
{
    present_page(1);
    char buffer[PATH_BUFFER_SIZE];
    if (!choose_file("SAVE this level", buffer, "KGT"))
        return false;
    // Saved exactly where the player chose; the game's lists only ever
    // read levels from the data folder, hence the warning.
    if (!is_in_data_folder(to_host_path(buffer).text))
        show_alert("Not saved in KDATA folder", "you may have problems...");
    if (!may_write(buffer))
        return false;
    if (save_level_file(buffer) != 0) {
        show_alert("Error, couldn't save level");
        return false;
    }
    mark_editor_level_saved(buffer);
    return true;
}
