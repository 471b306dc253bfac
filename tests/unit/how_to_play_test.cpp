// The how-to-play pages' keys and turning: the screen itself is driven
// end to end (tests/e2e/how_to_play.sh).
#include <allegro.h>
#include <gtest/gtest.h>

#include "frontend/how_to_play.h"

namespace {

TEST(how_to_play, keys_turn_the_pages_and_esc_or_the_last_page_leaves)
{
    struct key_case {
        int scancode;
        help_action action;
    };
    // Each scancode maps to exactly one action; keys with no role in the pages give HELP_NONE.
    const key_case keys[] = {
        {KEY_SPACE, HELP_NEXT}, {KEY_ENTER, HELP_NEXT},     {KEY_RIGHT, HELP_NEXT}, {KEY_PGDN, HELP_NEXT},
        {KEY_LEFT, HELP_BACK},  {KEY_BACKSPACE, HELP_BACK}, {KEY_PGUP, HELP_BACK},  {KEY_ESC, HELP_LEAVE},
        {KEY_A, HELP_NONE},     {KEY_F1, HELP_NONE},
    };
    for (const key_case& k : keys)
        EXPECT_EQ(help_action_for_key(k.scancode), k.action) << scancode_to_name(k.scancode);

    struct turn_case {
        int page;
        help_action action;
        int after;
    };
    // Index of the last page, as pages count from 0.
    const int last = HOW_TO_PLAY_PAGES - 1;
    // Next on the last page and Leave on any page give -1, meaning the pages are left; Back on
    // page 0 stays on 0; HELP_NONE keeps the page.
    const turn_case turns[] = {
        {0, HELP_NEXT, 1},    {last, HELP_NEXT, -1}, {0, HELP_BACK, 0},  {last, HELP_BACK, last - 1},
        {1, HELP_LEAVE, -1},  {1, HELP_NONE, 1},
    };
    for (const turn_case& t : turns)
        EXPECT_EQ(help_page_after(t.page, t.action), t.after) << "page " << t.page << " action " << t.action;
}

}  // namespace
