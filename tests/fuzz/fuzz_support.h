// What every fuzz target shares: Allegro without a display, as the unit
// tests and the tools run it, and a scratch working folder with a KDATA
// subfolder into which a target writes its input under the name the
// program reads it by.
#pragma once

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

inline void fuzz_start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        std::abort();
    set_color_depth(8);
    char pattern[] = "/tmp/kegton-fuzz.XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0 || mkdir("KDATA", 0755) != 0)
        std::abort();
}

// Writes the input as KDATA/name; returns its path relative to the scratch folder.
inline std::string fuzz_write(const char* name, const uint8_t* data, size_t size)
{
    std::string path = std::string("KDATA/") + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    return path;
}
