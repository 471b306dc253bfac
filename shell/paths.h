// Data paths are written as the game always wrote them, "KDATA\COMMON.DAT",
// with backslashes. The host wants forward slashes; this is the one place
// that converts them. Names keep their case, so files on disk are upper case.
#pragma once

struct host_path {
    char text[1024];
};

// Copy of dos_path with the host's separators; works on "FILE.DAT#OBJECT" too.
host_path to_host_path(const char* dos_path);

// True when dos_path is "KDATA\NAME" (or "KDATA/NAME"): one plain file (not a folder, device
// or FIFO) directly inside the data folder. Names that come from data files
// (catalogue entries, a level's tileset) must pass this before they are
// opened, so that no file can send the game outside its folder or block it
// on a pipe.
bool is_plain_data_file(const char* dos_path);

// True when the host path names something directly inside the data folder
// (compared by the folders' real paths, so any spelling of the folder and
// any characters in the path above it will do). The file itself need not
// exist yet.
bool is_in_data_folder(const char* host_file_path);

// The host path of the data folder itself.
host_path data_folder_path();
