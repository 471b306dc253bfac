/*
 * Exercises saving and loading KPREFS.TXT in a scratch data directory. The tests cover a full
 * round trip, the exact text written, the display settings, the progress check value, line
 * parsing, a missing file and the clamping of extreme values. set_catalogue fills the list names
 * and clears progress. load_text writes a file, resets every setting to its default and captures
 * what load_preferences prints, so each case starts from known values. Expected strings are
 * compared byte for byte, CR LF line ends included.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>

#include "level/level_lists.h"
#include "shell/display.h"
#include "shell/pages.h"
#include "shell/preferences.h"
#include "tests/unit/scratch_kdata.h"

namespace {

void set_catalogue(int entries)
{
    for (int i = 0; i < CATALOGUE_ENTRIES; i++) {
        // Entry 0 always has a name, entries 1 to entries-1 get LISTnn names, and the rest stay
        // empty. For example, set_catalogue(3) names entries 0, 1 and 2.
        std::snprintf(level_catalogue[i], sizeof level_catalogue[i], "%s", i == 0 ? "Kegton Classics" : "");
        if (i > 0 && i < entries)
            std::snprintf(level_catalogue[i], sizeof level_catalogue[i], "LIST%02d.DAT", i);
        list_progress[i] = 0;
    }
}

// Loads a preferences file with the given text over fresh defaults and
// returns what load_preferences printed.
std::string load_text(const scratch_kdata& dir, const std::string& text)
{
    dir.write("KPREFS.TXT", text);
    reset_preferences();
    for (int& p : list_progress)
        p = 0;
    // levlistnum starts at 1 so a case can tell whether the file set it.
    levlistnum = 1;
    testing::internal::CaptureStdout();
    load_preferences();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(preferences, written_file_restores_every_setting_and_progress)
{
    for (int entries : {1, 2, 3, 32}) {
        scratch_kdata dir;
        set_catalogue(entries);
        int* settings[] = {&modvol, &sndvol, &mousespeed, &backbrightness, &pathbrightness,
                           &barrelsbrightness, &pointerbrightness, &panelbrightness, &textbrightness};
        for (int i = 0; i < 9; i++)
            *settings[i] = 11 * (i + 1);
        flip_type = 4;
        for (int i = 0; i < entries; i++)
            list_progress[i] = 5 * (i + 1);
        levlistnum = entries - 1;   // the last list, chosen on the options screen
        save_preferences();

        const std::string text = dir.read("KPREFS.TXT");
        EXPECT_EQ(load_text(dir, text), "") << entries << " entries";
        // flip_type is put back to 0 for later tests; it is not checked here.
        flip_type = 0;
        for (int i = 0; i < 9; i++)
            EXPECT_EQ(*settings[i], 11 * (i + 1)) << entries << " entries, setting " << i;
        for (int i = 0; i < CATALOGUE_ENTRIES; i++)
            EXPECT_EQ(list_progress[i], i < entries ? 5 * (i + 1) : 0) << entries << " entries, list " << i;
        EXPECT_EQ(levlistnum, entries - 1) << entries << " entries: the chosen list survives a restart";
    }
    reset_preferences();
}

TEST(preferences, file_text_as_written)
{
    scratch_kdata dir;
    set_catalogue(3);
    reset_preferences();
    flip_type = 0;
    list_progress[1] = 5;
    levlistnum = 2;
    save_preferences();
    const std::string head =
        "Kegton V1.0 Preferences file\r\nfliptype=0\r\nmodvol=192\r\nsndvol=255\r\nmousespeed=2\r\n"
        "backbrightness=3\r\npathbrightness=3\r\nbarrelsbrightness=3\r\npointerbrightness=3\r\n"
        "panelbrightness=3\r\ntextbrightness=3\r\nlevlistnum=2\r\nprogress=0,5,0,";
    const std::string text = dir.read("KPREFS.TXT");
    EXPECT_EQ(text.substr(0, head.size()), head);
    // The display lines come after every older line, which stay as they were.
    EXPECT_EQ(text.substr(head.size()),
              std::to_string(progress_check(0, 5, 0)) + ";\r\nfullscreen=0\r\nwindowscale=0\r\n");
}

TEST(preferences, display_choice_round_trip)
{
    scratch_kdata dir;
    set_catalogue(2);
    reset_preferences();
    display_fullscreen = 1;
    display_window_scale = 3;
    modvol = 77;
    save_preferences();
    reset_preferences();
    load_preferences();
    EXPECT_EQ(display_fullscreen, 1);
    EXPECT_EQ(display_window_scale, 3);
    EXPECT_EQ(modvol, 77);
    reset_preferences();
}

TEST(preferences, progress_edited_by_hand)
{
    set_catalogue(5);
    // The check is computed from the first three values only. Changing the fifth value from 20 to
    // 25 goes unnoticed, while changing the first value, the second value or the check clears all
    // progress and prints the message.
    const int check = progress_check(5, 10, 0);
    const std::string good = ",0,20," + std::to_string(check) + ";\r\n";
    struct row {
        const char* what;
        std::string line;
        bool caught;
        int list3;
    };
    const row rows[] = {
        {"as written", "progress=5,10,0" + good, false, 20},
        {"first value", "progress=10,10,0" + good, true, 0},
        {"second value", "progress=5,15,0" + good, true, 0},
        {"check itself", "progress=5,10,0,0,20," + std::to_string(check + 1) + ";\r\n", true, 0},
        {"fourth value", "progress=5,10,0,0,25," + std::to_string(check) + ";\r\n", false, 25},
        {"no closing ;", "progress=5,10,0,0,20," + std::to_string(check), false, 20},
    };
    for (const row& r : rows) {
        scratch_kdata dir;
        std::string printed = load_text(dir, "Kegton V1.0 Preferences file\r\nmodvol=7\r\n" + r.line);
        EXPECT_EQ(printed, r.caught ? "Invalid progress in KPREFS.TXT, reset to 0" : "") << r.what;
        EXPECT_EQ(list_progress[0], r.caught ? 0 : 5) << r.what;
        // list_progress[4] is the fifth value on the line, 20 as written.
        EXPECT_EQ(list_progress[4], r.list3) << r.what;
        EXPECT_EQ(modvol, 7) << r.what << ": other settings stay in force";
    }
    reset_preferences();
}

TEST(preferences, lines_and_values)
{
    set_catalogue(3);
    struct row {
        const char* what;
        std::string text;
        int modvol, sndvol, levlistnum;
    };
    const row rows[] = {
        {"missing keys keep defaults", "Kegton V1.0 Preferences file\r\n", 192, 255, 1},
        {"zero volumes", "modvol=0\r\nsndvol=0\r\n", 0, 0, 1},
        {"keys at line starts only", " modvol=10\r\nxsndvol=10\r\n", 192, 255, 1},
        {"any line end", "modvol=9\nsndvol=8\rlevlistnum=2", 9, 8, 2},
        {"levlistnum of an empty entry", "levlistnum=3\r\n", 192, 255, 0},
        {"levlistnum out of range", "levlistnum=-1\r\n", 192, 255, 0},
        {"levlistnum past 31", "levlistnum=40\r\n", 192, 255, 0},
        {"key without a value", "modvol\r\n55\r\n", 0, 255, 1},
        {"4096 bytes without a separator", std::string(4096, 'm'), 192, 255, 1},
        {"a key beyond offset 4000", std::string(4000, 'x') + "\nmodvol=1\r\n", 192, 255, 1},
    };
    for (const row& r : rows) {
        scratch_kdata dir;
        load_text(dir, r.text);
        EXPECT_EQ(modvol, r.modvol) << r.what;
        EXPECT_EQ(sndvol, r.sndvol) << r.what;
        EXPECT_EQ(levlistnum, r.levlistnum) << r.what;
    }
    reset_preferences();
}

TEST(preferences, missing_file_keeps_defaults_and_is_created_on_save)
{
    scratch_kdata dir;
    set_catalogue(1);
    reset_preferences();
    mousespeed = 4;
    // Loading with no file leaves the values already set, here mousespeed 4, rather than resetting
    // them.
    load_preferences();
    EXPECT_EQ(mousespeed, 4);
    EXPECT_FALSE(preferences_file_found) << "a first start";
    save_preferences();
    // Saving creates the file, and the setting appears as a key=value line ending in CR LF.
    EXPECT_NE(dir.read("KPREFS.TXT").find("mousespeed=4\r\n"), std::string::npos);
    load_preferences();
    EXPECT_TRUE(preferences_file_found) << "every later start";
    reset_preferences();
}

// Settings near the int limits are held where the screens' arithmetic on
// them (bars, steps) cannot overflow; each still acts as before.
TEST(preferences, settings_far_out_are_held)
{
    scratch_kdata dir;
    set_catalogue(2);
    load_text(dir, "modvol=99999999999\r\nsndvol=-99999999999\r\nmousespeed=2147483647\r\n"
                   "backbrightness=2147483647\r\ntextbrightness=-2147483648\r\n");
    // Each value is held to the range -1000000 to 1000000, for the 11-digit inputs and the int
    // limits alike.
    EXPECT_EQ(modvol, 1000000);
    EXPECT_EQ(sndvol, -1000000);
    EXPECT_EQ(mousespeed, 1000000);
    EXPECT_EQ(backbrightness, 1000000);
    EXPECT_EQ(textbrightness, -1000000);
    load_text(dir, "modvol=44\r\npathbrightness=9\r\n");
    EXPECT_EQ(modvol, 44) << "values within the bounds are kept exactly";
    // 9 is kept as read, although the palette scaling treats such a level as 3.
    EXPECT_EQ(pathbrightness, 9);
    reset_preferences();
}
