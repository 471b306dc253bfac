/*
 * Converts game-style backslash paths to host paths and checks that names taken from data stay
 * directly inside the data folder.
 */
#include "shell/paths.h"

#include <allegro.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

host_path to_host_path(const char* dos_path)
{
    host_path p{};
    if (dos_path) {
        // At most the 1024-byte buffer is filled, always terminated; a longer path is cut short.
        ustrzcpy(p.text, sizeof p.text, dos_path);
        fix_filename_slashes(p.text);
    }
    return p;
}

host_path data_folder_path()
{
    return to_host_path("KDATA");
}

bool is_plain_data_file(const char* dos_path)
{
    // Levels written by hand may use either separator behind the folder.
    if (!dos_path || std::strncmp(dos_path, "KDATA", 5) != 0 || (dos_path[5] != '\\' && dos_path[5] != '/'))
        return false;
    const char* name = dos_path + 6;
    // Rejects an empty name, any further separator (a subfolder) and any "..": "KDATA\..\X" fails
    // here.
    if (!name[0] || std::strpbrk(name, "\\/") || std::strstr(name, ".."))
        return false;
    struct stat st;
    return stat(to_host_path(dos_path).text, &st) == 0 && S_ISREG(st.st_mode);
}

bool is_in_data_folder(const char* host_file_path)
{
    std::string path = host_file_path ? host_file_path : "";
    size_t slash = path.rfind('/');
    // A path without a slash names a file in the current folder; otherwise the folder keeps its
    // trailing slash, so "a/b/c.txt" gives "a/b/".
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    char chosen[PATH_MAX], data[PATH_MAX];
    if (!realpath(folder.c_str(), chosen) || !realpath(data_folder_path().text, data))
        return false;
    return std::strcmp(chosen, data) == 0;
}
