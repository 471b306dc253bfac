/*
 * Runs the options screen that the main menu opens. options_screen sets the palette and renders
 * two images of all eleven strips once, one plain and one lit. Each frame then draws the stars,
 * copies each strip from the lit image when the pointer is over it and from the plain one
 * otherwise, and adds the value bars in yellow. options_input turns a held left button into one
 * act_on_row call per press, which steps the row's setting. The panel images, the click latch, the
 * pointer history, the title text and yellow are file-scope state shared by these functions, and
 * they exist only between the set-up and the clean-up in options_screen.
 */
#include "frontend/options_screen.h"

#include <algorithm>
#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "frontend/front_end.h"
#include "frontend/star_field.h"
#include "level/level_lists.h"
#include "shell/common_data.h"
#include "shell/display.h"
#include "shell/input_gate.h"
#include "shell/music.h"
#include "shell/pages.h"
#include "shell/preferences.h"
#include "shell/sound.h"
#include "shell/tick.h"
#include "shell/waiting.h"

namespace {

enum { PANEL_X = 200, PANEL_W = 240, PANEL_H = 370, ROW_H = 30, ROW_PITCH = 34, BAR_TOP = 6, BAR_BOTTOM = 24 };

// Each row's top line on the page; OK sits 44 below the last brightness row instead of 34.
const int row_page_y[OPTIONS_ROWS] = {100, 134, 168, 202, 236, 270, 304, 338, 372, 406, 450};
const char* const row_labels[OPTIONS_ROWS] = {
    "Levels:", "Mouse speed:", "Music volume:", "Effects volume:", "Backdrop bright:", "Path bright:",
    "Barrel bright:", "Pointer bright:", "Panel bright:", "Text bright:", "OK:",
};
// Rows 4..9 in order, indexed with row - 4.
int* const brightness_of_row[6] = {&backbrightness, &pathbrightness, &barrelsbrightness,
                                   &pointerbrightness, &panelbrightness, &textbrightness};

BITMAP* options_panel = nullptr;
BITMAP* options_panel_lit = nullptr;
char list_title_text[LIST_TITLE_BYTES];
int yellow;
// Set once a left-button press has been handled, and cleared only when no button is held, so one
// press acts once.
int click_latch = 0;
int pointer_old[2], pointer_now[2]; // the pointer's last two places (x, y)

} // namespace

void build_options_palette()
{
    std::memcpy(work_palette, menu_palette, sizeof(PALETTE));
    // Entries 8..15 become greys and 16..23 pale yellows, each falling by 4 from 63 (63, 59, ...
    // 35).
    for (int k = 0; k < 8; k++) {
        unsigned char v = static_cast<unsigned char>(63 - 4 * k);
        work_palette[8 + k] = RGB{v, v, v, 0};
        work_palette[16 + k] = RGB{v, v, 40, 0};
    }
    set_palette(work_palette);
    // Every value drawing uses yellow, so this must run before the first frame.
    yellow = makecol(255, 255, 0);
}

// Words over the bright bands: a black rim all round and the drop shadow
// below it keep them readable on every shade of the band, lit or not.
void outlined_text(BITMAP* bmp, const char* text, int x, int y, int colour)
{
    // Nine black copies offset by -1..1 on each axis form the rim; the shadow at +2,+2 reaches one
    // pixel past it.
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            textout_ex(bmp, common_font, text, x + dx, y + dy, 0, -1);
    textout_ex(bmp, common_font, text, x + 2, y + 2, 0, -1);
    textout_ex(bmp, common_font, text, x, y, colour, -1);
}

// Blue bands with outlined labels, then split into the normal strips
// (pale yellow words) and the lit ones (red band, grey words).
void draw_options_panels(BITMAP* normal, BITMAP* lit)
{
    clear_bitmap(normal);
    for (int k = 0; k < OPTIONS_ROWS; k++) {
        int top = ROW_PITCH * k;
        for (int r = 0; r < ROW_H; r++)
            hline(normal, 0, top + r, PANEL_W, 143 - r / 2);
        const char* label = row_labels[k];
        int x = k == OPTIONS_OK_ROW ? 120 - text_length(common_font, label) / 2 : 10;
        // Colour -1 keeps the font's own colours, which the loop below recolours where they lie in
        // 176..183.
        outlined_text(normal, label, x, top + 4, -1);
    }
    for (int y = 0; y < PANEL_H; y++)
        for (int x = 0; x < PANEL_W; x++) {
            int c = getpixel(normal, x, y);
            // Band 128..143 becomes 96..111 in the lit image; 176..183 becomes 16..23 in the
            // normal image and 8..15 in the lit one. Every lit pixel is written here, so that
            // image needs no clearing.
            if (c >= 128 && c <= 143) {
                putpixel(lit, x, y, c - 32);
            } else if (c >= 176 && c <= 183) {
                putpixel(normal, x, y, c - 160);
                putpixel(lit, x, y, c - 168);
            } else {
                putpixel(lit, x, y, c);
            }
        }
}

namespace {

void value_text(const char* text, int x, int y) { outlined_text(back_page, text, x, y, yellow); }

// Bar i starts at 372 + pitch * i, with its black shadow drawn first. Eight volume bars end at 372
// + 56 + 6 = 434, inside the strip's last column 439.
void shadowed_bars(int count, int top, int width, int pitch)
{
    for (int i = 0; i < count; i++) {
        int x = 372 + pitch * i;
        rectfill(back_page, x + 2, top + BAR_TOP + 2, x + width + 2, top + BAR_BOTTOM + 2, 0);
        rectfill(back_page, x, top + BAR_TOP, x + width, top + BAR_BOTTOM, yellow);
    }
}

void draw_volume(int volume, int top)
{
    if (volume <= 0)
        value_text("OFF", 372, top + BAR_TOP);
    else
        shadowed_bars(volume_bars(volume), top, 6, 8);
}

void draw_values()
{
    // Row 0's top plus 4, the labels' offset.
    value_text(current_list_name(), 290, 104);
    // In a window the pointer is the desktop's, and so is its speed.
    if (display_is_windowed()) {
        // Where the bars would start, or further left if the word would
        // otherwise run past the strip's right end.
        const char* word = "DESKTOP";
        // The limit is 436; a 70-pixel word would start at 366.
        int x = std::min(372, PANEL_X + PANEL_W - 4 - text_length(common_font, word));
        value_text(word, x, row_page_y[1] + BAR_TOP);
    } else {
        shadowed_bars(mouse_speed_bars(mousespeed), row_page_y[1], 10, 12);
    }
    draw_volume(modvol, row_page_y[2]);
    draw_volume(sndvol, row_page_y[3]);
    for (int i = 0; i < 6; i++)
        shadowed_bars(brightness_bars(*brightness_of_row[i]), row_page_y[4 + i], 6, 8);
}

void draw_options_frame()
{
    RLE_SPRITE* pointer = static_cast<RLE_SPRITE*>(front_data[COMMON_POINTER].dat);
    acquire_bitmap(back_page);
    // pointer_old is the place drawn two frames before, because the history shifts only below. The
    // inclusive fill reaches one pixel past the sprite.
    rectfill(back_page, pointer_old[0], pointer_old[1], pointer_old[0] + pointer->w, pointer_old[1] + pointer->h, 0);
    // Blanks the title line so a shorter title leaves no letters of a longer one.
    rectfill(back_page, 64, 76, FIELD_W - 64, 99, 0);
    release_bitmap(back_page);
    draw_star_field(front_stars, take_ticks());
    acquire_bitmap(back_page);
    textout_centre_ex(back_page, common_font, "Kegton Options:", FIELD_W / 2, 12, yellow, -1);
    textout_centre_ex(back_page, common_font, list_title_text, FIELD_W / 2, 76, yellow, -1);
    // -1 matches no k, so no strip is lit.
    int lit = options_row_at(mouse_x, mouse_y);
    for (int k = 0; k < OPTIONS_ROWS; k++)
        blit(k == lit ? options_panel_lit : options_panel, back_page, 0, ROW_PITCH * k, PANEL_X, row_page_y[k],
             PANEL_W, ROW_H);
    draw_values();
    int px = mouse_x - 3, py = mouse_y - 3;
    draw_rle_sprite(back_page, pointer, px, py);
    release_bitmap(back_page);
    pointer_old[0] = pointer_now[0];
    pointer_old[1] = pointer_now[1];
    pointer_now[0] = px;
    pointer_now[1] = py;
    present_page(0);
}

// A row's action and its confirming sound; true for OK.
bool act_on_row(int row)
{
    int sound = SFX_CLICK;
    switch (row) {
    case 0:
        next_level_list();
        read_options_title(list_title_text);
        break;
    case 1:
        // In a window nothing is stepped, but the click still sounds.
        if (display_is_windowed())
            break;
        mousespeed = step_mouse_speed(mousespeed);
        set_mouse_speed(mousespeed, mousespeed);
        break;
    case 2:
        modvol = step_volume(modvol);
        apply_music_volume();
        break;
    case 3:
        sndvol = step_volume(sndvol);
        // Played after sndvol is stepped.
        sound = SFX_BARREL_SCORED;
        break;
    case OPTIONS_OK_ROW:
        break;
    default:
        *brightness_of_row[row - 4] = step_brightness(*brightness_of_row[row - 4]);
        break;
    }
    play_effect(sound, 1000);
    return row == OPTIONS_OK_ROW;
}

void clear_both_pages()
{
    // Clears both pages: the back one, then the new back one after presenting.
    clear_bitmap(back_page);
    present_page(0);
    clear_bitmap(back_page);
}

void destroy_panels()
{
    // Either may be null when only one create_bitmap failed.
    if (options_panel)
        destroy_bitmap(options_panel);
    if (options_panel_lit)
        destroy_bitmap(options_panel_lit);
    options_panel = options_panel_lit = nullptr;
}

} // namespace

int read_list_title(char* buffer) { return read_control_title(buffer, LIST_TITLE_BYTES); }

void read_options_title(char* buffer)
{
    // Rather than keep the title of the list before it.
    if (read_list_title(buffer) != 0)
        std::snprintf(buffer, LIST_TITLE_BYTES, "%s", "missing");
}

int options_row_at(int x, int y)
{
    // x must lie in 201..439.
    if (x <= PANEL_X || x > PANEL_X + PANEL_W - 1)
        return -1;
    // y 101..130 is row 0 and 135..164 is row 1; 131..134 and 437..450 fall between strips and
    // give -1.
    for (int k = 0; k < OPTIONS_ROWS; k++)
        if (y > row_page_y[k] && y <= row_page_y[k] + ROW_H)
            return k;
    return -1;
}

int step_volume(int volume)
{
    // 0, 32, ... 224, then 256 is clipped to 255, then 0 again: nine settings.
    if (volume >= 255)
        return 0;
    return std::min(volume + 32, 255);
}

int step_mouse_speed(int speed) { return speed >= 5 || speed < 1 ? 1 : speed + 1; }
int step_brightness(int brightness) { return brightness >= 7 || brightness < 0 ? 0 : brightness + 1; }

// 255 gives 256 / 32 = 8 bars and 32 gives 1; brightness 0..7 shows 1..8.
int volume_bars(int volume) { return std::clamp((volume + 1) / 32, 0, 8); }
int brightness_bars(int brightness) { return std::clamp(brightness + 1, 0, 8); }
int mouse_speed_bars(int speed) { return std::clamp(speed, 0, 5); }

bool options_input(int buttons, bool escape, int x, int y)
{
    if ((buttons & 1) && click_latch == 0) {
        int row = options_row_at(x, y);
        // OK returns before the latch closes; a press on no row still closes it.
        if (row >= 0 && act_on_row(row))
            return true;
        click_latch = 1;
    }
    if (escape)
        return true;
    // Any button held, right included, keeps the latch closed.
    if (buttons == 0)
        click_latch = 0;
    return false;
}

void reset_options_latch() { click_latch = 0; }

void options_screen()
{
    // The latch starts open, so a menu click still held would act on a row at once.
    wait_buttons_released(1);
    clear_both_pages();
    build_options_palette();
    options_panel = create_bitmap(PANEL_W, PANEL_H);
    options_panel_lit = create_bitmap(PANEL_W, PANEL_H);
    // Without both images nothing is shown or saved; the menu's palette goes back.
    if (!options_panel || !options_panel_lit) {
        destroy_panels();
        set_palette(menu_palette);
        return;
    }
    draw_options_panels(options_panel, options_panel_lit);
    list_title_text[0] = '\0';
    read_options_title(list_title_text);
    // The first two frames erase the corner at 0,0 rather than a stale place.
    pointer_old[0] = pointer_old[1] = pointer_now[0] = pointer_now[1] = 0;
    click_latch = 0;
    start_screen_input();
    for (;;) {
        draw_options_frame();
        if (options_input(buttons_held(), key_held(KEY_ESC), mouse_x, mouse_y))
            break;
        if (tick_count.load() == 0)
            wait_for_tick();
    }
    destroy_panels();
    // The menu leaves on a held ESC and acts on a held left button, so both must be released
    // first.
    wait_buttons_released(1);
    wait_key_released(KEY_ESC);
    clear_both_pages();
    set_palette(menu_palette);
    // Reached on both ways out, OK and ESC.
    save_preferences();
}
