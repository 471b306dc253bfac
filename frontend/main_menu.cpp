#include "frontend/main_menu.h"

#include <allegro.h>

#include "shell/common_data.h"
#include "shell/mod_player.h"
#include "shell/music.h"
#include "shell/pages.h"
#include "shell/program.h"
#include "shell/waiting.h"

// A still screen that stands in for the title and menu until they exist:
// the logo and the five items at their places, left with ESC.

static const int piece_objects[6] = {COMMON_LOGO_PIECE1, COMMON_LOGO_PIECE2, COMMON_LOGO_PIECE3,
                                     COMMON_LOGO_PIECE4, COMMON_LOGO_PIECE5, COMMON_LOGO_PIECE6};
static const int piece_offsets[6][2] = {{0, 0}, {96, 32}, {192, 32}, {270, 32}, {360, 0}, {404, 0}};
static const int item_objects[5] = {COMMON_ITEM1, COMMON_ITEM2, COMMON_ITEM3, COMMON_ITEM4, COMMON_ITEM5};
static const int item_positions[5][2] = {{226, 245}, {76, 135}, {396, 131}, {70, 304}, {391, 304}};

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

static void draw_placeholder(DATAFILE* data)
{
    clear_bitmap(back_page);
    for (int i = 0; i < 6; i++) {
        draw_rle_sprite(back_page, static_cast<RLE_SPRITE*>(data[piece_objects[i]].dat),
                        90 + piece_offsets[i][0], piece_offsets[i][1]);
    }
    for (int i = 0; i < 5; i++) {
        draw_rle_sprite(back_page, static_cast<RLE_SPRITE*>(data[item_objects[i]].dat),
                        item_positions[i][0], item_positions[i][1]);
    }
    FONT* f = static_cast<FONT*>(data[COMMON_FONT].dat);
    textout_centre_ex(back_page, f, "Press ESC to leave", 320, 420, -1, -1);
}

int run_main_menu(DATAFILE* data)
{
    title_music = nullptr;
    start_title_music();
    set_placeholder_palette(data);
    draw_placeholder(data);
    present_page(0);
    draw_placeholder(data);
    while (!key[KEY_ESC])
        yield_cpu();
    wait_key_released(KEY_ESC);
    stop_mod();
    destroy_mod(title_music);
    title_music = nullptr;
    return MENU_LEAVE;
}
