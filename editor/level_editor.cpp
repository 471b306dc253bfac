// The editor's command loop: one frame per pass, then every key and the
// left button tested in a fixed order, each held one carrying out its
// command on the cell under the mouse.
#include "editor/level_editor.h"

#include <allegro.h>

#include "editor/editor_commands.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_drawing.h"
#include "editor/editor_files.h"
#include "editor/editor_tileset.h"
#include "game/board.h"
#include "game/hex_geometry.h"
#include "game/level_run.h"
#include "level/level_file.h"
#include "shell/input_gate.h"
#include "shell/pages.h"
#include "shell/waiting.h"

namespace {

const char test_level_path[] = "KDATA\\TESTXYZ.KGT";

void report_play_result(int result)
{
    const char* message = nullptr;
    if (result == 3)
        message = "You ESCAPEd that level";
    else if (result == 1)
        message = "Level completed successfully";
    else if (result == 2)
        message = "You failed that level!";
    if (!message)
        return;
    show_mouse(screen);
    alert(message, nullptr, nullptr, "&OK", nullptr, 'o', 0);
    show_mouse(nullptr);
}

// A key that closed a dialog, an alert or the file selector is usually
// still held, and keys typed into it may be too: none of them may go on to
// act as an editor command (ESC would end the editor as well).
void after_dialog()
{
    start_screen_input();
}

void point_keys(cell_coord cell)
{
    for (int n = 1; n <= POINT_COUNT; n++) {
        int scancode = KEY_1 + n - 1;
        if (!key_held(scancode))
            continue;
        toggle_point(cell.col, cell.row, n);
        wait_key_released(scancode);
    }
}

void cell_keys(cell_coord cell)
{
    if (key_held(KEY_T)) {
        play_test();
        after_dialog();
    }
    if (key_held(KEY_0)) {
        toggle_fixed_frame();
        wait_key_released(KEY_0);
    }
    if (key_held(KEY_9)) {
        toggle_fixed_cell(cell.col, cell.row);
        wait_key_released(KEY_9);
    }
    point_keys(cell);
}

void command_keys()
{
    if (key_held(KEY_F1)) {
        show_editor_help();
        after_dialog();
    }
    struct {
        int scancode;
        void (*command)();
        bool wait_first;
    } const commands[] = {
        {KEY_F3, change_tileset, false},        {KEY_F4, load_level_command, false},
        {KEY_F5, save_level_command, false},    {KEY_F6, edit_level_properties, true},
        {KEY_F7, edit_level_name, true},        {KEY_F8, edit_level_author, true},
    };
    for (const auto& c : commands) {
        if (!key_held(c.scancode))
            continue;
        if (c.wait_first)
            wait_key_released(c.scancode);
        c.command();
        after_dialog();
    }
}

void step_key(int scancode, void (*step)(int), int by)
{
    if (!key_held(scancode))
        return;
    step(by);
    wait_key_released(scancode);
}

void value_keys()
{
    step_key(KEY_UP, step_place_mode, -1);
    step_key(KEY_DOWN, step_place_mode, 1);
    step_key(KEY_LEFT, step_place_value, -1);
    step_key(KEY_RIGHT, step_place_value, 1);
    if (key_held(KEY_SPACE)) {
        info_overlay_on = 1 - info_overlay_on;
        wait_key_released(KEY_SPACE);
    }
}

void one_pass()
{
    show_mouse(nullptr);
    present_page(0);
    clear_bitmap(back_page);
    int mx = mouse_x, my = mouse_y;
    draw_editor_frame(back_page, mx, my);
    cell_coord cell = pixel_to_cell(mx, my);
    cell_keys(cell);
    command_keys();
    value_keys();
    if (buttons_held() & 1)
        place_value(cell.col, cell.row);
    // The loop redraws as fast as it can; a millisecond's rest keeps it from
    // taking a whole core.
    yield_cpu();
}

void leave_editor()
{
    set_mouse_sprite(nullptr);
    editor_unload_tileset();
    editor_level_tileset_loader = nullptr;
}

}  // namespace

void play_test()
{
    if (save_level_file(test_level_path) != 0) {
        present_page(1);
        show_mouse(screen);
        alert("Error saving temporary level file:", test_level_path, "Unable to playtest", "&OK", nullptr, 'o', 0);
        show_mouse(nullptr);
        return;
    }
    score = 0;
    int result = run_level(test_level_path, -1, 9999999);
    present_page(1);
    editor_set_tileset_palette();
    report_play_result(result);
    wait_key_released(KEY_ESC);
}

int run_level_editor(int tileset_number)
{
    reset_editor_state(SCREEN_W, SCREEN_H);
    editor_level_tileset_loader = editor_load_tileset;
    if (editor_load_tileset(nullptr, tileset_number) != 0) {
        leave_editor();
        return -1;
    }
    clear_bitmap(screen);
    gui_bg_color = makecol(255, 255, 255);
    gui_mg_color = makecol(127, 127, 127);
    gui_fg_color = makecol(0, 0, 0);
    editor_reset_level();
    show_mouse(nullptr);
    // The click that chose the editor in the menu must not paint a cell.
    start_screen_input();
    while (!key_held(KEY_ESC))
        one_pass();
    leave_editor();
    return 0;
}
