/*
 * Checks command-line parsing and the choice of display scale as tables of rows, each run through
 * the real function and compared field by field, with the first argument or the screen size tagged
 * onto any failure. The flip-type rows show that only an exact, lower-case switch in the first
 * argument position sets a flip type, and nothing after it does. The parse rows show fullscreen
 * and scale staying -1 when not given, and any bad value or unknown option setting an error. The
 * scale rows compare a window's factor with the full-screen one.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/display.h"
#include "shell/program.h"

TEST(command_line, only_the_exact_first_argument_chooses_the_flip_type)
{
    struct row {
        std::vector<std::string> args;
        int flip;
    };
    const row rows[] = {
        {{}, 0},
        {{"-fliptype3"}, 3},
        {{"-fliptype4"}, 4},
        {{"-FLIPTYPE3"}, 0},
        {{"-fliptype3x"}, 0},
        {{"-fliptype"}, 0},
        {{"other", "-fliptype3"}, 0},
        {{"-fliptype4", "-fliptype3"}, 4},
    };
    for (const row& r : rows) {
        // argv[0] is a fixed program name, so the row's arguments start at index 1, as they would
        // from main; the pointers into r.args stay valid because rows outlives the call.
        std::vector<char*> argv{const_cast<char*>("kegton")};
        for (const std::string& a : r.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // Row {"-fliptype4", "-fliptype3"} gives 4 because only the first argument is looked at.
        EXPECT_EQ(flip_type_from_args(static_cast<int>(argv.size()), argv.data()), r.flip)
            << (r.args.empty() ? "(none)" : r.args[0]);
    }
}

// args is taken by value and lives until the parser returns, which keeps every c_str pointer in
// argv valid for the call.
static command_line parse(std::vector<std::string> args)
{
    std::vector<char*> argv{const_cast<char*>("kegton")};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    return parse_command_line(static_cast<int>(argv.size()), argv.data());
}

TEST(command_line, display_options_and_the_old_switch_together)
{
    struct row {
        std::vector<std::string> args;
        int flip, fullscreen, scale;
        bool help, version, error;
    };
    // Rejected rows cover scale 0 and 9, a value with trailing text, a missing value and an
    // unknown option; a plain word is not an error, and "--scale=2" is accepted as well as
    // "--scale 2".
    const row rows[] = {
        {{"--fullscreen"}, 0, 1, -1, false, false, false},
        {{"-fliptype3", "--window", "--scale", "3"}, 3, 0, 3, false, false, false},
        {{"--scale=2", "-fliptype3"}, 0, -1, 2, false, false, false}, // the switch counts first only
        {{"--help"}, 0, -1, -1, true, false, false},
        {{"-fliptype4", "--version"}, 4, -1, -1, false, true, false},
        {{"--scale", "0"}, 0, -1, -1, false, false, true},
        {{"--scale", "9"}, 0, -1, -1, false, false, true},
        {{"--scale", "2x"}, 0, -1, -1, false, false, true},
        {{"--scale"}, 0, -1, -1, false, false, true},
        {{"--bogus"}, 0, -1, -1, false, false, true},
        {{"stray"}, 0, -1, -1, false, false, false}, // plain words were always ignored
    };
    for (const row& r : rows) {
        command_line c = parse(r.args);
        std::string what = r.args.empty() ? "" : r.args[0];
        EXPECT_EQ(c.flip_type, r.flip) << what;
        EXPECT_EQ(c.fullscreen, r.fullscreen) << what;
        EXPECT_EQ(c.scale, r.scale) << what;
        EXPECT_EQ(c.help, r.help) << what;
        EXPECT_EQ(c.version, r.version) << what;
        // Only whether an error was set is checked, not its text.
        EXPECT_EQ(c.error != nullptr, r.error) << what;
    }
}

TEST(display, whole_factor_that_fits)
{
    struct row {
        int w, h, chosen, window_scale, fullscreen_scale;
    };
    // The rows agree with a 640x480 picture: 1920x1080 gives min(1920/640, 1080/480) = min(3, 2) =
    // 2, and 2560x1440 gives exactly 3 full-screen but only 2 in a window.
    const row rows[] = {
        {800, 600, 0, 1, 1},
        {1920, 1080, 0, 2, 2},
        {3840, 2160, 0, 4, 4},
        {2560, 1440, 0, 2, 3},  // a window needs room for its title bar
        {1920, 1080, 1, 1, 2},  // a chosen scale is kept when it fits ...
        {1920, 1080, 4, 2, 2},  // ... and lowered when it does not
        {640, 480, 0, 1, 1},
        {320, 200, 0, 1, 1},    // never below 1
    };
    for (const row& r : rows) {
        EXPECT_EQ(window_scale_for(r.w, r.h, r.chosen), r.window_scale) << r.w << "x" << r.h;
        EXPECT_EQ(largest_scale(r.w, r.h), r.fullscreen_scale) << r.w << "x" << r.h;
    }
}
