#include "game/level_logic.h"

#include <allegro.h>

#include "game/barrels.h"
#include "game/board.h"
#include "game/palette_fades.h"
#include "game/path_swapping.h"
#include "shell/input_gate.h"
#include "shell/mod_player.h"
#include "shell/sound.h"

enum {
    SWAP_COOLDOWN_TICKS = 120,
    STATUS_X = 320,          // half the screen's width
    STATUS_Y = 10,
    STATUS_LIFE = 1000,
    PAUSE_BOX_SHOWN = 4,
    PAUSE_BOX_CLOSING = -4,
};

static char low_time_text[] = "LOW TIME";
static char short_supply_text[] = "Not enough barrels left to win!";

static void set_status(char* text)
{
    floating_texts[STATUS_TEXT] = {text, STATUS_X, STATUS_Y, -1, 1, STATUS_LIFE};
}

static void clear_status()
{
    floating_texts[STATUS_TEXT] = {};
}

void start_level_state()
{
    held_path = 0;
    held_col = held_row = 0;
    click_state = 0;
    swap_cooldown = 0;
    swap_cooldown_length = SWAP_COOLDOWN_TICKS;
    clear_pending_cells();
    step_timer = 0;
    barrels_home = 0;
    free_barrel_list();
    paused = 0;
    pause_key_down = 0;
    pause_box = 0;
    clear_floating_texts();
}

void free_level_state()
{
    free_barrel_list();
    clear_floating_texts();
    free_collision_table();
    clear_pending_cells();
}

// Each press of the left button gives exactly one click. A press during the
// cooldown stays pending, even if the button is let go meanwhile, and is
// carried out at the pointer position of the step in which the cooldown ends.
static void take_click()
{
    bool down = (buttons_held() & 1) != 0;
    if (down && click_state == 0)
        click_state = 1;
    else if (!down && click_state == 2)
        click_state = 0;
    if (click_state == 1 && swap_cooldown == 0) {
        click_cell(frame_mouse_x, frame_mouse_y);
        click_state = 2;
    }
}

int simulation_step()
{
    if (swap_cooldown != 0)
        swap_cooldown = swap_cooldown > 0 ? swap_cooldown - 1 : 0;
    take_click();
    release_barrels();
    move_barrels();
    check_collisions();
    age_floating_texts();
    check_barrel_supply();
    return tick_end_timers();
}

void check_barrel_supply()
{
    clear_status();
    // Counts come from the level file unchecked; sum them without overflow.
    long long supply = barrels_on_board(), needed = 0;
    for (int i = 0; i < FIRST_END_POINT; i++)
        supply += points[i].count;
    for (int i = FIRST_END_POINT; i < POINT_COUNT; i++)
        needed += points[i].count;
    if (supply < needed)
        set_status(short_supply_text);
}

int tick_end_timers()
{
    for (int i = FIRST_END_POINT; i < POINT_COUNT; i++) {
        point_record& end = points[i];
        if (end.col == -1 || end.count == 0)
            continue;
        if (end.timer <= 0)
            return LEVEL_LOST;
        if (--end.timer < LOW_TIME_TICKS)
            set_status(low_time_text);
    }
    return LEVEL_GOES_ON;
}

// F1 toggles once per press, however long it is held.
static void handle_pause_key()
{
    if (!key_held(KEY_F1)) {
        pause_key_down = 0;
        return;
    }
    if (pause_key_down)
        return;
    paused = 1 - paused;
    pause_key_down = 1;
    if (paused) {
        pause_box = PAUSE_BOX_SHOWN;
        pause_mod();
    } else {
        pause_box = PAUSE_BOX_CLOSING;
        resume_mod();
    }
    set_pause_palette(paused);
}

// Made whether or not the level is paused. A level without barrels anywhere
// is lost before its end points are looked at; ESC only counts while the
// level is undecided.
static int end_test()
{
    int to_release = 0, needed = 0;
    for (int i = 0; i < FIRST_END_POINT; i++)
        to_release += points[i].count != 0;
    for (int i = FIRST_END_POINT; i < POINT_COUNT; i++)
        needed += points[i].count != 0;
    if (to_release == 0 && !barrel_list) {
        play_effect(SFX_LEVEL_LOST, 1000);
        return LEVEL_LOST;
    }
    if (needed == 0) {
        play_effect(SFX_LEVEL_WON, 1000);
        return LEVEL_WON;
    }
    return key_held(KEY_ESC) ? LEVEL_ABANDONED : LEVEL_GOES_ON;
}

int update_level()
{
    frame_mouse_x = mouse_x;
    frame_mouse_y = mouse_y;
    if (!paused) {
        int steps = key_held(KEY_A) ? FAST_FORWARD_STEPS : 1;
        for (int i = 0; i < steps; i++) {
            if (simulation_step() == LEVEL_LOST) {
                play_effect(SFX_LEVEL_LOST, 1000);
                return LEVEL_LOST;
            }
        }
    }
    handle_pause_key();
    return end_test();
}
