// The editor's file commands: F3 changes the tileset, F4 loads a level,
// F5 saves it. Each chooses its file with the library's file selector,
// starting in the data folder, and reports failures in an alert.
#pragma once

#include <cstddef>

// F4 asks before unsaved changes are lost; F5 asks before it replaces a
// file other than the level's own, and tells whether the level was saved.
void change_tileset();
void load_level_command();
bool save_level_command();

// The file selector speaks the host's paths; the level file and tileset
// names keep the game's DOS form. In place, both ways.
void path_to_dos_form(char* path);

// The name a chosen file (DOS form) is recorded by in a level, "KDATA\NAME",
// when it lies directly in the game's data folder, however the path to it
// is spelled; false when it lies anywhere else.
bool data_folder_name_for(const char* dos_path, char* out, size_t out_size);
