// kegton-replay: plays one level headless with the game's own logic update,
// feeding it recorded mouse and key input, and prints how the level ended.
//
//   kegton-replay [--log] [--frames DIR --every N] [--max-updates N] LEVEL [INPUT]
//
// Run in a folder that holds KDATA. LEVEL is a level file or a datafile
// object ("KDATA\DEFLEVS.DAT#LEVEL01"). The last line printed is
// "result=won|lost|abandoned|timeout score=<score> updates=<n>".
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/board_drawing.h"
#include "game/level_logic.h"
#include "game/level_run.h"
#include "level/tileset.h"
#include "shell/common_data.h"
#include "shell/pages.h"
#include "shell/paths.h"
#include "shell/sound.h"
#include "tools/replay/replay_input.h"
#include "tools/replay/replay_run.h"

enum { EXIT_PLAYED = 0, EXIT_UNLOADABLE = 1, EXIT_USAGE = 2 };

struct replay_options {
    bool log = false;
    const char* frames_dir = nullptr;
    long frames_every = 0;
    long max_updates = 216000;   // an hour of play
    const char* level = nullptr;
    const char* input = nullptr;
};

static void log_effect(int index)
{
    std::printf("%ld effect %d\n", replay_current_update, index);
}

static int usage(const char* message)
{
    std::fprintf(stderr, "kegton-replay: %s\n"
                 "usage: kegton-replay [--log] [--frames DIR --every N] [--max-updates N] LEVEL [INPUT]\n",
                 message);
    return EXIT_USAGE;
}

static bool read_count(const char* text, long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return text[0] != '\0' && *end == '\0' && errno == 0 && value > 0;
}

// 0 when the options are usable, else the exit status.
static int parse_options(int argc, char** argv, replay_options& o)
{
    std::vector<const char*> names;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        bool has_value = i + 1 < argc;
        if (!std::strcmp(a, "--log")) {
            o.log = true;
        } else if (!std::strcmp(a, "--frames") && has_value) {
            o.frames_dir = argv[++i];
        } else if (!std::strcmp(a, "--every") && has_value) {
            if (!read_count(argv[++i], o.frames_every))
                return usage("--every needs a number above 0");
        } else if (!std::strcmp(a, "--max-updates") && has_value) {
            if (!read_count(argv[++i], o.max_updates))
                return usage("--max-updates needs a number above 0");
        } else if (a[0] == '-' && a[1] == '-') {
            return usage((std::string("unknown or incomplete option ") + a).c_str());
        } else {
            names.push_back(a);
        }
    }
    if (names.empty() || names.size() > 2)
        return usage("give a level and at most one input file");
    o.level = names[0];
    o.input = names.size() == 2 ? names[1] : nullptr;
    if ((o.frames_dir != nullptr) != (o.frames_every != 0))
        return usage("--frames DIR and --every N go together");
    return 0;
}

// ---- Pictures of the board (--frames DIR --every N) -------------------------

static const char* frames_dir = nullptr;
static long frames_every = 0;
static long last_frame_saved = -1;
static BITMAP* frames_display = nullptr;

static void stop_frames()
{
    destroy_level_bitmaps();
    destroy_pages();
    if (frames_display)
        destroy_bitmap(frames_display);
    frames_display = nullptr;
}

// Memory pages, the board picture and the gauge colours, as a level run
// makes them, with the level palette set as it is (no brightness, no fade).
static bool start_frames()
{
    if (!tileset_can_draw_level()) {
        std::fprintf(stderr, "kegton-replay: the level's tileset cannot draw it\n");
        return false;
    }
    // The panel's texts need a font: the common one or the tileset's.
    if (!common_font) {
        std::fprintf(stderr, "kegton-replay: no font to draw with (KDATA/COMMON.DAT missing or refused)\n");
        return false;
    }
    flip_type = 3;
    frames_display = create_bitmap(640, 480);
    if (!frames_display || create_pages(frames_display) != 0 || make_level_bitmaps() != 0) {
        stop_frames();
        return false;
    }
    set_palette(level_palette);
    paint_board_everywhere();
    take_level_colours();
    return true;
}

// The game's own frame drawing; the page it presented is saved, named after
// the number of updates made so far.
static void save_frame(long updates_done)
{
    draw_frame();
    char name[32];
    std::snprintf(name, sizeof name, "/frame%06ld.bmp", updates_done);
    std::string path = std::string(frames_dir) + name;
    if (save_bitmap(path.c_str(), frames_display, level_palette) != 0)
        std::fprintf(stderr, "kegton-replay: cannot write %s\n", path.c_str());
    last_frame_saved = updates_done;
}

static void frame_every_n(long update)
{
    if ((update + 1) % frames_every == 0)
        save_frame(update + 1);
}

// The font for pictures of the board; the effects are only logged, so the
// shell's common datafile stays unset and nothing is played. Checked as the
// game checks it: a short or different COMMON.DAT leaves no font.
static DATAFILE* load_common_font()
{
    DATAFILE* common = load_common_datafile();
    if (common)
        common_font = static_cast<FONT*>(common[COMMON_FONT].dat);
    return common;
}

static const char* result_name(int result)
{
    switch (result) {
    case LEVEL_WON: return "won";
    case LEVEL_LOST: return "lost";
    case LEVEL_ABANDONED: return "abandoned";
    default: return "timeout";
    }
}

int main(int argc, char** argv)
{
    replay_options o;
    if (int status = parse_options(argc, argv, o))
        return status;
    std::vector<replay_event> events;
    std::string error;
    if (o.input && !read_replay_input(o.input, events, error)) {
        std::fprintf(stderr, "kegton-replay: %s\n", error.c_str());
        return EXIT_USAGE;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "kegton-replay: cannot start Allegro\n");
        return EXIT_UNLOADABLE;
    }
    set_color_depth(8);
    // Only pictures of the board need the common datafile (for its font);
    // a replay without them would spend most of its start-up reading it.
    DATAFILE* common = o.frames_dir ? load_common_font() : nullptr;
    set_tileset_pictures(o.frames_dir != nullptr);
    if (o.log)
        set_effect_listener(log_effect);

    int status = EXIT_PLAYED;
    if (!set_up_replay_level(o.level)) {
        std::printf("result=unloadable\n");
        status = EXIT_UNLOADABLE;
    } else if (o.frames_dir && !start_frames()) {
        status = EXIT_UNLOADABLE;
    } else {
        frames_dir = o.frames_dir;
        frames_every = o.frames_every;
        long updates = 0;
        int result = play_replay_events(events, o.max_updates, updates,
                                        frames_dir ? frame_every_n : nullptr);
        if (frames_dir && last_frame_saved != updates)
            save_frame(updates);
        std::printf("result=%s score=%d updates=%ld\n", result_name(result), score, updates);
    }
    std::fflush(stdout);

    set_effect_listener(nullptr);
    stop_frames();
    free_level_state();
    unload_tileset();
    if (common)
        unload_datafile(common);
    return status;
}
