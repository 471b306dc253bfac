/*
 * Opens a plain file or datafile object only after the datafile check accepts it, leaving the
 * check's password set for the read.
 */
#include "shell/packed_files.h"

#include <allegro.h>

#include "shell/datafile_check.h"
#include "shell/paths.h"

PACKFILE* open_maybe_encrypted(const char* dos_path)
{
    const char* password = nullptr;
    if (check_maybe_encrypted_path(dos_path, &password) != DATAFILE_SOUND)
        return nullptr;
    packfile_password(password);
    return pack_fopen(to_host_path(dos_path).text, F_READ);
}
