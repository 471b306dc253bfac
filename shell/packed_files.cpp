#include "shell/packed_files.h"

#include <allegro.h>

#include "build_config.h"
#include "shell/paths.h"

PACKFILE* open_maybe_encrypted(const char* dos_path)
{
    host_path host = to_host_path(dos_path);
    packfile_password(nullptr);
    PACKFILE* f = pack_fopen(host.text, F_READ);
    if (f)
        return f;
    packfile_password(KEGTON_DATAFILE_PASSWORD);
    return pack_fopen(host.text, F_READ);
}
