#include "shell/paths.h"

#include <allegro.h>

host_path to_host_path(const char* dos_path)
{
    host_path p{};
    if (dos_path) {
        ustrzcpy(p.text, sizeof p.text, dos_path);
        fix_filename_slashes(p.text);
    }
    return p;
}
