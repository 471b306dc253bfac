// The main menu: five items over the star field below the logo. Play, the
// editor and leave fade to black and hand their number back; the high-score
// table and the options screen return to the menu.
#include "frontend/main_menu.h"

#include <allegro.h>
#include <cstring>

#include "frontend/front_end.h"
#include "frontend/how_to_play.h"
#include "frontend/options_screen.h"
#include "frontend/star_field.h"
#include "level/level_lists.h"
#include "scores/high_score_screen.h"
#include "shell/common_data.h"
#include "shell/input_gate.h"
#include "shell/mod_player.h"
#include "shell/music.h"
#include "shell/pages.h"
#include "shell/sound.h"
#include "shell/tick.h"
#include "shell/waiting.h"

int last_hover_item = 0;

const char* const credit_texts[5] = {
    "Kegton (c) 2026 the Kegton project",
    "Swap the paths and bring every barrel home",
    "Thanks for playing Kegton",
    "Made with the Allegro game programming library",
    "Also GCC and libxmp",
};

namespace {

enum { FADE_FRAMES = 64, CREDIT_TICKS = 310, CREDIT_Y = 460, CREDIT_LEFT = 64, BEAT_CHANNEL = 1 };

int pointer_x, pointer_y;
int fade_out_frames;
int credit_line; // 0: none, else 1..5
int credit_timer;

void draw_items(int hover)
{
    for (int i = 0; i < MENU_ITEMS; i++)
        if (i + 1 != hover)
            draw_rle_sprite(back_page, static_cast<RLE_SPRITE*>(front_data[menu_item_objects[i]].dat),
                            menu_item_positions[i][0], menu_item_positions[i][1]);
    if (hover) {
        BITMAP* lit = static_cast<BITMAP*>(front_data[menu_item_lit_objects[hover - 1]].dat);
        masked_blit(lit, back_page, 0, 0, menu_item_positions[hover - 1][0], menu_item_positions[hover - 1][1],
                    lit->w, lit->h);
    }
}

// One text at a time fades in and out at the bottom, with a blank turn
// after the last.
void draw_credits()
{
    if (credit_timer <= 0) {
        credit_line = (credit_line + 1) % 6;
        credit_timer = CREDIT_TICKS;
        return;
    }
    if (credit_line == 0)
        return;
    textout_centre_ex(back_page, common_font, credit_texts[credit_line - 1], FIELD_W / 2, CREDIT_Y,
                      credit_colour(credit_timer), -1);
}

void draw_pointer()
{
    RLE_SPRITE* pointer = static_cast<RLE_SPRITE*>(front_data[COMMON_POINTER].dat);
    draw_rle_sprite(back_page, pointer, pointer_x - 3, pointer_y - 3);
    record_redraw_rect(pointer_x - 3, pointer_y - 3, pointer->w, pointer->h);
}

int draw_menu_frame()
{
    int elapsed = tick_count.load();
    while (tick_count.load() != 0) {
        if (logo_y > 0)
            logo_y -= 2;
        consume_tick();
        credit_timer--;
    }
    acquire_bitmap(back_page);
    // The band is as tall as the game's font, so no descender is left behind.
    rectfill(back_page, CREDIT_LEFT, CREDIT_Y, FIELD_W - CREDIT_LEFT, CREDIT_Y + text_height(common_font) - 1, 0);
    release_bitmap(back_page);
    erase_dirty_rects();
    draw_star_field(front_stars, elapsed);
    if (title_music_from_datafile && title_music)
        follow_beat(mod_channel_sample(BEAT_CHANNEL));
    acquire_bitmap(back_page);
    draw_logo();
    if (fade_out_frames == -1) {
        pointer_x = mouse_x;
        pointer_y = mouse_y;
    }
    int hover = menu_item_at(pointer_x, pointer_y);
    note_hover_item(hover);
    draw_items(hover);
    draw_credits();
    draw_pointer();
    release_bitmap(back_page);
    present_page(0);
    return hover;
}

void start_fade_out()
{
    std::memcpy(work_palette, menu_palette, sizeof(PALETTE));
    fade_out_frames = FADE_FRAMES;
}

// A click on an item: its sound, then its screen or the fade to black.
void act_on_item(int item)
{
    if (item == MENU_PLAY && !current_list_playable()) {
        // The options screen shows this list as missing; a game of it
        // would end before it began.
        play_effect(SFX_REFUSED, 1000);
        wait_buttons_released(1);
        return;
    }
    play_effect(item == 5 ? SFX_LEAVE : SFX_CLICK, 1000);
    if (item == 3)
        show_list_high_scores();
    else if (item == 4)
        options_screen();
    else
        start_fade_out();
}

} // namespace

int menu_item_at(int px, int py)
{
    for (int i = 0; i < MENU_ITEMS; i++) {
        BITMAP* mask = static_cast<BITMAP*>(front_data[menu_item_lit_objects[i]].dat);
        int left = menu_item_positions[i][0], top = menu_item_positions[i][1];
        if (px > left && px < left + mask->w && py > top && py < top + mask->h)
            return getpixel(mask, px - left, py - top) != 0 ? i + 1 : 0;
    }
    return 0;
}

void note_hover_item(int hover)
{
    if (hover == 0 || hover == last_hover_item)
        return;
    play_effect(SFX_HOVER, 1000);
    last_hover_item = hover;
}

// Dark for the first 10 ticks, brightening over 64, holding, then fading
// over the last 64: entries 112..127 are the green ramp.
int credit_colour(int timer)
{
    int c = 127;
    if (timer <= 63)
        c = 112 + timer / 4;
    if (timer > 236)
        c = 127 - (timer - 236) / 4;
    if (timer >= 300)
        c = 0;
    return c;
}

void follow_beat(int s)
{
    if (s < 0) {
        last_beat_sample = 0;
        return;
    }
    if (s == 5 && last_beat_sample != 5)
        logo_y = 14;
    if (s == 4 && last_beat_sample != 4)
        logo_y = 8;
    last_beat_sample = s;
}

void fade_palette_step()
{
    for (int i = 0; i < PAL_SIZE; i++) {
        RGB& c = work_palette[i];
        if (c.r)
            c.r--;
        if (c.g)
            c.g--;
        if (c.b)
            c.b--;
    }
    set_palette(work_palette);
}

// Back from a screen the menu opened: black pages under the menu's palette,
// and nothing still held that the menu would act on.
static void back_to_menu()
{
    clear_bitmap(back_page);
    present_page(0);
    clear_bitmap(back_page);
    set_palette(menu_palette);
    wait_buttons_released(1);
    wait_key_released(KEY_ESC);
}

void show_list_high_scores()
{
    const char* prefix = list_path_prefix();
    wait_buttons_released(1);
    show_high_scores(prefix, 0, 0);
    back_to_menu();
}

// F1 or H: the how-to-play pages, then the menu as it was.
static void show_help_from_menu()
{
    show_how_to_play();
    back_to_menu();
}

int menu_loop()
{
    pointer_x = mouse_x;
    pointer_y = mouse_y;
    credit_timer = 0;
    credit_line = 0;
    last_hover_item = 0;
    fade_out_frames = -1;
    star_tilt = 100;
    logo_y = 0;
    start_screen_input();
    for (;;) {
        int hover = draw_menu_frame();
        if (fade_out_frames > -1) {
            fade_out_frames--;
            fade_palette_step();
            if (fade_out_frames == 0) {
                wait_buttons_released(7);
                return hover;
            }
        } else if (key_held(KEY_ESC)) {
            wait_key_released(KEY_ESC);
            return MENU_LEAVE;
        } else if (key_held(KEY_F1) || key_held(KEY_H)) {
            show_help_from_menu();
        } else if ((buttons_held() & 1) && hover) {
            act_on_item(hover);
        }
        if (tick_count.load() == 0)
            wait_for_tick();
    }
}
