#include "frontend/main_menu.h"

#include <allegro.h>

#include "shell/common_data.h"
#include "shell/mod_player.h"
#include "shell/music.h"
#include "shell/pages.h"
#include "shell/program.h"
#include "shell/sound.h"
#include "shell/tick.h"
#include "shell/waiting.h"

// A still menu that stands in for the animated title and menu until they
// exist: the logo and the five items at their places. Play, the editor and
// leave can be clicked; ESC leaves.

static const int piece_objects[6] = {COMMON_LOGO_PIECE1, COMMON_LOGO_PIECE2, COMMON_LOGO_PIECE3,
                                     COMMON_LOGO_PIECE4, COMMON_LOGO_PIECE5, COMMON_LOGO_PIECE6};
static const int piece_offsets[6][2] = {{0, 0}, {96, 32}, {192, 32}, {270, 32}, {360, 0}, {404, 0}};
static const int item_objects[5] = {COMMON_ITEM1, COMMON_ITEM2, COMMON_ITEM3, COMMON_ITEM4, COMMON_ITEM5};
static const int item_positions[5][2] = {{226, 245}, {76, 135}, {396, 131}, {70, 304}, {391, 304}};
static const int item_results[5] = {MENU_PLAY, MENU_EDITOR, 0, 0, MENU_LEAVE};

static void set_placeholder_palette(DATAFILE* data)
{
    PALETTE pal;
    const RGB* a = static_cast<const RGB*>(data[COMMON_PAL_LOGO_A].dat);
    const RGB* b = static_cast<const RGB*>(data[COMMON_PAL_LOGO_B].dat);
    const RGB* m = static_cast<const RGB*>(data[COMMON_PAL_MENU].dat);
    for (int i = 0; i < 256; i++) {
        pal[i] = i < 48 ? a[i] : i < 96 ? b[i] : i >= 144 ? m[i] : RGB{0, 0, 0, 0};
    }
    set_palette(pal);
}

// The item under (x, y), 1..5, judged by the lit image's pixels; 0 for none.
static int item_at(DATAFILE* data, int x, int y)
{
    for (int i = 0; i < 5; i++) {
        BITMAP* mask = static_cast<BITMAP*>(data[item_objects[i] + 1].dat);
        int left = item_positions[i][0], top = item_positions[i][1];
        if (x > left && x < left + mask->w && y > top && y < top + mask->h)
            return getpixel(mask, x - left, y - top) ? i + 1 : 0;
    }
    return 0;
}

static void draw_placeholder(DATAFILE* data, int hover, int px, int py)
{
    clear_bitmap(back_page);
    for (int i = 0; i < 6; i++) {
        draw_rle_sprite(back_page, static_cast<RLE_SPRITE*>(data[piece_objects[i]].dat),
                        90 + piece_offsets[i][0], piece_offsets[i][1]);
    }
    for (int i = 0; i < 5; i++) {
        int x = item_positions[i][0], y = item_positions[i][1];
        if (i + 1 == hover)
            masked_blit(static_cast<BITMAP*>(data[item_objects[i] + 1].dat), back_page, 0, 0, x, y, 640, 480);
        else
            draw_rle_sprite(back_page, static_cast<RLE_SPRITE*>(data[item_objects[i]].dat), x, y);
    }
    FONT* f = static_cast<FONT*>(data[COMMON_FONT].dat);
    textout_centre_ex(back_page, f, "Press ESC to leave", 320, 420, -1, -1);
    draw_rle_sprite(back_page, static_cast<RLE_SPRITE*>(data[COMMON_POINTER].dat), px - 3, py - 3);
}

static void stop_title_tune()
{
    if (!title_music)
        return;
    stop_mod();
    destroy_mod(title_music);
    title_music = nullptr;
}

int run_main_menu(DATAFILE* data)
{
    title_music = nullptr;
    start_title_music();
    set_placeholder_palette(data);
    int last_hover = 0, shown_x = -1, shown_y = -1;
    for (;;) {
        int px = mouse_x, py = mouse_y;
        int hover = item_at(data, px, py);
        if (hover && hover != last_hover) {
            play_effect(SFX_HOVER, 1000);
            last_hover = hover;
        }
        // A still picture: drawn again only when the pointer moves.
        if (px != shown_x || py != shown_y) {
            draw_placeholder(data, hover, px, py);
            present_page(0);
            shown_x = px;
            shown_y = py;
        }
        int choice = 0;
        if (key[KEY_ESC]) {
            wait_key_released(KEY_ESC);
            choice = MENU_LEAVE;
        } else if ((mouse_b & 1) && hover && item_results[hover - 1]) {
            play_effect(hover == 5 ? SFX_LEAVE : SFX_CLICK, 1000);
            wait_buttons_released(1);
            choice = item_results[hover - 1];
        }
        if (choice) {
            stop_title_tune();
            return choice;
        }
        wait_for_tick();
    }
}
