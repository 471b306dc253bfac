// The floor a screen of the game is measured against: a bare program that
// opens the display exactly as the game does (same window, same scale) and
// either redraws and presents a full 640x480 page 60 times a second
// ("flip") or waits on a still page with a millisecond's rest between
// looks at the tick ("still").
//
//   kegton-floor flip|still [SECONDS] [--scale N] [--fullscreen] [-fliptype3]
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/command_line.h"
#include "shell/display.h"
#include "shell/pages.h"
#include "shell/tick.h"
#include "shell/waiting.h"

static void full_page(int frame)
{
    // Every pixel changes, as in a frame that redraws everything.
    for (int y = 0; y < 480; y += 16)
        rectfill(back_page, 0, y, 639, y + 15, 1 + ((frame + y / 16) & 127));
}

int main(int argc, char** argv)
{
    if (argc < 2 || (std::strcmp(argv[1], "flip") != 0 && std::strcmp(argv[1], "still") != 0)) {
        std::fprintf(stderr, "usage: kegton-floor flip|still [SECONDS] [--scale N] [--fullscreen] [-fliptype3]\n");
        return 2;
    }
    bool flip = std::strcmp(argv[1], "flip") == 0;
    int seconds = argc >= 3 ? std::atoi(argv[2]) : 30;
    if (seconds <= 0)
        seconds = 30;
    command_line options = parse_command_line(argc, argv);
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "-fliptype3") == 0)
            options.flip_type = 3;
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0)
        return 1;
    install_keyboard();
    install_timer();
    install_mouse();
    flip_type = options.flip_type;
    display_fullscreen = options.fullscreen == 1;
    display_window_scale = options.scale > 0 ? options.scale : 0;
    if (open_game_display() != 0 || create_pages(screen) != 0)
        return 1;
    PALETTE pal;
    for (int i = 0; i < 256; i++)
        pal[i].r = pal[i].g = pal[i].b = i / 4;
    set_palette(pal);
    present_page(0);
    present_page(1);
    install_tick();
    int frame = 0;
    clear_to_color(back_page, 40);
    present_page(0);
    clear_to_color(back_page, 40);
    while (frame < seconds * 60 && !key[KEY_ESC]) {
        if (flip) {
            wait_for_tick();
            take_ticks();
            full_page(frame);
            present_page(0);
            frame++;
        } else {
            // The plainest still screen: a millisecond's rest between looks.
            int32_t seen = tick_count.load();
            while (tick_count.load() == seen)
                rest(1);
            frame++;
        }
    }
    remove_tick();
    destroy_pages();
    return 0;
}
END_OF_MAIN()
