// Level texts for the reader tests: a complete level in the writer's layout,
// which each case then edits.
#pragma once

#include <cstdio>
#include <string>

// Row r holds cells with back r % 16, path = column, over 0, flags 0.
inline std::string fixture_row(int r, int cells = 10, const char* eol = "\r\n")
{
    char line[64];
    std::snprintf(line, sizeof line, "ROW%03d%s", r, eol);
    std::string text = line;
    for (int c = 0; c < cells; c++) {
        std::snprintf(line, sizeof line, "B%03d,P%03d,O000,F000000,Z%s", r % 16, c, eol);
        text += line;
    }
    return text + ";" + eol;
}

// A complete level: identification, board size, the extra lines, the 18
// rows, the end marker, then the tail.
inline std::string fixture_level(const std::string& extra = "", const std::string& tail = "",
                                 const char* eol = "\r\n")
{
    std::string text = std::string("KEGTON V1.X LEVEL FILE") + eol + "GRIDXSIZE=10" + eol + "GRIDYSIZE=18" + eol;
    text += extra;
    for (int r = 0; r < 18; r++)
        text += fixture_row(r, 10, eol);
    return text + "ENDOOFFILE" + eol + tail;
}

// Replaces the first occurrence of from by to.
inline std::string edited(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

inline bool write_text_file(const char* path, const std::string& text)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}
