/*
 * Drives the per-update level logic through the level-state fixture and reads the globals it
 * changes. These are `points`, `board`, the mouse and `key` inputs, `held_path`, `swap_cooldown`,
 * `paused`, the barrel list, `score`, `floating_texts` and the recorded sound effects. The tests
 * cover the low-time status, the short-supply warning, mouse presses around the swap cooldown, the
 * F1 pause and barrel collisions. The last test shows that `start_level_state` clears what an
 * earlier level left behind.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/barrels.h"
#include "game/hex_geometry.h"
#include "level_state_fixture.h"

namespace {

class level_logic : public level_state_test {
protected:
    // An empty status slot holds a null text; it is mapped to "" so `EXPECT_STREQ` can compare it.
    static const char* status()
    {
        const char* t = floating_texts[STATUS_TEXT].text;
        return t ? t : "";
    }
};

TEST_F(level_logic, LowTimeShowsForTheLastThreeHundredSteps)
{
    set_point(0, 2, 14, 5000, 0, 1, 1);
    set_point(4, 2, 4, 600, 0, 1, 8);
    // Point 4's 600 runs out over 600 steps: the status is still empty after the first 300, reads
    // "LOW TIME" for each of the last 300, and the step after that loses the level.
    for (int step = 1; step <= 300; step++)
        ASSERT_EQ(simulation_step(), 0) << step;
    EXPECT_STREQ(status(), "");
    for (int step = 301; step <= 600; step++) {
        ASSERT_EQ(simulation_step(), 0) << step;
        ASSERT_STREQ(status(), "LOW TIME") << step;
    }
    EXPECT_EQ(simulation_step(), LEVEL_LOST);
}

TEST_F(level_logic, ShortSupplyWarnsWithoutEndingTheLevel)
{
    set_point(0, 2, 14, 5000, 0, 1, 1);
    set_point(4, 2, 4, 5000, 0, 2, 8);
    EXPECT_EQ(update_level(), LEVEL_GOES_ON);
    EXPECT_STREQ(status(), "Not enough barrels left to win!");
    // Raising point 0's count to 2 clears the warning at the next update, so the warning comes
    // back on each update rather than staying set.
    points[0].count = 2;
    EXPECT_EQ(update_level(), LEVEL_GOES_ON);
    EXPECT_STREQ(status(), "");
}

TEST_F(level_logic, OnePressGivesOneClickAlsoAtFourStepsAnUpdate)
{
    set_point(0, 2, 14, 5000, 0, 1, 1);
    set_point(4, 2, 4, 5000, 0, 1, 8);
    board[6][3].path = 7;
    screen_point o = cell_origin(3, 6);
    mouse_x = o.x + 32;
    mouse_y = o.y + 32;
    mouse_b = 1;
    key[KEY_A] = 1;
    // The button stays down over three updates and yields one click: only a new press counts, not
    // a held one.
    for (int i = 0; i < 3; i++)
        update_level();
    EXPECT_EQ(effects(), (std::vector<int>{SFX_CLICK}));
    EXPECT_EQ(held_path, 7);
    // A second press after a release puts the held piece down, leaving nothing held.
    mouse_b = 0;
    update_level();
    mouse_b = 1;
    update_level();
    EXPECT_EQ(held_path, 0);
}

TEST_F(level_logic, APressDuringTheCooldownWaitsForItsEnd)
{
    set_point(0, 2, 14, 5000, 0, 1, 1);
    set_point(4, 2, 4, 5000, 0, 1, 8);
    board[6][3].path = 7;
    // With the cooldown at 3, the press below is kept and only acted on when the cooldown ends,
    // even though the button is let go in between.
    swap_cooldown = 3;
    screen_point o = cell_origin(3, 6);
    mouse_x = o.x + 32;
    mouse_y = o.y + 32;
    mouse_b = 1;
    update_level();
    mouse_b = 0;  // let go before the cooldown ends
    update_level();
    EXPECT_EQ(held_path, 0);
    update_level();
    EXPECT_EQ(held_path, 7);
}

TEST_F(level_logic, F1HeldTogglesThePauseOnce)
{
    set_point(0, 2, 14, 5000, 0, 1, 1);
    set_point(4, 2, 4, 5000, 0, 1, 8);
    key[KEY_F1] = 1;
    // Holding F1 over five updates pauses once, and the point timer drops by 1 only in the first
    // update. Another toggle needs F1 released in between.
    for (int i = 0; i < 5; i++)
        update_level();
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(pause_box, 4);
    EXPECT_EQ(points[4].timer, 4999);  // only the first update stepped
    key[KEY_F1] = 0;
    update_level();
    key[KEY_F1] = 1;
    update_level();
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(pause_box, -4);
    EXPECT_EQ(points[4].timer, 4999);
    update_level();
    EXPECT_EQ(points[4].timer, 4998);
}

TEST_F(level_logic, AnyNumberOfTouchingBarrelsIsLost)
{
    // Far more barrels than the game ever had room for, all in one cell.
    for (int i = 0; i < 2500; i++)
        ASSERT_NE(add_barrel(4, 8, SIDE_N), nullptr);
    // All 2500 barrels share one cell, so each is marked dying, costs 50 points and plays one loss
    // sound, with no limit on how many.
    check_collisions();
    for (barrel* b = barrel_list; b; b = b->next)
        ASSERT_EQ(b->dying, 1);
    EXPECT_EQ(score, -50 * 2500);
    EXPECT_EQ(std::count(effects().begin(), effects().end(), SFX_BARREL_LOST), 2500);
}

// When the texts run out, the order of the losses decides which barrels
// get one: it is the order of the touching pairs of the barrel list, (i, j)
// for i < j in turn, a barrel lost at its first pair.
TEST_F(level_logic, TouchingBarrelsAreLostInTheOrderOfTheirPairs)
{
    // Spreads 80 barrels over 3 columns and 5 rows with varied sides and progress, so some pairs
    // touch and others do not.
    for (int i = 0; i < 80; i++) {
        barrel* b = add_barrel(3 + i % 3, 6 + (i / 3) % 5, (i * 5) % 6);
        b->entry_side = (i * 7) % 6;
        b->progress = (i * 13) % 64;
    }
    std::vector<screen_point> centres;
    for (barrel* b = barrel_list; b; b = b->next)
        centres.push_back(barrel_centre(b));
    std::vector<bool> lost(centres.size());
    std::vector<screen_point> expected;
    for (size_t i = 0; i < centres.size(); i++)
        for (size_t j = i + 1; j < centres.size(); j++) {
            // Matches the collision test used here: two barrels touch when their centres differ by
            // under 16 pixels on both axes.
            if (std::abs(centres[i].x - centres[j].x) >= 16 || std::abs(centres[i].y - centres[j].y) >= 16)
                continue;
            for (size_t k : {i, j})
                if (!lost[k]) {
                    lost[k] = true;
                    expected.push_back(centres[k]);
                }
        }
    // There are more losses than text slots, so the slots run out, yet not every barrel is lost.
    ASSERT_GT(expected.size(), size_t(STATUS_TEXT));
    ASSERT_LT(expected.size(), centres.size());
    check_collisions();
    EXPECT_EQ(score, -50 * static_cast<int>(expected.size()));
    for (int t = 0; t < STATUS_TEXT; t++) {
        EXPECT_EQ(floating_texts[t].x, expected[t].x) << t;
        // Each text is placed 10 pixels above the centre of its lost barrel.
        EXPECT_EQ(floating_texts[t].y, expected[t].y - 10) << t;
    }
}

TEST_F(level_logic, BarrelsApartDoNotCollide)
{
    add_barrel(4, 8, SIDE_N);
    add_barrel(4, 6, SIDE_N);
    add_barrel(5, 8, SIDE_N);
    check_collisions();
    for (barrel* b = barrel_list; b; b = b->next)
        EXPECT_EQ(b->dying, 0);
}

TEST_F(level_logic, StartStateFreesWhatAPreviousLevelLeft)
{
    add_barrel(4, 8, SIDE_N);
    lose_barrel(barrel_list);
    held_path = 3;
    swap_cooldown = 50;
    paused = 1;
    // The lost barrel leaves a floating text, and both must be freed; the cooldown length is reset
    // to 120 along with the other values.
    start_level_state();
    EXPECT_EQ(barrel_list, nullptr);
    EXPECT_EQ(floating_texts[0].text, nullptr);
    EXPECT_EQ(held_path, 0);
    EXPECT_EQ(swap_cooldown, 0);
    EXPECT_EQ(swap_cooldown_length, 120);
    EXPECT_EQ(paused, 0);
}

}  // namespace
