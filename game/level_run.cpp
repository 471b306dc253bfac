#include "game/level_run.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>

#include "game/board.h"
#include "game/board_drawing.h"
#include "game/level_decided.h"
#include "game/level_hint.h"
#include "game/level_logic.h"
#include "game/palette_fades.h"
#include "level/level_lists.h"
#include "level/tileset.h"
#include "shell/atomic_save.h"
#include "shell/common_data.h"
#include "shell/input_gate.h"
#include "shell/pages.h"
#include "shell/paths.h"
#include "shell/tick.h"
#include "shell/waiting.h"

enum {
    PAGE_W = 640,
    PAGE_H = 480,
    GAUGE_SHEET_SIZE = 256,
    INTRO_TICKS = 400,          // the intro stays this long ...
    INTRO_CLICK_AFTER = 20,     // ... unless clicked after this many ticks
    INTRO_TEXT_FIRST = 176,     // the font's eight shades
    INTRO_TEXT_SHADES = 8,
};

static const char* const SCREENSHOT_PATH = "KTNSS3.BMP";

// The font the shell had when the run began: a tileset with a font replaces
// common_font, and it must not point into the tileset once that is gone.
static FONT* font_before_run = nullptr;

// ---- Readiness of the tileset ----------------------------------------------

// A cell value outside 0..15 has no picture and draws nothing; a value in
// range needs its sprite (0 means none for paths and overlays).
static bool has_cell_picture(RLE_SPRITE* const table[16], int value, bool zero_is_none)
{
    if (value < 0 || value > 15 || (zero_is_none && value == 0))
        return true;
    return table[value] != nullptr;
}

bool tileset_can_draw_level()
{
    if (!level_palette || !pointer_sprite || !busy_pointer_sprite || !outline_no ||
        !outline_yes || !outline_swap || !panel_sprite || !bara_sprite[0] ||
        !barb_sprite[0] || !barc_sprite[0])
        return false;
    for (int frame = 0; frame < 8; frame++)
        if (!barx_sprite[frame])
            return false;
    for (const auto& row : board)
        for (const board_cell& cell : row)
            if (!has_cell_picture(back_sprite, cell.back, false) ||
                !has_cell_picture(path_sprite, cell.path, true) ||
                !has_cell_picture(over_sprite, cell.over, true))
                return false;
    return true;
}

// ---- Resources of the run --------------------------------------------------

void destroy_level_bitmaps()
{
    if (board_picture)
        destroy_bitmap(board_picture);
    if (gauge_sheet)
        destroy_bitmap(gauge_sheet);
    board_picture = nullptr;
    gauge_sheet = nullptr;
}

int make_level_bitmaps()
{
    board_picture = create_bitmap(PAGE_W, PAGE_H);
    gauge_sheet = create_bitmap(GAUGE_SHEET_SIZE, GAUGE_SHEET_SIZE);
    if (!board_picture || !gauge_sheet) {
        destroy_level_bitmaps();
        return -1;
    }
    clear_bitmap(board_picture);
    draw_gauge_frames();
    clear_dirty_rects();
    return 0;
}

static void release_tileset()
{
    unload_tileset();
    common_font = font_before_run;
}

// Everything but the fade: shared by the end of a level and a failed set-up.
static void release_run()
{
    release_tileset();
    destroy_level_bitmaps();
    free_level_state();
    clear_dirty_rects();
}

// ---- Intro -----------------------------------------------------------------

bool intro_finished(int ticks, int buttons)
{
    // The first ticks ignore the button, so that a click still held from the
    // screen before does not skip the intro unseen.
    return ticks >= INTRO_TICKS || ((buttons & 1) && ticks > INTRO_CLICK_AFTER);
}

static void set_intro_palette()
{
    PALETTE intro;
    for (int i = 0; i < PAL_SIZE; i++)
        intro[i].r = intro[i].g = intro[i].b = intro[i].filler = 0;
    for (int i = 0; i < INTRO_TEXT_SHADES; i++) {
        unsigned char grey = static_cast<unsigned char>(63 - 3 * i);
        intro[INTRO_TEXT_FIRST + i].r = intro[INTRO_TEXT_FIRST + i].g =
            intro[INTRO_TEXT_FIRST + i].b = grey;
    }
    set_palette(intro);
}

static void intro_text(const char* text, int y)
{
    textout_centre_ex(back_page, common_font, text, PAGE_W / 2, y, -1, -1);
}

static void draw_intro_texts(int level_number)
{
    char line[64 + LEVEL_TEXT_MAX];
    if (level_number >= 0) {
        intro_text(list_title, 100);
        std::snprintf(line, sizeof line, "Level %d of %d:", level_number, level_count);
        intro_text(line, 160);
    } else {
        intro_text("Playtesting level", 160);
    }
    intro_text(level_name, 200);
    // A teaching level's hint sits between its name and its maker.
    for (int i = 0; i < level_hint_lines; i++)
        intro_text(level_hint[i], 244 + 24 * i);
    std::snprintf(line, sizeof line, "Made by %s", level_author);
    intro_text(line, 340);
}

void show_level_intro(int level_number)
{
    clear_bitmap(back_page);
    present_page(0);
    clear_bitmap(back_page);
    draw_intro_texts(level_number);
    set_intro_palette();
    present_page(0);
    reset_ticks();
    start_screen_input();
    while (!intro_finished(tick_count.load(), buttons_held()))
        yield_cpu();
    reset_ticks();
}

// ---- Set-up, loop and end --------------------------------------------------

void paint_board_everywhere()
{
    draw_board_picture(board_picture);
    present_page(0);
    draw_board_picture(back_page);
    present_page(0);
    draw_board_picture(back_page);
}

void take_level_colours()
{
    colour_red = makecol(255, 0, 0);
    colour_yellow = makecol(255, 255, 0);
    colour_green = makecol(0, 255, 0);
    recolour_gauge_sheet();
}

int set_up_level(const char* path, int level_number)
{
    if (load_game_level(path) != 0)
        return -1;
    load_level_hint(path);
    // A tileset without the pictures the level needs cannot be shown; say so
    // before the intro rather than draw from empty slots.
    if (!tileset_can_draw_level())
        return -1;
    show_level_intro(level_number);
    paint_board_everywhere();
    start_level_state();
    fade_in_level();
    take_level_colours();
    reset_ticks();
    return 0;
}

void end_level()
{
    fade_out_level();
    release_run();
}

// F10: the back page holds the frame before the one on view; the game stands
// still while the key is held and catches up on the ticks afterwards.
static void take_screenshot()
{
    BITMAP* shot = create_sub_bitmap(back_page, 0, 0, PAGE_W, PAGE_H);
    if (shot) {
        host_path path = to_host_path(SCREENSHOT_PATH);
        if (!save_bmp_atomically(path.text, shot, level_palette))
            report_failed_save(path.text);
        destroy_bitmap(shot);
    }
    wait_key_released(KEY_F10);
}

// With KEGTON_FRAME_STATS set, a level reports on stderr how many updates
// and frames it ran: at 60 updates a second, frames * 60 / updates is the
// frame rate. A developer's measuring aid; players never see it.
static void report_frame_stats(long updates, long frames)
{
    if (std::getenv("KEGTON_FRAME_STATS"))
        std::fprintf(stderr, "level updates=%ld frames=%ld\n", updates, frames);
}

static int play_level()
{
    long updates = 0, frames = 0;
    // The click that ended the intro must not also pick up a path.
    start_screen_input();
    for (;;) {
        while (tick_count.load() != 0) {
            int result = update_level();
            updates++;
            if (result != LEVEL_GOES_ON) {
                report_frame_stats(updates, frames);
                return result;
            }
            consume_tick();
        }
        draw_frame();
        frames++;
        if (key_held(KEY_F10))
            take_screenshot();
        // Nothing moves between ticks: sleep rather than draw it again.
        while (tick_count.load() == 0)
            yield_cpu();
    }
}

int run_level(const char* path, int level_number, int beat)
{
    run_level_number = level_number;
    score_to_beat = beat;
    font_before_run = common_datafile
                          ? static_cast<FONT*>(common_datafile[COMMON_FONT].dat)
                          : common_font;
    if (make_level_bitmaps() != 0)
        return -1;
    // The level draws its own pointer. A caller that wants the library's
    // pointer afterwards shows it again.
    show_mouse(nullptr);
    set_palette(black_palette);
    int result = -1;
    int score_before = score;
    if (set_up_level(path, level_number) == 0) {
        result = play_level();
        if (result == LEVEL_WON || result == LEVEL_LOST)
            show_level_decided(result, score - score_before);
        end_level();
    } else {
        release_run();
    }
    return result;
}
