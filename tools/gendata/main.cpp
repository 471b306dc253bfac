// gendata KIND DIR [DATA]: writes the sources of one generated datafile into DIR,
// with DIR/manifest.txt listing its objects in index order.
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/gendata/gendata.h"

// Pairs a KIND name with the function that writes that kind's sources into DIR; make returns 0 on
// success.
struct generator {
    const char* kind;
    int (*make)(const std::string& dir);
};

// Searched in order by main, matching the first argument exactly.
static const generator generators[] = {
    {"common", make_common},
    {"deflevs", make_default_list},
    {"kegton2", make_second_list},
    {"learn", make_teaching_list},
    {"levset", make_levset},
    {"music", make_music},
    {"icon", make_icon},
};

int main(int argc, char** argv)
{
    // Exit code 2 marks a usage error or unknown kind, and 1 a failed Allegro start or generator.
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: gendata KIND DIR [DATA]\n");
        return 2;
    }
    // The optional DATA argument is stored before any generator runs.
    if (argc == 4)
        data_source_root = argv[3];
    // Allegro starts with no system driver, as only bitmaps and files are made.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    // Bitmaps created after this are 8-bit, palette-indexed.
    set_color_depth(8);
    for (const generator& g : generators)
        if (std::strcmp(g.kind, argv[1]) == 0) {
            int r = g.make(argv[2]);
            if (r != 0)
                std::fprintf(stderr, "gendata: making %s failed\n", argv[1]);
            return r == 0 ? 0 : 1;
        }
    std::fprintf(stderr, "gendata: unknown kind %s\n", argv[1]);
    return 2;
}
END_OF_MAIN()
