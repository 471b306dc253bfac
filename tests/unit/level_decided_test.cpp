// The banner of a decided level: its wait, counted in ticks, and its words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/barrels.h"
#include "game/level_decided.h"
#include "level_state_fixture.h"

namespace {

// Runs the wait with the left button as given per tick ('.' up, '#' down;
// the last state holds) and returns the tick on which it ended.
int ticks_until_over(const std::string& presses)
{
    decided_wait wait;
    for (int tick = 1; tick < 1000; tick++) {
        char c = presses.empty() ? '.' : presses[std::min<size_t>(tick - 1, presses.size() - 1)];
        if (decided_wait_over(wait, c == '#' ? 1 : 0))
            return tick;
    }
    return -1;
}

TEST(level_decided, waits_two_seconds_or_until_a_new_click)
{
    struct wait_case {
        const char* what;
        std::string presses;
        int ends_on;
    };
    const std::string up10(10, '.');
    const wait_case cases[] = {
        {"no input", "", DECIDED_TICKS},
        {"a click held on from play", "#", DECIDED_TICKS},
        {"a click held on from play, then released", "#####.", DECIDED_TICKS},
        {"released then clicked early", "..##", DECIDED_CLICK_AFTER + 1},
        {"released then clicked later", up10 + up10 + "#", 21},
        {"the play's click let go, then a new one", "###..." + up10 + "#", 17},
    };
    for (const wait_case& c : cases)
        EXPECT_EQ(ticks_until_over(c.presses), c.ends_on) << c.what;
}

class level_decided_text_test : public level_state_test {};

TEST_F(level_decided_text_test, says_what_was_won_or_why_it_was_lost)
{
    decided_text won = level_decided_text(LEVEL_WON, 3, 96);
    EXPECT_STREQ(won.title, "Level complete");
    EXPECT_STREQ(won.lines[0], "3 barrels brought home");
    EXPECT_STREQ(won.lines[1], "Points: 96");
    EXPECT_STREQ(level_decided_text(LEVEL_WON, 1, -50).lines[0], "1 barrel brought home");

    // An end point that still needs barrels and whose countdown is spent.
    set_point(4, 3, 12, 600, 600, 2, 1);
    set_point(5, 5, 12, 600, 600, 2, 1);
    points[5].timer = 0;
    decided_text lost = level_decided_text(LEVEL_LOST, 0, -50);
    EXPECT_STREQ(lost.title, "Level lost");
    EXPECT_STREQ(lost.lines[0], "An end point ran out of time");
    EXPECT_STREQ(lost.lines[1], "");
    // A spent countdown of a point that needs nothing more, or is not in use,
    // is no reason: the barrels ran out.
    points[5].count = 0;
    set_point(6, -1, -1, 0, 0, 1, 1);
    EXPECT_EQ(why_level_lost(), LOST_BARRELS);
}

// The score counts barrels home through the simulation itself.
TEST_F(level_decided_text_test, barrels_home_counts_each_barrel_an_end_point_takes)
{
    set_point(4, 3, 12, 600, 600, 1, 1);
    barrel* b = add_barrel(3, 12, SIDE_S);
    score_barrel(b, 4);
    barrel* extra = add_barrel(3, 12, SIDE_S);
    score_barrel(extra, 4);  // taken and scored, though no longer needed
    EXPECT_EQ(barrels_home, 2);
    start_level_state();
    EXPECT_EQ(barrels_home, 0);
}

}  // namespace
