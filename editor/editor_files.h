// The editor's file commands: F3 changes the tileset, F4 loads a level,
// F5 saves it. Each chooses its file with the library's file selector,
// starting in the data folder, and reports failures in an alert.
#pragma once

// F4 asks before unsaved changes are lost; F5 asks before it replaces a
// file other than the level's own, and tells whether the level was saved.
void change_tileset();
void load_level_command();
bool save_level_command();

// The file selector speaks the host's paths; the level file and tileset
// names keep the game's DOS form. In place, both ways.
void path_to_dos_form(char* path);

// The part of a chosen path the level or tileset is recorded by: from the
// data folder's name on (relative to the working folder, as the game
// expects), or the whole path when it has none of the forms.
int recorded_path_offset(const char* dos_path, bool any_case);
