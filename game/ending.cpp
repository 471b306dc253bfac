#include "game/ending.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "level/level_lists.h"
#include "shell/common_data.h"
#include "shell/datafile_check.h"
#include "shell/input_gate.h"
#include "shell/pages.h"
#include "shell/packed_files.h"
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

// The ending's objects, taken only when they are of the kind drawn: a
// palette of 256 entries and a run-length sprite.
static DATAFILE* load_ending_object(const char* file, const char* password, const char* name, int kind)
{
    DATAFILE* object = load_checked_datafile_object(file, name, password);
    if (object && (object->type != kind || !object->dat ||
                   (kind == DAT_PALETTE && object->size < static_cast<long>(sizeof(PALETTE))))) {
        std::fprintf(stderr, "kegton: %s holds a %s of the wrong kind; no ending picture\n", file, name);
        unload_datafile_object(object);
        object = nullptr;
    }
    return object;
}

// Sets the ending palette and draws the picture into back_page; false when
// the list has no usable ending picture.
static bool draw_ending_picture()
{
    char file[CATALOGUE_NAME_MAX + 32];
    std::snprintf(file, sizeof file, "%s", list_path_prefix());
    size_t length = std::strlen(file);
    if (length > 0)
        file[length - 1] = 0;   // the "#" behind the datafile's name
    const char* password = nullptr;
    char object_path[CATALOGUE_NAME_MAX + 40];
    std::snprintf(object_path, sizeof object_path, "%s#END", file);
    if (check_maybe_encrypted_path(object_path, &password) != DATAFILE_SOUND)
        return false;
    DATAFILE* palette = load_ending_object(file, password, "ENDPAL", DAT_PALETTE);
    if (!palette)
        return false;
    DATAFILE* picture = load_ending_object(file, password, "END", DAT_RLE_SPRITE);
    if (!picture) {
        unload_datafile_object(palette);
        return false;
    }
    set_palette(static_cast<RGB*>(palette->dat));
    draw_rle_sprite(back_page, static_cast<RLE_SPRITE*>(picture->dat), 0, 0);
    unload_datafile_object(picture);
    unload_datafile_object(palette);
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
