#include "game/level_hint.h"

#include <allegro.h>
#include <cstring>
#include <string_view>

#include "shell/paths.h"

enum { HINT_READ_MAX = 1024 };

char level_hint[HINT_LINES][HINT_LINE_MAX + 1];
int level_hint_lines = 0;

bool hint_path_for_level(const char* level_path, char* out, int out_size)
{
    std::string_view path(level_path);
    size_t hash = path.rfind('#');
    if (hash == std::string_view::npos || path.compare(hash + 1, 5, "LEVEL") != 0)
        return false;
    std::string_view number = path.substr(hash + 6);
    int needed = static_cast<int>(hash + 1 + 4 + number.size()) + 1;
    if (number.empty() || needed > out_size)
        return false;
    std::memcpy(out, level_path, hash + 1);
    std::memcpy(out + hash + 1, "HINT", 4);
    std::memcpy(out + hash + 5, number.data(), number.size());
    out[needed - 1] = '\0';
    return true;
}

// Splits the text into the hint's lines.
static void take_hint_lines(const char* text, int length)
{
    int at = 0;
    while (at < length && level_hint_lines < HINT_LINES) {
        int start = at;
        while (at < length && text[at] >= 32 && text[at] <= 126)
            at++;
        int n = at - start < HINT_LINE_MAX ? at - start : HINT_LINE_MAX;
        if (n > 0) {
            std::memcpy(level_hint[level_hint_lines], text + start, n);
            level_hint[level_hint_lines][n] = '\0';
            level_hint_lines++;
        }
        at++;
    }
}

void load_level_hint(const char* level_path)
{
    level_hint_lines = 0;
    char path[1024];
    if (!hint_path_for_level(level_path, path, sizeof path))
        return;
    // The hint lies in the datafile the level was just read from, so the
    // password the level reader left set opens it; trying the other one
    // would leave the wrong password behind for whatever reads next.
    PACKFILE* f = pack_fopen(to_host_path(path).text, F_READ);
    if (!f)
        return;
    char text[HINT_READ_MAX];
    long got = pack_fread(text, sizeof text, f);
    pack_fclose(f);
    if (got > 0)
        take_hint_lines(text, static_cast<int>(got));
}
