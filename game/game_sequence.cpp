#include "game/game_sequence.h"

#include <algorithm>
#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "game/board.h"
#include "game/ending.h"
#include "game/level_run.h"
#include "level/level_lists.h"
#include "scores/high_score_file.h"
#include "scores/high_score_screen.h"
#include "shell/common_data.h"
#include "shell/input_gate.h"
#include "shell/mod_player.h"
#include "shell/music.h"
#include "shell/pages.h"
#include "shell/preferences.h"
#include "shell/waiting.h"

int current_level = 0;

enum {
    LEVEL_WON = 1,
    START_TITLE_Y = 100,
    START_FIRST_ROW_Y = 130,
    START_ROW_HEIGHT = 30,
    START_CLICK_TOP = 125,       // rows are hit from 5 pixels above their text
    START_CLICK_HALF_WIDTH = 100,
    START_TEXT_HEIGHT = 16,      // the common font's line
    START_TITLE_COLOUR = 1,
    START_HINT_MARGIN = 32,      // the hint's top, above the foot of the screen
};

// --- start-level screen -------------------------------------------------------

int start_row_at(int x, int y, int screen_w, int screen_h, int progress, int step)
{
    if (step <= 0 || progress < 0)
        return -1;
    int centre = screen_w / 2;
    if (x <= centre - START_CLICK_HALF_WIDTH || x >= centre + START_CLICK_HALF_WIDTH)
        return -1;
    if (y <= START_CLICK_TOP)
        return -1;
    int row = (y - START_CLICK_TOP) / START_ROW_HEIGHT;
    if (row > progress / step)
        return -1;
    // A row whose text would not fit on the screen is not offered.
    if (START_FIRST_ROW_Y + START_ROW_HEIGHT * row + START_TEXT_HEIGHT > screen_h)
        return -1;
    return row;
}

int start_screen_choice(int buttons, bool escape, int x, int y, int screen_w, int screen_h, int progress, int step)
{
    if (escape || (buttons & 2))
        return START_CANCELLED;
    if (!(buttons & 1))
        return START_NO_CHOICE;
    int row = start_row_at(x, y, screen_w, screen_h, progress, step);
    return row < 0 ? START_NO_CHOICE : row;
}

static void set_start_level_palette()
{
    PALETTE p;
    for (int i = 0; i < PAL_SIZE; i++)
        p[i] = RGB{0, 0, 0, 0};
    p[START_TITLE_COLOUR] = RGB{56, 56, 20, 0};
    // The font's glyph colours as greys, brightest at the top of a glyph.
    for (int k = 0; k < 8; k++) {
        unsigned char grey = static_cast<unsigned char>(63 - 3 * k);
        p[176 + k] = RGB{grey, grey, grey, 0};
    }
    p[255] = RGB{63, 63, 63, 0};
    set_palette(p);
}

static void draw_start_level_rows(int progress, int step)
{
    int centre = back_page->w / 2;
    textout_centre_ex(back_page, common_font, "Select starting level:", centre, START_TITLE_Y,
                      START_TITLE_COLOUR, -1);
    for (int k = 0; k <= progress; k += step) {
        char text[32];
        if (k == 0)
            std::strcpy(text, "New game (level one)");
        else
            std::snprintf(text, sizeof text, "Level %d", k + 1);
        int row = k / step;
        textout_centre_ex(back_page, common_font, text, centre,
                          START_FIRST_ROW_Y + START_ROW_HEIGHT * row, -1, -1);
    }
    // The way back, at the foot of the screen unless the rows reach down there.
    int rows_end = START_FIRST_ROW_Y + START_ROW_HEIGHT * (progress / step) + START_TEXT_HEIGHT;
    int hint_y = back_page->h - START_HINT_MARGIN;
    if (rows_end < hint_y - START_ROW_HEIGHT)
        textout_centre_ex(back_page, common_font, "ESC or right click: back to the menu", centre, hint_y,
                          START_TITLE_COLOUR, -1);
}

int choose_start_level()
{
    int progress = list_progress[levlistnum], step = progress_step;
    clear_bitmap(back_page);
    present_page(0);
    clear_bitmap(back_page);
    set_start_level_palette();
    draw_start_level_rows(progress, step);
    BITMAP* drawn = back_page;
    present_page(0);
    blit(drawn, back_page, 0, 0, 0, 0, drawn->w, drawn->h);
    present_page(1);
    start_screen_input();
    // The library's arrow takes its colours when it is made: after the
    // palette, so that it is black and white here.
    set_mouse_sprite(nullptr);
    show_mouse(screen);
    int row;
    while ((row = start_screen_choice(buttons_held(), key_held(KEY_ESC), mouse_x, mouse_y, drawn->w, drawn->h,
                                      progress, step)) == START_NO_CHOICE)
        yield_cpu();
    show_mouse(nullptr);
    // The level's intro screen behind ends on a click, and the title behind
    // a cancelled choice on a key: neither may see this one.
    wait_buttons_released(3);
    wait_key_released(KEY_ESC);
    return row == START_CANCELLED ? START_CANCELLED : row * step;
}

// --- the sequence -------------------------------------------------------------

sequence_end sequence_end_for(int levels_played, int last_level, int level_total, int last_result)
{
    bool completed = levels_played > 0 && last_level == level_total && last_result == LEVEL_WON;
    return sequence_end{completed, completed ? HIGH_SCORE_LIST_DONE : last_level};
}

static void start_game_music(const char* base)
{
    game_music = nullptr;
    if (modvol == 0)
        return;
    game_music = load_music_track(base);
    if (game_music) {
        play_mod(game_music, 1);
        set_mod_volume(modvol);
    }
}

static void stop_game_music()
{
    if (!game_music)
        return;
    stop_mod();
    destroy_mod(game_music);
    game_music = nullptr;
}

void run_game_sequence()
{
    if (load_list_control() != 0)
        return;
    char prefix[CATALOGUE_NAME_MAX + 16];
    std::snprintf(prefix, sizeof prefix, "%s", list_path_prefix());
    start_game_music("INGAME");

    score = 0;
    current_level = 0;
    // A step of 0 records no progress; a stored value then comes from an
    // edited file, and the game starts at level 1.
    if (list_progress[levlistnum] != 0 && progress_step != 0)
        current_level = choose_start_level();
    if (current_level == START_CANCELLED) {
        // Backed out before the first level: no game, nothing to rank.
        current_level = 0;
        stop_game_music();
        return;
    }

    int played = 0, result = 0;
    while (current_level < level_count) {
        current_level++;
        char path[sizeof prefix + 16];
        std::snprintf(path, sizeof path, "%sLEVEL%02d", prefix, current_level);
        int best = best_score_for_list(prefix);
        result = run_level(path, current_level, best);
        played++;
        if (result != LEVEL_WON)
            break;
        // What a loss at the next level would record, written at once, so
        // that a game ended by the window's close button or a signal keeps it.
        update_list_progress(std::min(current_level + 1, level_count));
        save_preferences();
    }

    stop_game_music();
    start_game_music("HIGHSC");
    sequence_end end = sequence_end_for(played, current_level, level_count, result);
    if (end.show_ending)
        show_ending();
    show_high_scores(prefix, score, end.high_score_level);
    update_list_progress(current_level);
    stop_game_music();
}
