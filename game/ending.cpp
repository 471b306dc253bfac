#include "game/ending.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "level/level_lists.h"
#include "shell/common_data.h"
#include "shell/input_gate.h"
#include "shell/pages.h"
#include "shell/packed_files.h"
#include "shell/paths.h"
#include "shell/sound.h"
#include "shell/waiting.h"

enum { ENDING_LINE_HEIGHT = 30, ENDING_SHADOW = 2 };

int ending_text_lines(char* buffer, const char** lines)
{
    for (int i = 0; i < ENDING_TEXT_BUFFER; i++) {
        unsigned char b = static_cast<unsigned char>(buffer[i]);
        if (b < 32 || b > 127)
            buffer[i] = 0;
    }
    int pos = static_cast<int>(std::strlen(buffer));   // the record's fields
    int count = 0;
    while (pos < ENDING_TEXT_BUFFER && count < ENDING_MAX_LINES) {
        if (buffer[pos] == 0) {
            pos++;
            continue;
        }
        lines[count++] = buffer + pos;
        pos += static_cast<int>(std::strlen(buffer + pos));
    }
    return count;
}

void draw_ending_text(BITMAP* page, FONT* text_font, const char* const* lines, int count)
{
    int widest = 0;
    for (int i = 0; i < count; i++)
        widest = MAX(widest, text_length(text_font, lines[i]));
    int x = page->w / 2 - widest / 2;
    int y = page->h / 2 - ENDING_LINE_HEIGHT / 2 * count;
    int black = makecol(0, 0, 0), white = makecol(255, 255, 255);
    for (int i = 0; i < count; i++, y += ENDING_LINE_HEIGHT) {
        textout_ex(page, text_font, lines[i], x + ENDING_SHADOW, y + ENDING_SHADOW, black, -1);
        textout_ex(page, text_font, lines[i], x, y, white, -1);
    }
}

// Reads the control record's first 4096 bytes into buffer (zero-filled,
// one spare zero behind). False when the record cannot be opened.
static bool read_ending_record(char* buffer)
{
    char path[CATALOGUE_NAME_MAX + 32];
    std::snprintf(path, sizeof path, "%sCONTROL", list_path_prefix());
    std::memset(buffer, 0, ENDING_TEXT_BUFFER + 1);
    PACKFILE* f = open_maybe_encrypted(path);
    if (!f)
        return false;
    pack_fread(buffer, ENDING_TEXT_BUFFER, f);
    pack_fclose(f);
    return true;
}

// Sets the ending palette and draws the picture into back_page; false when
// the list has no ending picture.
static bool draw_ending_picture()
{
    char file[CATALOGUE_NAME_MAX + 32];
    std::snprintf(file, sizeof file, "%s", list_path_prefix());
    size_t length = std::strlen(file);
    if (length > 0)
        file[length - 1] = 0;   // the "#" behind the datafile's name
    host_path host = to_host_path(file);
    DATAFILE* palette = load_datafile_object(host.text, "ENDPAL");
    if (!palette)
        return false;
    set_palette(static_cast<RGB*>(palette->dat));
    unload_datafile_object(palette);
    DATAFILE* picture = load_datafile_object(host.text, "END");
    if (!picture)
        return false;
    draw_rle_sprite(back_page, static_cast<RLE_SPRITE*>(picture->dat), 0, 0);
    unload_datafile_object(picture);
    return true;
}

void show_ending()
{
    static char buffer[ENDING_TEXT_BUFFER + 1];
    static const char* lines[ENDING_MAX_LINES];
    if (!read_ending_record(buffer))
        return;
    int count = ending_text_lines(buffer, lines);
    clear_bitmap(back_page);
    present_page(0);
    clear_bitmap(back_page);
    if (!draw_ending_picture())
        return;
    draw_ending_text(back_page, common_font, lines, count);
    present_page(0);
    play_effect(SFX_FANFARE, 1000);
    // The button that won the last level may still be down.
    start_screen_input();
    while (buttons_held() == 0)
        yield_cpu();
    // The high-score table that follows closes on a held button.
    while (mouse_b != 0)
        yield_cpu();
}
