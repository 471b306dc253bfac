#include "editor/editor_files.h"

#include <allegro.h>
#include <cstring>

#include "editor/editor_changes.h"
#include "editor/editor_tileset.h"
#include "level/level_file.h"
#include "shell/pages.h"
#include "shell/paths.h"

namespace {

enum { PATH_BUFFER_SIZE = 256 };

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

int recorded_path_offset(const char* dos_path, bool any_case)
{
    static const char* const forms[] = {"KDATA\\", "kdata\\", "Kdata\\"};
    return find_data_folder(dos_path, forms, any_case ? 3 : 1);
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
    if (editor_load_tileset(buffer, -1) != 0) {
        show_alert("This is not a level graphics set");
        std::strcpy(buffer, "KDATA\\LEVSET01.DAT");
        editor_load_tileset(buffer, -1);
    }
    int offset = recorded_path_offset(buffer, false);
    if (offset < 0) {
        show_alert("Not saved in KDATA folder", "you may have problems...", "see readme");
        offset = 0;
    }
    make_gui_colours();
    std::strncpy(editor_tileset_name, buffer + offset, LEVEL_TEXT_MAX);
    editor_tileset_name[LEVEL_TEXT_MAX] = '\0';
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
    int offset = recorded_path_offset(buffer, true);
    if (offset < 0) {
        show_alert("Not saved in KDATA folder", "you may have problems...");
        offset = 0;
    }
    const char* path = buffer + offset;
    if (!may_write(path))
        return false;
    if (save_level_file(path) != 0) {
        show_alert("Error, couldn't save level");
        return false;
    }
    mark_editor_level_saved(path);
    return true;
}
