// Unsaved work in the editor: every kind of edit counts, undoing it counts
// as saved again, and the level's own file is known by any spelling.
#include <allegro.h>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "editor/editor_changes.h"
#include "editor/editor_commands.h"
#include "level/level_file.h"
#include "tests/unit/scratch_kdata.h"

namespace {

// Each test starts from a reset level that is also its saved state, so any difference found later
// is one the test made; the reset has to come first, or the saved state would be whatever the
// previous test left.
struct editor_changes : ::testing::Test {
    void SetUp() override
    {
        editor_reset_level();
        mark_editor_level_saved(nullptr);
    }
    // After forget_editor_changes nothing counts as unsaved, as the second test checks.
    void TearDown() override { forget_editor_changes(); }
};

TEST_F(editor_changes, every_edit_counts_until_it_is_undone)
{
    const struct {
        const char* what;
        std::function<void()> edit, undo;
    } cases[] = {
        {"a painted background", [] { editor_board[5][3].back = 2; }, [] { editor_board[5][3].back = 0; }},
        {"an erased path", [] { editor_board[0][0].path = 0; }, [] {}},  // no change at all
        {"a start point", [] { toggle_point(3, 6, 1); }, [] { toggle_point(3, 6, 1); }},
        {"a fixed cell", [] { toggle_fixed_cell(2, 2); }, [] { toggle_fixed_cell(2, 2); }},
        {"a side in the properties", [] { editor_points[6].side_mask = 4; },
         [] { editor_points[6].side_mask = 0; }},
        {"the level's name", [] { std::strcpy(editor_level_name, "Rolling"); },
         [] { editor_level_name[0] = '\0'; }},
        {"the author", [] { std::strcpy(editor_level_author, "Me"); }, [] { editor_level_author[0] = '\0'; }},
        {"the barrel speed", [] { std::strcpy(editor_speed_text, "5"); }, [] { std::strcpy(editor_speed_text, "3"); }},
        {"another tileset", [] { std::strcpy(editor_tileset_name, "KDATA\\LEVSET02.DAT"); },
         [] { editor_tileset_name[0] = '\0'; }},
    };
    for (const auto& c : cases) {
        c.edit();
        // The expectation is true for every case but "an erased path", whose edit leaves the level
        // as it was saved, so that case checks the reverse.
        EXPECT_EQ(editor_level_changed(), std::strcmp(c.what, "an erased path") != 0) << c.what;
        c.undo();
        // The check compares the saved values and does not count edits: a point toggled twice, or
        // a speed set back to "3", is no change.
        EXPECT_FALSE(editor_level_changed()) << c.what << " undone";
    }
    // Bytes left behind the end of a text that was typed and shortened
    // again are no change.
    std::strcpy(editor_level_name, "Ab");
    mark_editor_level_saved(nullptr);
    std::strcpy(editor_level_name, "Abcdef");
    // The saved name is "Ab", and the buffer now holds "Ab" followed by the stale bytes "cdef";
    // only the text up to its terminator is compared.
    editor_level_name[2] = '\0';
    EXPECT_FALSE(editor_level_changed());
}

TEST_F(editor_changes, saved_again_after_a_save_or_load_and_nothing_to_lose_outside_the_editor)
{
    editor_board[1][1].over = 3;
    EXPECT_TRUE(editor_level_changed());
    mark_editor_level_saved(nullptr);
    EXPECT_FALSE(editor_level_changed());
    // With nothing unsaved there is nothing to confirm, so discarding is allowed.
    EXPECT_TRUE(editor_may_discard_changes()) << "nothing unsaved: no question";

    editor_board[1][1].over = 4;
    // This drops an unsaved overlay edit without a save; afterwards the level reports no change
    // and may be discarded.
    forget_editor_changes();
    EXPECT_FALSE(editor_level_changed()) << "the editor has been left";
    EXPECT_TRUE(editor_may_discard_changes());
}

TEST_F(editor_changes, the_levels_own_file_by_any_spelling)
{
    scratch_kdata dir;
    dir.write("MINE.KGT", "x");
    dir.write("OTHER.KGT", "x");
    mark_editor_level_saved("KDATA\\MINE.KGT");
    EXPECT_TRUE(is_editor_level_file("KDATA\\MINE.KGT"));
    // The saved name also matches with forward slashes, and as an absolute path through the
    // scratch root with a "KDATA/../KDATA" detour, so the match does not depend on how the path is
    // spelled.
    EXPECT_TRUE(is_editor_level_file("KDATA/MINE.KGT"));
    EXPECT_TRUE(is_editor_level_file((dir.root + "/KDATA/../KDATA/MINE.KGT").c_str()));
    // OTHER.KGT exists and NEW.KGT does not; neither is the level's file.
    EXPECT_FALSE(is_editor_level_file("KDATA\\OTHER.KGT"));
    EXPECT_FALSE(is_editor_level_file("KDATA\\NEW.KGT"));
    mark_editor_level_saved(nullptr);  // a fresh level has no file of its own
    EXPECT_FALSE(is_editor_level_file("KDATA\\MINE.KGT"));
}

}  // namespace
