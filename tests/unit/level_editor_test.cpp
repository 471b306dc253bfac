// A play-test the game cannot set up says why.
#include <allegro.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "editor/level_editor.h"
#include "level/level_file.h"
#include "tests/unit/scratch_kdata.h"

namespace {

TEST(play_test, a_level_the_game_cannot_set_up_names_the_reason)
{
    scratch_kdata dir;
    // A datafile holding a single object, so the tileset loads but lacks the pictures a level
    // needs.
    write_test_datafile(dir.path("BARE.DAT"), {{"BARA000", "no pictures at all"}});
    const struct {
        const char* tileset;  // null: the file is no level at all
        const char* problem;
        const char* detail;
    } cases[] = {
        {"KDATA\\NOSUCH.DAT", "its tileset cannot be loaded:", "KDATA\\NOSUCH.DAT"},
        {"KDATA\\BARE.DAT", "its tileset lacks pictures it needs.", nullptr},
        {nullptr, "its file cannot be read back.", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        // The first two cases save a real level that names the tileset; the last writes text that
        // is no level file.
        if (c.tileset) {
            editor_reset_level();
            std::strcpy(editor_tileset_name, c.tileset);
            ASSERT_EQ(save_level_file("KDATA\\TESTXYZ.KGT"), 0);
        } else {
            dir.write("TESTXYZ.KGT", "not a level\r\n");
        }
        // Set beforehand, so the check shows whether play_test_problem wrote a detail, including
        // null where it has none.
        const char* detail = "unset";
        EXPECT_STREQ(play_test_problem("KDATA\\TESTXYZ.KGT", &detail), c.problem);
        EXPECT_STREQ(detail, c.detail);
    }
    // Reset again, so later tests start from an empty level.
    editor_reset_level();
}

}  // namespace
