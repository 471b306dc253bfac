// Which folder the game runs in. Every data path of the game is relative
// ("KDATA\COMMON.DAT"), so choosing the folder means making it current.
//
// A folder that already holds KDATA/COMMON.DAT (a build tree, an unpacked
// copy) is used as it is. An installed game has its generated data in a
// read-only shared folder instead, and each player works in a folder of
// their own, $XDG_DATA_HOME/kegton (~/.local/share/kegton by default): its
// KDATA receives the installed files on every start, so a newer install
// reaches the player, while preferences, high scores, levels and
// screenshots, which the installed folder never holds, stay untouched.
#pragma once

#include <string>

// Picks the folder, brings the player's KDATA up to date when that is the
// one, and makes it the current folder. Called once, first thing at start.
// When no data can be found anywhere the program stays where it was started,
// so that the missing data is reported for that folder.
void enter_data_folder();
// The same with the installed data folder given ("" for none), which
// enter_data_folder looks up beside the program.
void enter_data_folder_from(const std::string& installed_dir);

// Absolute path of the folder in use (after enter_data_folder), for the
// command line's help and for messages about missing data.
const char* data_folder_in_use();

// The player's own folder for the given environment values (either may be
// null): $XDG_DATA_HOME/kegton when that is an absolute path, else
// $HOME/.local/share/kegton; empty when neither can be used.
std::string player_data_folder(const char* xdg_data_home, const char* home);

// Copies every regular file of installed_dir whose content differs into
// kdata_dir, each replaced in one step (a new file renamed over the old),
// so an interrupted start never leaves half a datafile. Files only in
// kdata_dir are left alone. Returns the number of files copied, or -1 when
// a file could not be read or written (the others are still copied).
int update_generated_data(const std::string& installed_dir, const std::string& kdata_dir);
