#include "shell/preferences.h"

#include <allegro.h>
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "level/level_lists.h"
#include "shell/atomic_save.h"
#include "shell/display.h"
#include "shell/pages.h"
#include "shell/paths.h"
#include "shell/text_file.h"

int modvol = 192;
int sndvol = 255;
int mousespeed = 2;
int backbrightness = 3;
int pathbrightness = 3;
int barrelsbrightness = 3;
int pointerbrightness = 3;
int panelbrightness = 3;
int textbrightness = 3;

static const char prefs_path[] = "KDATA\\KPREFS.TXT";
static const char banner[] = "Kegton V1.0 Preferences file";

// The settings lines, in the order they are written and matched.
struct setting {
    const char* key;
    int* value;
};
static const setting settings[] = {
    {"fliptype", &flip_type},
    {"modvol", &modvol},
    {"sndvol", &sndvol},
    {"mousespeed", &mousespeed},
    {"backbrightness", &backbrightness},
    {"pathbrightness", &pathbrightness},
    {"barrelsbrightness", &barrelsbrightness},
    {"pointerbrightness", &pointerbrightness},
    {"panelbrightness", &panelbrightness},
    {"textbrightness", &textbrightness},
};

// Lines added after the progress line, so that every older line stays where
// and as it was. No key begins with an older key, so older readers skip them.
static const setting display_settings[] = {
    {"fullscreen", &display_fullscreen},
    {"windowscale", &display_window_scale},
};

void reset_preferences()
{
    display_fullscreen = 0;
    display_window_scale = 0;
    modvol = 192;
    sndvol = 255;
    mousespeed = 2;
    backbrightness = pathbrightness = barrelsbrightness = 3;
    pointerbrightness = panelbrightness = textbrightness = 3;
}

int progress_check(int first, int second, int third)
{
    // Each step is a bijection of the running value for a fixed input (xor,
    // then multiplication by an odd number modulo 2^32), so changing any
    // single value always changes the result.
    uint32_t h = 0x4b47544eu;
    const int values[3] = {first, second, third};
    for (int v : values) {
        h = (h ^ static_cast<uint32_t>(v)) * 0x01000193u;
        h ^= h >> 15;
    }
    return static_cast<int32_t>(h);
}

// A line's value: the number starting one byte behind the key; a key that
// ends its line has the value 0 (the next line is never read).
static int value_after(const char* line, size_t key_length)
{
    if (line[key_length] == 0)
        return 0;
    return decimal_value(line + key_length + 1);
}

// "progress=v0,v1,...,check;" up to the first ";" or the end of the line.
static void read_progress(const char* line)
{
    int values[CATALOGUE_ENTRIES] = {};
    int numbers = 0, last = 0;
    const char* p = line + std::strlen("progress");
    if (*p != 0) {
        p++;
        for (;;) {
            last = decimal_value(p);
            if (numbers < CATALOGUE_ENTRIES)
                values[numbers] = last;
            numbers++;
            while (*p != 0 && *p != ',' && *p != ';')
                p++;
            if (*p != ',')
                break;
            p++;
        }
    }
    int stored = numbers > 0 ? numbers - 1 : 0;
    if (stored > CATALOGUE_ENTRIES)
        stored = CATALOGUE_ENTRIES;
    for (int i = stored; i < CATALOGUE_ENTRIES; i++)
        values[i] = 0;
    for (int i = 0; i < stored; i++)
        list_progress[i] = values[i];
    if (progress_check(values[0], values[1], values[2]) != last) {
        allegro_message("Invalid progress in KPREFS.TXT, reset to 0");
        for (int i = 0; i < CATALOGUE_ENTRIES; i++)
            list_progress[i] = 0;
    }
}

static void read_line(const char* line)
{
    for (const setting& s : display_settings) {
        size_t n = std::strlen(s.key);
        if (std::strncmp(line, s.key, n) == 0) {
            *s.value = value_after(line, n);
            return;
        }
    }
    for (const setting& s : settings) {
        size_t n = std::strlen(s.key);
        if (std::strncmp(line, s.key, n) == 0) {
            *s.value = value_after(line, n);
            return;
        }
    }
    if (std::strncmp(line, "levlistnum", 10) == 0) {
        levlistnum = value_after(line, 10);
        if (levlistnum < 0 || levlistnum >= CATALOGUE_ENTRIES || level_catalogue[levlistnum][0] == 0)
            levlistnum = 0;
    } else if (std::strncmp(line, "progress", 8) == 0) {
        read_progress(line);
    }
}

// Settings are held to +-PREFERENCE_LIMIT: far beyond what any screen
// tells apart (they clamp volumes to 0..255, brightness to its eight steps),
// and far enough from the int limits that the arithmetic on them (bars,
// steps) cannot overflow.
static void hold_preferences_to_range()
{
    const int PREFERENCE_LIMIT = 1000000;
    for (int* v : {&modvol, &sndvol, &mousespeed, &backbrightness, &pathbrightness, &barrelsbrightness,
                   &pointerbrightness, &panelbrightness, &textbrightness})
        *v = *v < -PREFERENCE_LIMIT ? -PREFERENCE_LIMIT : *v > PREFERENCE_LIMIT ? PREFERENCE_LIMIT : *v;
}

bool preferences_file_found = false;

void load_preferences()
{
    static text_file_buffer text;
    preferences_file_found = read_text_file(prefs_path, &text) == 0;
    if (!preferences_file_found)
        return;
    for (int pos = 0; pos < TEXT_FILE_SCAN_LIMIT; pos = next_line(&text, pos))
        read_line(text.bytes + pos);
    hold_preferences_to_range();
}

// The file is built in memory and written in one block. The buffer holds
// every file the settings can produce; append never runs past it.
struct text_builder {
    char text[2048];
    size_t used = 0;
};

static void append(text_builder* b, const char* format, ...)
{
    if (b->used + 1 >= sizeof b->text)
        return;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(b->text + b->used, sizeof b->text - b->used, format, args);
    va_end(args);
    if (n > 0)
        b->used = std::min(b->used + static_cast<size_t>(n), sizeof b->text - 1);
}

void save_preferences()
{
    static text_builder b;
    b.used = 0;
    append(&b, "%s\r\n", banner);
    for (const setting& s : settings)
        append(&b, "%s=%d\r\n", s.key, *s.value);
    // The list chosen on the options screen is the one played next time.
    append(&b, "levlistnum=%d\r\n", levlistnum);
    // The check covers what the line holds: a list beyond the catalogue's
    // end is read back as 0, so it counts as 0 here too.
    int written[3] = {};
    append(&b, "progress=");
    for (int i = 0; i < CATALOGUE_ENTRIES && level_catalogue[i][0] != 0; i++) {
        append(&b, "%d,", list_progress[i]);
        if (i < 3)
            written[i] = list_progress[i];
    }
    append(&b, "%d;\r\n", progress_check(written[0], written[1], written[2]));
    for (const setting& s : display_settings)
        append(&b, "%s=%d\r\n", s.key, *s.value);

    host_path path = to_host_path(prefs_path);
    if (!save_bytes_atomically(path.text, b.text, b.used))
        report_failed_save(path.text);
}
