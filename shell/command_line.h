// The program's command line. The first argument may still be one of the
// old page-flip switches ("-fliptype3", "-fliptype4"); the display options
// and --help and --version may stand anywhere.
#pragma once

#include <cstdio>

struct command_line {
    int flip_type = 0;     // from the first argument only
    int fullscreen = -1;   // -1 as the preferences say, 0 window, 1 fullscreen
    int scale = -1;        // -1 as the preferences say, else 1..8
    bool help = false;
    bool version = false;
    const char* error = nullptr; // the argument that could not be used
};

command_line parse_command_line(int argc, char** argv);

// The text --help prints; data_folder, when known, is the folder whose KDATA
// the game uses.
void print_usage(FILE* out, const char* data_folder);
