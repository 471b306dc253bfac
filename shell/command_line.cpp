/*
 * Turns argv into a command_line value and prints the help text. Parsing takes one pass. The old
 * flip switch counts only as the first argument, and every argument is matched against the long
 * options.
 */
#include "shell/command_line.h"

#include <cstdlib>
#include <cstring>

#include "build_config.h"

static bool is(const char* arg, const char* option)
{
    return std::strcmp(arg, option) == 0;
}

// A whole factor from 1 to 8 (8x is already a 5120x3840 picture).
static int scale_value(const char* text)
{
    if (!text || !*text)
        return -1;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // The whole text must be the number: "3x", "0" and "9" all give -1, while "3" gives 3.
    if (*end != 0 || v < 1 || v > 8)
        return -1;
    return static_cast<int>(v);
}

command_line parse_command_line(int argc, char** argv)
{
    command_line c;
    // Only argv[1] is checked for the flip switches. They start with a single dash, so the loop
    // below passes over them without recording an error.
    if (argc >= 2 && is(argv[1], "-fliptype3"))
        c.flip_type = 3;
    else if (argc >= 2 && is(argv[1], "-fliptype4"))
        c.flip_type = 4;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (is(a, "--help") || is(a, "-h"))
            c.help = true;
        else if (is(a, "--version"))
            c.version = true;
        else if (is(a, "--window"))
            c.fullscreen = 0;
        else if (is(a, "--fullscreen"))
            c.fullscreen = 1;
        else if (is(a, "--scale") || std::strncmp(a, "--scale=", 8) == 0) {
            // a[7] is '=' only in the "--scale=N" form. For plain "--scale" it is the ending zero,
            // so the factor is the next argument, which i then skips. "--scale --window" therefore
            // reads "--window" as the factor and fails.
            const char* v = a[7] == '=' ? a + 8 : (i + 1 < argc ? argv[++i] : nullptr);
            c.scale = scale_value(v);
            // Only the first bad argument is kept, though a later --scale still replaces the
            // factor.
            if (c.scale < 0 && !c.error)
                c.error = a;
        } else if (a[0] == '-' && a[1] == '-' && !c.error) {
            c.error = a;
        }
        // Anything else is ignored, as the old switches always were.
    }
    return c;
}

void print_usage(FILE* out, const char* data_folder)
{
    std::fprintf(out,
                 "Usage: kegton [-fliptype3|-fliptype4] [OPTION]...\n"
                 "Swap the paths of a hex board and roll every barrel home.\n"
                 "\n"
                 "  --window       play in a window (the default)\n"
                 "  --fullscreen   play fullscreen, the picture centred on black\n"
                 "  --scale N      show the 640x480 picture N times as large in a window\n"
                 "                 (1 to 8; by default the largest that fits the desktop)\n"
                 "  --help         show this text and leave\n"
                 "  --version      show the version and leave\n"
                 "  -fliptype3     draw into memory pages and copy them to the screen\n"
                 "  -fliptype4     flip hardware pages (the default way)\n"
                 "\n"
                 "F11 or Alt+Enter switches between window and fullscreen on every screen.\n"
                 "The window, fullscreen and scale chosen here are kept for the next start.\n"
                 "The game reads and writes its data in the folder KDATA where it is started,\n"
                 "or, when there is none, in the player's own folder ($XDG_DATA_HOME/kegton).\n");
    // The folder line is printed only when the caller passes a folder.
    if (data_folder)
        std::fprintf(out, "Data folder in use: %s/KDATA\n", data_folder);
}
