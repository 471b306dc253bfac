#include "shell/program.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "build_config.h"

#include "editor/level_editor.h"
#include "frontend/how_to_play.h"
#include "frontend/main_menu.h"
#include "game/game_sequence.h"
#include "level/level_lists.h"
#include "shell/command_line.h"
#include "shell/common_data.h"
#include "shell/data_folder.h"
#include "shell/display.h"
#include "shell/leaving.h"
#include "shell/mod_player.h"
#include "shell/pages.h"
#include "shell/paths.h"
#include "shell/preferences.h"
#include "shell/tick.h"

DATAFILE* common_datafile = nullptr;
FONT* common_font = nullptr;

int flip_type_from_args(int argc, char** argv)
{
    return parse_command_line(argc, argv).flip_type;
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
    static bool done = false;
    if (done)
        return;
    done = true;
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

static const char common_datafile_path[] = "KDATA\\COMMON.DAT";

// Without its common datafile the game cannot show anything; say what is
// missing and where it was looked for, and fail.
static int report_missing_data(const char* what)
{
    char folder[1024];
    if (!getcwd(folder, sizeof folder))
        std::strcpy(folder, ".");
    std::fprintf(stderr, "kegton: %s %s/KDATA/COMMON.DAT\n", what, folder);
    std::fprintf(stderr, "kegton: start the game in the folder that holds its KDATA folder (see kegton --help)\n");
    return 1;
}

// Options given on the command line win over the preferences and are kept.
static void apply_display_options(const command_line& c)
{
    if (c.fullscreen >= 0)
        display_fullscreen = c.fullscreen;
    if (c.scale >= 1) {
        display_window_scale = c.scale;
        if (c.fullscreen < 0)
            display_fullscreen = 0;
    }
}

int run_program(int argc, char** argv)
{
    command_line options = parse_command_line(argc, argv);
    if (options.version) {
        std::printf("kegton %s\n", KEGTON_VERSION);
        return 0;
    }
    if (options.error) {
        std::fprintf(stderr, "kegton: cannot use the option %s\n", options.error);
        print_usage(stderr, nullptr);
        return 2;
    }
    enter_data_folder();
    if (options.help) {
        print_usage(stdout, data_folder_in_use());
        return 0;
    }
    if (access(to_host_path(common_datafile_path).text, R_OK) != 0)
        return report_missing_data("cannot find");

    // Without a usable system driver (no display at all) the library cannot
    // install its timer; going on would crash, so this ends like a display
    // that cannot be opened.
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        std::puts("Couldn't open screen in 640*480*8");
        return 1;
    }
    install_keyboard();
    install_timer();
    install_mouse();

    load_level_catalogue();
    load_preferences();

    flip_type = options.flip_type;
    apply_display_options(options);
    start_sound();

    back_page = upper_page = lower_page = spare_page = nullptr;
    if (open_game_display() != 0) {
        report_no_screen();
        return 1;
    }
    if (create_pages(screen) != 0)
        return 1;
    set_page_copier(show_memory_page);
    present_page(0);
    present_page(1);

    common_datafile = load_common_datafile();
    if (!common_datafile) {
        allegro_exit();
        return report_missing_data("cannot load");
    }

    install_tick();
    common_font = static_cast<FONT*>(common_datafile[COMMON_FONT].dat);
    // In a window the pointer is the desktop's own, and its speed is the
    // desktop's setting; changing it from here would change it for every
    // other program too.
    if (mousespeed != 0 && !display_is_windowed())
        set_mouse_speed(mousespeed, mousespeed);
    install_leave_handlers(shut_down);

    main_loop();
    shut_down();
    return 0;
}
