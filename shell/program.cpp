#include "shell/program.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/level_editor.h"
#include "frontend/how_to_play.h"
#include "frontend/main_menu.h"
#include "game/game_sequence.h"
#include "level/level_lists.h"
#include "shell/common_data.h"
#include "shell/mod_player.h"
#include "shell/pages.h"
#include "shell/paths.h"
#include "shell/preferences.h"
#include "shell/tick.h"

DATAFILE* common_datafile = nullptr;
FONT* common_font = nullptr;

int flip_type_from_args(int argc, char** argv)
{
    if (argc < 2)
        return 0;
    if (std::strcmp(argv[1], "-fliptype3") == 0)
        return 3;
    if (std::strcmp(argv[1], "-fliptype4") == 0)
        return 4;
    return 0;
}

static void report_no_screen()
{
    allegro_exit();
    std::puts("Couldn't open screen in 640*480*8");
}

static void start_sound()
{
    reserve_voices(16, -1);
    if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) < 0) {
        std::printf("Error initializing sound card");
        std::fflush(stdout);
    }
    install_mod(12);
}

// Developer hook for end-to-end tests: with KEGTON_START=game (or editor)
// the program plays one game of the current list (or runs the level editor)
// at once, then leaves as if the menu's leave item had been chosen.
static bool start_with(const char* what)
{
    const char* start = std::getenv("KEGTON_START");
    return start && std::strcmp(start, what) == 0;
}

static void main_loop()
{
    if (start_with("game")) {
        run_game_sequence();
        return;
    }
    if (start_with("editor")) {
        run_level_editor(1);
        return;
    }
    // The very first start (no preferences yet) explains the game first.
    if (!preferences_file_found)
        show_how_to_play();
    for (;;) {
        int choice = run_main_menu(common_datafile);
        if (choice == MENU_PLAY)
            run_game_sequence();
        else if (choice == MENU_EDITOR)
            run_level_editor(1);
        else if (choice == MENU_LEAVE)
            return;
    }
}

static void shut_down()
{
    clear_bitmap(back_page);
    present_page(0);
    clear_bitmap(back_page);
    present_page(1);
    remove_tick();
    destroy_pages();
    if (common_datafile)
        unload_datafile(common_datafile);
    common_datafile = nullptr;
    save_preferences();
}

int run_program(int argc, char** argv)
{
    // Without a usable system driver (no display at all) the library cannot
    // install its timer; going on would crash, so this ends like a display
    // that cannot be opened.
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        std::puts("Couldn't open screen in 640*480*8");
        return 0;
    }
    install_keyboard();
    install_timer();
    install_mouse();

    load_level_catalogue();
    load_preferences();

    flip_type = flip_type_from_args(argc, argv);
    start_sound();

    back_page = upper_page = lower_page = spare_page = nullptr;
    if (set_gfx_mode(GFX_AUTODETECT, 640, 480, 0, 960) != 0) {
        report_no_screen();
        return 0;
    }
    if (create_pages(screen) != 0)
        return 0;
    present_page(0);
    present_page(1);

    common_datafile = load_datafile(to_host_path("KDATA\\COMMON.DAT").text);
    if (!common_datafile)
        return 0;

    install_tick();
    common_font = static_cast<FONT*>(common_datafile[COMMON_FONT].dat);
    if (mousespeed != 0)
        set_mouse_speed(mousespeed, mousespeed);

    main_loop();
    shut_down();
    return 0;
}
