#include "scores/high_score_screen.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "scores/high_score_file.h"
#include "shell/common_data.h"
#include "shell/input_gate.h"
#include "shell/pages.h"
#include "shell/sound.h"
#include "shell/waiting.h"

// Table palette bands (eight entries each) and where the glyph colours
// 176..183 land: glyph - offset = band.
enum {
    BAND_GREY = 8,        // title, scores, levels
    BAND_FIRST_NAME = 16, // names of rows 1..10, 16 + 8j
    BAND_HEADS = 96,
    BAND_HEADING = 104,   // heading and place numbers
    FRAME_RED = 112,
    GLYPH_FIRST = 176,
    SHIFT_HEADING = GLYPH_FIRST - BAND_HEADING,
    SHIFT_GREY = GLYPH_FIRST - BAND_GREY,
    SHIFT_HEADS = GLYPH_FIRST - BAND_HEADS,
    ROW_TOP = 94,
    ROW_HEIGHT = 30,
    MESSAGE_Y = 400,
    HINT_Y = 432,
    SAVE_ERROR_Y = 440,
};

// The next key typed on this screen, in name entry's form: scan code in the
// high byte, the Latin-1 character in the low byte (0 for a character
// outside Latin-1, which name entry then ignores).
static int wait_for_key()
{
    for (;;) {
        int scancode = 0;
        int c = read_fresh_key(&scancode);
        if (c >= 0)
            return scancode << 8 | (c <= 0xff ? c : 0);
        // A typed key is watched closely until it is let go, so that a
        // fast double letter counts twice; with no key down, a frame's
        // wait is all the latency typing needs.
        if (keys_awaiting_release())
            yield_cpu_briefly();
        else
            yield_cpu();
    }
}

static int (*name_key_source)() = wait_for_key;

void set_name_key_source(int (*source)())
{
    name_key_source = source ? source : wait_for_key;
}

static void set_band(RGB* p, int first, int r0, int rk, int g0, int gk, int b0, int bk)
{
    for (int k = 0; k < 8; k++)
        p[first + k] = RGB{static_cast<unsigned char>(r0 - rk * k),
                           static_cast<unsigned char>(g0 - gk * k),
                           static_cast<unsigned char>(b0 - bk * k), 0};
}

void make_high_score_palette(RGB* p)
{
    for (int i = 0; i < PAL_SIZE; i++)
        p[i] = RGB{0, 0, 0, 0};
    set_band(p, BAND_GREY, 63, 3, 63, 3, 63, 3);
    // Names, row 1 to 10: red, orange, yellow, lime, green, sea, cyan,
    // sky, blue, violet, each darkening from top to bottom of the glyphs.
    set_band(p, 16, 63, 0, 63, 6, 63, 6);
    set_band(p, 24, 63, 0, 63, 3, 63, 6);
    set_band(p, 32, 63, 0, 63, 0, 63, 6);
    set_band(p, 40, 63, 3, 63, 0, 63, 6);
    set_band(p, 48, 63, 6, 63, 0, 63, 6);
    set_band(p, 56, 63, 6, 63, 0, 63, 3);
    set_band(p, 64, 63, 6, 63, 0, 63, 0);
    set_band(p, 72, 63, 6, 63, 3, 63, 0);
    set_band(p, 80, 63, 6, 63, 6, 63, 0);
    set_band(p, 88, 63, 3, 63, 6, 63, 0);
    set_band(p, BAND_HEADS, 63, 0, 63, 6, 63, 0);
    set_band(p, BAND_HEADING, 63, 6, 63, 6, 16, 0);
    p[FRAME_RED] = RGB{63, 0, 0, 0};
    // Unused by the table itself; glyphs left unshifted by a font that
    // draws outside 176..183 would otherwise vanish, so keep them grey.
    set_band(p, GLYPH_FIRST, 63, 3, 63, 3, 63, 3);
    p[255] = RGB{63, 63, 63, 0};
}

void shift_text_colours(BITMAP* b, int x, int y, int w, int h, int offset)
{
    int x0 = MAX(x, 0), y0 = MAX(y, 0);
    int x1 = MIN(x + w, b->w), y1 = MIN(y + h, b->h);
    for (int yy = y0; yy < y1; yy++)
        for (int xx = x0; xx < x1; xx++) {
            int p = getpixel(b, xx, yy);
            if (p != 0)
                putpixel(b, xx, yy, (p - offset) & 0xff);
        }
}

// Text in the font's own colours, then shifted into its band over the
// text's width and one row's height.
static void draw_shifted(const char* text, int x, int y, int offset)
{
    textout_ex(back_page, common_font, text, x, y, -1, -1);
    shift_text_colours(back_page, x, y, text_length(common_font, text), ROW_HEIGHT, offset);
}

// Names are kept in the file's one-byte form (Latin-1); the library draws
// text in its own encoding.
struct display_name {
    char text[HIGH_SCORE_NAME_SIZE * 4];
};

static display_name name_for_display(const char* name)
{
    display_name d;
    // uconvert hands back the text itself when nothing needs converting.
    const char* shown = uconvert(name, U_ASCII, d.text, U_CURRENT, sizeof d.text);
    if (shown != d.text)
        std::snprintf(d.text, sizeof d.text, "%s", shown);
    return d;
}

static void draw_table_row(int j)
{
    const high_score_entry& e = high_score_table[j];
    int y = ROW_TOP + ROW_HEIGHT * j;
    char text[16];
    std::snprintf(text, sizeof text, "%d", j + 1);
    draw_shifted(text, 42, y, SHIFT_HEADING);
    draw_shifted(name_for_display(e.name).text, 96, y, GLYPH_FIRST - (BAND_FIRST_NAME + 8 * j));
    std::snprintf(text, sizeof text, "%d", e.score);
    draw_shifted(text, 440, y, SHIFT_GREY);
    if (e.level == HIGH_SCORE_LIST_DONE)
        std::strcpy(text, "end");
    else
        std::snprintf(text, sizeof text, "%d", e.level);
    draw_shifted(text, 550, y, SHIFT_GREY);
}

static void draw_table_text()
{
    BITMAP* b = back_page;
    int centre = b->w / 2;
    textout_centre_ex(b, common_font, "Boldest, Best Barrel Barons", centre, 0, -1, -1);
    shift_text_colours(b, 0, 0, b->w, 28, SHIFT_HEADING);
    textout_centre_ex(b, common_font, score_title, centre, 28, -1, -1);
    shift_text_colours(b, 0, 28, b->w, 30, SHIFT_GREY);
    textout_ex(b, common_font, "Rank", 24, 62, -1, -1);
    textout_ex(b, common_font, "Name", 96, 62, -1, -1);
    textout_ex(b, common_font, "Score", 440, 62, -1, -1);
    textout_ex(b, common_font, "Level", 530, 62, -1, -1);
    shift_text_colours(b, 24, 62, b->w - 24, 30, SHIFT_HEADS);
    for (int j = 0; j < HIGH_SCORE_ROWS; j++)
        draw_table_row(j);
}

void draw_high_score_table()
{
    clear_bitmap(back_page);
    present_page(0);
    clear_bitmap(back_page);
    PALETTE palette;
    make_high_score_palette(palette);
    set_palette(palette);
    draw_table_text();
    BITMAP* drawn = back_page;
    present_page(0);
    blit(drawn, back_page, 0, 0, 0, 0, drawn->w, drawn->h);
    present_page(0);
}

// The line under the table: drawn, shown, and drawn again on the page that
// comes next, so that both pages hold it.
static void show_message_at(const char* text, int y)
{
    for (int page = 0; page < 2; page++) {
        textout_centre_ex(back_page, common_font, text, back_page->w / 2, y, makecol(255, 255, 255), -1);
        if (page == 0)
            present_page(0);
    }
}

static void show_message(const char* text)
{
    show_message_at(text, MESSAGE_Y);
}

// Once the name is in, the request to type it has had its say.
static void clear_messages()
{
    for (int page = 0; page < 2; page++) {
        rectfill(back_page, 0, MESSAGE_Y, back_page->w - 1, back_page->h - 1, 0);
        if (page == 0)
            present_page(0);
    }
}

name_key_result apply_name_key(char* name, int key)
{
    int scancode = key >> 8, c = key & 0xff;
    size_t length = std::strlen(name);
    if (scancode == KEY_ENTER || scancode == KEY_ENTER_PAD) {
        if (length == 0)
            std::strcpy(name, "Mr Enterkey");
        return NAME_KEY_ENTERED;
    }
    if (scancode == KEY_BACKSPACE) {
        if (length == 0)
            return NAME_KEY_IGNORED;
        name[length - 1] = 0;
        return NAME_KEY_ERASED;
    }
    // Printable Latin-1 only: not Delete (127), not the C1 controls.
    bool printable = (c >= 32 && c < 127) || c >= 160;
    if (!printable || length >= HIGH_SCORE_NAME_MAX)
        return NAME_KEY_IGNORED;
    name[length] = static_cast<char>(c);
    name[length + 1] = 0;
    return NAME_KEY_TYPED;
}

// One step of the entry, drawn and shown, then drawn on the next page too.
static void draw_entry_step(name_key_result step, const char* name, int y0)
{
    int white = makecol(255, 255, 255);
    for (int page = 0; page < 2; page++) {
        if (step == NAME_KEY_ENTERED)
            rect(back_page, 92, y0 + 90, 420, y0 + 116, 0);
        if (step == NAME_KEY_ERASED)
            rectfill(back_page, 93, y0 + 91, 419, y0 + 114, 0);
        textout_ex(back_page, common_font, name_for_display(name).text, 96, y0 + 94, white, 0);
        if (page == 0)
            present_page(0);
    }
}

void enter_high_score_name(int row)
{
    int y0 = ROW_HEIGHT * row;
    // Keys held from the game (the A of fast forward, the ESC that ended
    // it) type nothing; each key types one character per press. Taken
    // before the box shows, so that a player who types as soon as it
    // appears loses no letter.
    start_screen_input();
    for (int page = 0; page < 2; page++) {
        rect(back_page, 92, y0 + 90, 420, y0 + 116, makecol(255, 0, 0));
        if (page == 0)
            present_page(0);
    }
    char* name = high_score_table[row].name;
    name[0] = 0;
    while (std::strlen(name) < HIGH_SCORE_NAME_MAX) {
        name_key_result step = apply_name_key(name, name_key_source());
        if (step != NAME_KEY_IGNORED)
            draw_entry_step(step, name, y0);
        if (step == NAME_KEY_ENTERED)
            break;
        wait_key_released(KEY_ENTER);
        wait_key_released(KEY_SPACE);
    }
    wait_key_released(KEY_ENTER);
}

static bool closing_input_held()
{
    return key_held(KEY_ESC) || key_held(KEY_SPACE) || key_held(KEY_ENTER) || (buttons_held() & 1);
}

void show_high_scores(const char* prefix, int score, int level)
{
    char file_name[HIGH_SCORE_PATH_MAX];
    if (high_score_file_name(prefix, file_name, sizeof file_name) != 0 || read_score_title() != 0)
        return;
    // The ESC that abandoned the level or the click that closed the ending
    // may still be held: it must not close this table as it opens.
    start_screen_input();
    load_high_score_table(file_name);
    int place = high_score_place(score);
    if (place >= 0) {
        insert_high_score(place, score, level);
        draw_high_score_table();
        show_message("Please enter your name in the high score table");
        show_message_at("Type your name, then press Enter", HINT_Y);
        play_effect(SFX_FANFARE, 1000);
        enter_high_score_name(place);
        clear_messages();
        // Saved as soon as the name is in, not after the last key: a player
        // who closes the window on the finished table keeps the entry.
        if (save_high_score_table(file_name) != 0)
            show_message_at("Your entry could not be saved", SAVE_ERROR_Y);
    } else {
        draw_high_score_table();
        if (level > 0) {
            char text[80];
            std::snprintf(text, sizeof text, "Your score was %d on level %d", score, level);
            show_message(text);
        }
    }
    while (!closing_input_held())
        yield_cpu();
    // The menu behind reads the same keys: let go of them first.
    while (key[KEY_ESC] || key[KEY_SPACE] || key[KEY_ENTER] || (mouse_b & 1))
        yield_cpu();
}
