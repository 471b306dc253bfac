// The game sequence's decisions: the start-level screen's clickable rows,
// how a sequence ends, the progress it leaves, and the control records it
// refuses before showing anything.
#include <allegro.h>
#include <cstring>
#include <gtest/gtest.h>

#include "game/game_sequence.h"
#include "level/level_lists.h"
#include "scratch_kdata.h"

namespace {

TEST(start_level_screen, rows_under_clicks)
{
    const struct {
        int x, y, progress, step, row;
    } cases[] = {
        // Step 5, progress 10: rows "New game", "Level 6", "Level 11".
        {320, 140, 10, 5, 0},
        {320, 170, 10, 5, 1},    // starts at level 6
        {320, 200, 10, 5, 2},
        {320, 230, 10, 5, -1},   // below the last row offered
        {320, 125, 10, 5, -1},   // above the first row
        {320, 126, 10, 5, 0},
        {220, 140, 10, 5, -1},   // the band is 221..419
        {221, 140, 10, 5, 0},
        {419, 140, 10, 5, 0},
        {420, 140, 10, 5, -1},
        // Twenty rows offered: only those whose text is on screen count.
        {320, 460, 40, 2, 11},
        {320, 479, 40, 2, 11},
        // No step: nothing can be chosen.
        {320, 140, 10, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(start_row_at(c.x, c.y, 640, 480, c.progress, c.step), c.row)
            << c.x << "," << c.y << " progress " << c.progress << " step " << c.step;
    // On a taller page row 12 would fit, and is offered.
    EXPECT_EQ(start_row_at(320, 490, 640, 600, 40, 2), 12);
}

TEST(start_level_screen, escape_or_the_right_button_backs_out)
{
    const struct {
        int buttons;
        bool escape;
        int x, y, choice;
    } cases[] = {
        {0, false, 320, 170, START_NO_CHOICE},  // hovering a row chooses nothing
        {1, false, 320, 170, 1},
        {1, false, 320, 230, START_NO_CHOICE},  // a click beside the rows
        {0, true, 320, 170, START_CANCELLED},
        {1, true, 320, 170, START_CANCELLED},   // ESC wins over a click
        {2, false, 320, 170, START_CANCELLED},
        {2, false, 10, 10, START_CANCELLED},    // the right button anywhere
    };
    for (const auto& c : cases)
        EXPECT_EQ(start_screen_choice(c.buttons, c.escape, c.x, c.y, 640, 480, 10, 5), c.choice)
            << "buttons " << c.buttons << " escape " << c.escape << " at " << c.x << "," << c.y;
}

TEST(game_sequence, how_it_ends)
{
    const struct {
        const char* what;
        int played, last_level, total, result;
        bool ending;
        int level;
    } cases[] = {
        {"completed the list", 20, 20, 20, 1, true, -1},
        {"completed from a later start", 5, 20, 20, 1, true, -1},
        {"lost at 7", 7, 7, 20, 2, false, 7},
        {"escaped at 4", 4, 4, 20, 3, false, 4},
        {"lost the last level", 20, 20, 20, 2, false, 20},
        {"last level could not be set up", 20, 20, 20, -1, false, 20},
        {"list without levels", 0, 0, 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        sequence_end e = sequence_end_for(c.played, c.last_level, c.total, c.result);
        EXPECT_EQ(e.show_ending, c.ending) << c.what;
        EXPECT_EQ(e.high_score_level, c.level) << c.what;
    }
}

TEST(game_sequence, progress_left_behind)
{
    const struct {
        const char* what;
        int step, before, last_level, after;
    } cases[] = {
        {"lost at 7, step 5", 5, 0, 7, 5},
        {"completed 20, step 5", 5, 5, 20, 15},
        {"escaped at 4, step 2", 2, 0, 4, 2},
        {"lost at 1", 5, 0, 1, 0},
        {"lost at 3, step 5", 5, 0, 3, 0},
        {"never lowered", 2, 10, 4, 10},
        {"step 0 records nothing", 0, 0, 9, 0},
        {"no level played", 5, 0, 0, 0},
    };
    int saved_list = levlistnum, saved_step = progress_step;
    for (const auto& c : cases) {
        levlistnum = 2;
        progress_step = c.step;
        list_progress[2] = c.before;
        update_list_progress(c.last_level);
        EXPECT_EQ(list_progress[2], c.after) << c.what;
    }
    list_progress[2] = 0;
    levlistnum = saved_list;
    progress_step = saved_step;
}

TEST(game_sequence, unusable_control_record_returns_at_once)
{
    scratch_kdata kdata;
    write_test_datafile(kdata.path("NOD.DAT"), {{"CONTROL", "20 5 No letter D\r\n"}});
    std::strcpy(level_catalogue[0], "Default");
    std::strcpy(level_catalogue[1], "MISSING.DAT");
    int saved_list = levlistnum;
    // Each would hang in a screen waiting for input if the sequence went on.
    for (int list : {0, 1}) {
        levlistnum = list;
        level_count = 77;
        current_level = -5;
        if (list == 0)
            std::rename(kdata.path("NOD.DAT").c_str(), kdata.path("DEFLEVS.DAT").c_str());
        run_game_sequence();
        EXPECT_EQ(level_count, 77) << "list " << list;
        EXPECT_EQ(current_level, -5) << "list " << list;
    }
    levlistnum = saved_list;
}

}  // namespace
