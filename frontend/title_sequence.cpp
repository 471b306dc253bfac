// The title sequence: over the star field a barrel rolls in, the six logo
// pieces fade in one by one, the logo rises, the barrel drops away, the
// field opens into full depth and the menu items slide in. Then the main
// menu takes over until the player has chosen.
#include <allegro.h>

#include "frontend/front_end.h"
#include "frontend/main_menu.h"
#include "frontend/star_field.h"
#include "shell/common_data.h"
#include "shell/input_gate.h"
#include "shell/mod_player.h"
#include "shell/music.h"
#include "shell/pages.h"
#include "shell/tick.h"
#include "shell/waiting.h"

DATAFILE* front_data = nullptr;
star* front_stars = nullptr;
int logo_x = 90, logo_y = 0;
PALETTE menu_palette;
PALETTE work_palette;

const int logo_piece_objects[LOGO_PIECES] = {COMMON_LOGO_PIECE1, COMMON_LOGO_PIECE2, COMMON_LOGO_PIECE3,
                                             COMMON_LOGO_PIECE4, COMMON_LOGO_PIECE5, COMMON_LOGO_PIECE6};
const int logo_offsets[LOGO_PIECES][2] = {{0, 0}, {96, 32}, {192, 32}, {270, 32}, {360, 0}, {404, 0}};
const int menu_item_positions[MENU_ITEMS][2] = {{226, 245}, {76, 135}, {396, 131}, {70, 304}, {391, 304}};
const int menu_item_objects[MENU_ITEMS] = {COMMON_ITEM1, COMMON_ITEM2, COMMON_ITEM3, COMMON_ITEM4, COMMON_ITEM5};
const int menu_item_lit_objects[MENU_ITEMS] = {COMMON_ITEM1_LIT, COMMON_ITEM2_LIT, COMMON_ITEM3_LIT,
                                               COMMON_ITEM4_LIT, COMMON_ITEM5_LIT};

namespace {

// When each piece fades in and when its own sprite takes over. A piece
// starts fading on the first frame after `fade_after` while fade_phase is
// at most `phase_at_most`, so the fades run once each and in order.
struct piece_timing {
    int phase;          // -1: never faded
    int fade_after;
    int phase_at_most;
    int drawn_after;
};
const piece_timing piece_timings[LOGO_PIECES] = {
    {0, 177, -1, 210}, {1, 268, 0, 300}, {2, 357, 1, 390}, {-1, 0, 0, 480}, {4, 447, 3, 480}, {5, 501, 4, 524},
};

enum { TITLE_END = 910, ITEMS_APPEAR = 810, LOGO_RISES_AFTER = 700, BARREL_REST_X = 356 };

int title_clock;
int barrel_x, barrel_y, barrel_fall_speed;
int fade_level, fade_phase, fade_x, fade_y;
BITMAP* piece_image = nullptr;

const RGB* palette_object(int index) { return static_cast<const RGB*>(front_data[index].dat); }
RLE_SPRITE* sprite_object(int index) { return static_cast<RLE_SPRITE*>(front_data[index].dat); }

void clear_both_pages()
{
    clear_bitmap(back_page);
    present_page(0);
    clear_bitmap(back_page);
}

void black_entries(int first, int last)
{
    for (int i = first; i <= last; i++)
        menu_palette[i] = RGB{0, 0, 0, 0};
}

// One tick of the title's animation.
void step_title_tick()
{
    if (barrel_x < BARREL_REST_X)
        barrel_x++;
    if (barrel_y <= 479 && title_clock > LOGO_RISES_AFTER) {
        barrel_y += barrel_fall_speed;
        barrel_fall_speed++;
    }
    title_clock++;
    consume_tick();
    if (title_clock > LOGO_RISES_AFTER) {
        if (logo_y > 0)
            logo_y -= 2;
        if (star_tilt <= 99)
            star_tilt++;
    }
    if (title_clock == ITEMS_APPEAR) {
        fade_level = 0;
        fade_phase = 6;
        black_entries(144, 255);
        set_palette(menu_palette);
    }
}

void start_due_fades()
{
    for (int i = 0; i < LOGO_PIECES; i++) {
        const piece_timing& t = piece_timings[i];
        if (t.phase >= 0 && title_clock > t.fade_after && fade_phase <= t.phase_at_most)
            start_piece_fade(sprite_object(logo_piece_objects[i]), t.phase, logo_x + logo_offsets[i][0],
                             logo_y + logo_offsets[i][1]);
    }
}

void draw_shown_pieces()
{
    for (int i = 0; i < LOGO_PIECES; i++) {
        if (title_clock <= piece_timings[i].drawn_after)
            continue;
        RLE_SPRITE* piece = sprite_object(logo_piece_objects[i]);
        int x = logo_x + logo_offsets[i][0], y = logo_y + logo_offsets[i][1];
        draw_rle_sprite(back_page, piece, x, y);
        record_redraw_rect(x, y, piece->w, piece->h);
    }
}

// The items slide in from the sides (items 2 and 4 from the left, 3 and 5
// from the right) while their colours rise from black.
void draw_items_fading(int elapsed)
{
    int level = fade_level;
    scale_palette_range(menu_palette, palette_object(COMMON_PAL_MENU), 144, 255, level);
    const int shift[MENU_ITEMS] = {0, level - 100, 100 - level, level - 100, 100 - level};
    for (int i = 0; i < MENU_ITEMS; i++) {
        RLE_SPRITE* item = sprite_object(menu_item_objects[i]);
        int x = menu_item_positions[i][0] + shift[i], y = menu_item_positions[i][1];
        draw_rle_sprite(back_page, item, x, y);
        record_redraw_rect(x, y, item->w, item->h);
    }
    fade_level += elapsed;
    if (fade_level > 100)
        fade_level = -1;
}

void draw_piece_fading(int elapsed)
{
    int source = fade_phase % 2 == 0 ? 0 : 48;
    if (fade_level > 0)
        for (int k = 0; k < 48; k++)
            menu_palette[144 + k] = RGB{static_cast<unsigned char>(scale_component(menu_palette[source + k].r, fade_level)),
                                        static_cast<unsigned char>(scale_component(menu_palette[source + k].g, fade_level)),
                                        static_cast<unsigned char>(scale_component(menu_palette[source + k].b, fade_level)),
                                        0};
    fade_level += 3 * elapsed;
    if (fade_level <= 100)
        masked_blit(piece_image, back_page, 0, 0, fade_x, fade_y, piece_image->w, piece_image->h);
    else
        black_entries(144, 191);
}

// rotate_sprite, with its positions put into 16.16 by multiplication: the
// library's own shifts them, which the barrel's negative x (rolling in from
// the left) must not go through.
static void rotate_sprite_anywhere(BITMAP* page, BITMAP* sprite, int x, int y, fixed angle)
{
    page->vtable->pivot_scaled_sprite_flip(page, sprite, x * 65536 + sprite->w * 32768, y * 65536 + sprite->h * 32768,
                                           sprite->w * 32768, sprite->h * 32768, angle, 65536, FALSE);
}

void draw_barrel()
{
    if (barrel_y > 479)
        return;
    BITMAP* barrel = static_cast<BITMAP*>(front_data[COMMON_BARREL].dat);
    // One turn per 256 pixels rolled, coming to rest upright at x = 356.
    rotate_sprite_anywhere(back_page, barrel, barrel_x, barrel_y, ((barrel_x + 156) % 256) * 65536);
    record_redraw_rect(barrel_x - 2, barrel_y - 2, barrel->w + 4, barrel->h + 4);
}

void draw_title_frame()
{
    int elapsed = tick_count.load();
    while (tick_count.load() != 0)
        step_title_tick();
    erase_dirty_rects();
    draw_star_field(front_stars, elapsed);
    acquire_bitmap(back_page);
    start_due_fades();
    draw_shown_pieces();
    if (fade_level != -1) {
        if (fade_phase == 6)
            draw_items_fading(elapsed);
        else
            draw_piece_fading(elapsed);
    }
    draw_barrel();
    release_bitmap(back_page);
    present_page(0);
    if (fade_level != -1)
        set_palette(menu_palette);
    if (fade_level > 100)
        fade_level = -1;
}

// SPACE, ESC or a click cuts the title short, once it is let go.
bool title_skipped()
{
    if (key_held(KEY_SPACE) || key_held(KEY_ESC)) {
        while (key[KEY_SPACE] || key[KEY_ESC])
            yield_cpu();
        return true;
    }
    if (buttons_held()) {
        wait_buttons_released(7);
        return true;
    }
    return false;
}

void run_title()
{
    start_screen_input();
    reset_ticks();
    title_clock = 0;
    fade_level = -1;
    fade_phase = -1;
    for (;;) {
        draw_title_frame();
        if (title_skipped() || title_clock >= TITLE_END)
            break;
        if (tick_count.load() == 0)
            wait_for_tick();
    }
    if (title_clock < TITLE_END)
        clear_both_pages();
}

void release_front_end()
{
    free_redraw_lists();
    if (piece_image)
        destroy_bitmap(piece_image);
    piece_image = nullptr;
    free_star_field(front_stars);
    front_stars = nullptr;
}

void stop_title_music()
{
    if (!title_music)
        return;
    stop_mod();
    destroy_mod(title_music);
    title_music = nullptr;
}

} // namespace

void build_menu_palette()
{
    const RGB* a = palette_object(COMMON_PAL_LOGO_A);
    const RGB* b = palette_object(COMMON_PAL_LOGO_B);
    const RGB* barrel = palette_object(COMMON_PAL_TITLE_BARREL);
    for (int i = 0; i < 48; i++) {
        menu_palette[i] = a[i];
        menu_palette[48 + i] = b[48 + i];
    }
    // The star field's red, green and blue ramps.
    for (int j = 0; j < 16; j++) {
        menu_palette[96 + j] = RGB{static_cast<unsigned char>(4 * j), static_cast<unsigned char>(2 * j),
                                   static_cast<unsigned char>(2 * j), 0};
        menu_palette[112 + j] = RGB{static_cast<unsigned char>(2 * j), static_cast<unsigned char>(4 * j),
                                    static_cast<unsigned char>(2 * j), 0};
        menu_palette[128 + j] = RGB{static_cast<unsigned char>(2 * j), static_cast<unsigned char>(2 * j),
                                    static_cast<unsigned char>(4 * j), 0};
    }
    for (int i = 144; i < 192; i++)
        menu_palette[i] = RGB{0, 0, 0, 0};
    for (int i = 192; i < 256; i++)
        menu_palette[i] = barrel[i];
}

int scale_component(int c, int level) { return fixtoi(fixmul(itofix(c), level * 65536 / 100)); }

void scale_palette_range(RGB* dst, const RGB* src, int first, int last, int level)
{
    for (int i = first; i <= last; i++)
        dst[i] = RGB{static_cast<unsigned char>(scale_component(src[i].r, level)),
                     static_cast<unsigned char>(scale_component(src[i].g, level)),
                     static_cast<unsigned char>(scale_component(src[i].b, level)), 0};
}

void draw_logo()
{
    for (int i = 0; i < LOGO_PIECES; i++) {
        RLE_SPRITE* piece = sprite_object(logo_piece_objects[i]);
        int x = logo_x + logo_offsets[i][0], y = logo_y + logo_offsets[i][1];
        draw_rle_sprite(back_page, piece, x, y);
        record_redraw_rect(x, y, piece->w, piece->h);
    }
}

// The piece's colours are moved into entries 144..191, whose palette
// values rise from black while the copy is shown.
void start_piece_fade(RLE_SPRITE* sprite, int phase, int x, int y)
{
    clear_bitmap(piece_image);
    draw_rle_sprite(piece_image, sprite, 0, 0);
    int shift = phase % 2 == 0 ? 144 : 96;
    for (int py = 0; py < piece_image->h; py++)
        for (int px = 0; px < piece_image->w; px++) {
            int c = getpixel(piece_image, px, py);
            if (c != 0)
                putpixel(piece_image, px, py, c + shift);
        }
    fade_phase = phase;
    fade_x = x;
    fade_y = y;
    fade_level = 0;
}

int run_main_menu(DATAFILE* data)
{
    front_data = data;
    front_stars = make_star_field();
    piece_image = front_stars ? create_bitmap(96, 128) : nullptr;
    if (!piece_image || make_redraw_lists() != 0) {
        release_front_end();
        return -1;
    }
    // The star field changes a few pixels all over the page every frame:
    // drawn in memory, only those go to the screen.
    use_memory_pages(true);
    clear_bitmap(piece_image);
    star_tilt = 0;
    title_music = nullptr;
    start_title_music();
    clear_both_pages();
    barrel_x = -32;
    barrel_y = 202;
    barrel_fall_speed = 0;
    logo_x = 90;
    logo_y = 170;
    build_menu_palette();
    set_palette(menu_palette);

    run_title();
    for (int i = 144; i < 256; i++)
        menu_palette[i] = palette_object(COMMON_PAL_MENU)[i];
    set_palette(menu_palette);
    int result = menu_loop();
    stop_title_music();
    release_front_end();
    use_memory_pages(false);
    return result;
}
