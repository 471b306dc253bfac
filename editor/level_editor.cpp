// The editor's command loop: one frame per pass, then every key and the
// left button tested in a fixed order, each held one carrying out its
// command on the cell under the mouse.
#include "editor/level_editor.h"

#include <allegro.h>
#include <cstdio>

#include "editor/editor_changes.h"
#include "editor/editor_commands.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_drawing.h"
#include "editor/editor_files.h"
#include "editor/editor_tileset.h"
#include "game/board.h"
#include "game/hex_geometry.h"
#include "game/level_run.h"
#include "level/level_file.h"
#include "level/tileset.h"
#include "shell/input_gate.h"
#include "shell/leaving.h"
#include "shell/pages.h"
#include "shell/paths.h"
#include "shell/waiting.h"

namespace {

const char test_level_path[] = "KDATA\\TESTXYZ.KGT";

void report_play_result(int result)
{
    const char* message = nullptr;
    const char* problem = nullptr;
    const char* detail = nullptr;
    if (result == 3)
        message = "You ESCAPEd that level";
    else if (result == 1)
        message = "Level completed successfully";
    else if (result == 2)
        message = "You failed that level!";
    else {
        message = "This level cannot be played:";
        problem = play_test_problem(test_level_path, &detail);
        // The game's tileset has come and gone: the editor's colours back.
        editor_set_tileset_palette();
    }
    show_mouse(screen);
    alert(message, problem, detail, "&OK", nullptr, 'o', 0);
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
        {KEY_F5, [] { save_level_command(); }, false},    {KEY_F6, edit_level_properties, true},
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

// The editor's picture changes only through input: the pointer moving, a
// button or key held, or what a command did (a dialog drawn over it, a new
// tileset). A pass redraws and presents only then, and once more after the
// last input so that what it changed shows; otherwise it only waits.
int last_pointer_x = -1, last_pointer_y = -1;
bool redraw_next = true;

bool any_key_held()
{
    for (int k = 1; k < KEY_MAX; k++)
        if (key[k])
            return true;
    return false;
}

bool frame_needed(int mx, int my)
{
    bool active = mouse_b || any_key_held() || keypressed();
    bool needed = redraw_next || active || mx != last_pointer_x || my != last_pointer_y;
    redraw_next = active;
    last_pointer_x = mx;
    last_pointer_y = my;
    return needed;
}

void one_pass()
{
    int mx = mouse_x, my = mouse_y;
    if (frame_needed(mx, my)) {
        show_mouse(nullptr);
        clear_bitmap(back_page);
        draw_editor_frame(back_page, mx, my);
        present_page(0);
    }
    cell_coord cell = pixel_to_cell(mx, my);
    cell_keys(cell);
    command_keys();
    value_keys();
    if (buttons_held() & 1)
        place_value(cell.col, cell.row);
    // At most one pass a tick: the wait sleeps until the next one.
    yield_cpu();
}

// ESC, or the window's close button, leaves once unsaved changes are saved
// or given up. The editor holds close requests (see run_level_editor); one
// that is answered with Cancel is dropped, any other is carried out by the
// program as soon as the editor has returned.
bool leave_requested()
{
    bool closing = pending_leave() == LEAVE_CLOSE;
    if (!closing && !key_held(KEY_ESC))
        return false;
    redraw_next = true; // the question is drawn over the editor
    if (!closing)
        wait_key_released(KEY_ESC);
    if (editor_may_discard_changes())
        return true;
    if (closing)
        cancel_leave_request();
    return false;
}

void leave_editor()
{
    forget_editor_changes();
    set_close_guard(false);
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
    // A scratch file: it would only crowd the load and save lists.
    std::remove(to_host_path(test_level_path).text);
    wait_key_released(KEY_ESC);
}

const char* play_test_problem(const char* path, const char** detail)
{
    *detail = nullptr;
    if (load_game_level(path) != 0)
        return "its file cannot be read back.";
    const char* problem = "the game could not set it up.";
    // The level's own reader loads the tileset without telling whether it
    // could: ask again.
    if (level_tileset[0] != '\0' && load_tileset(level_tileset, -1) != 0) {
        problem = "its tileset cannot be loaded:";
        *detail = level_tileset;
    } else if (!tileset_can_draw_level()) {
        problem = "its tileset lacks pictures it needs.";
    }
    unload_tileset();
    return problem;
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
    mark_editor_level_saved(nullptr);
    // A close request waits for the question about unsaved changes.
    set_close_guard(true);
    show_mouse(nullptr);
    // The click that chose the editor in the menu must not paint a cell.
    start_screen_input();
    redraw_next = true;
    while (!leave_requested())
        one_pass();
    leave_editor();
    return 0;
}
