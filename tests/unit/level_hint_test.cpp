#include <gtest/gtest.h>

#include <allegro.h>
#include <string>

#include "build_config.h"
#include "game/level_hint.h"
#include "scratch_kdata.h"

TEST(level_hint, object_path_beside_the_level_object)
{
    struct row {
        const char* level;
        bool found;
        const char* hint;
    };
    const row rows[] = {
        {"KDATA\\LEARN.DAT#LEVEL07", true, "KDATA\\LEARN.DAT#HINT07"},
        {"KDATA\\LEARN.DAT#LEVEL123", true, "KDATA\\LEARN.DAT#HINT123"},
        {"KDATA\\TESTXYZ.KGT", false, ""},        // a play-test's plain file
        {"KDATA\\X.DAT#CONTROL", false, ""},
        {"KDATA\\X.DAT#LEVEL", false, ""},
    };
    for (const row& r : rows) {
        char out[64] = "";
        EXPECT_EQ(hint_path_for_level(r.level, out, sizeof out), r.found) << r.level;
        if (r.found) {
            EXPECT_STREQ(out, r.hint) << r.level;
        }
    }
    char tiny[8];
    EXPECT_FALSE(hint_path_for_level("KDATA\\LEARN.DAT#LEVEL07", tiny, sizeof tiny));
}

TEST(level_hint, read_from_an_encrypted_list_and_absent_for_other_levels)
{
    scratch_kdata dir;
    std::string long_line(120, 'x');
    write_test_datafile(dir.path("HINTS.DAT"),
                        {{"LEVEL01", "x"}, {"HINT01", "Click the piece,\r\n\r\nthen the gap.\r\n"},
                         {"LEVEL02", "x"},
                         {"LEVEL03", "x"}, {"HINT03", "one\r\ntwo\xE9three\r\nfour\r\n" + long_line}},
                        KEGTON_DATAFILE_PASSWORD);
    // As the level reader leaves it after opening a level of this list.
    packfile_password(KEGTON_DATAFILE_PASSWORD);
    load_level_hint("KDATA/HINTS.DAT#LEVEL01");
    ASSERT_EQ(level_hint_lines, 2);
    EXPECT_STREQ(level_hint[0], "Click the piece,");
    EXPECT_STREQ(level_hint[1], "then the gap.");

    load_level_hint("KDATA/HINTS.DAT#LEVEL02");
    EXPECT_EQ(level_hint_lines, 0) << "a level without a hint plays as before";

    // A byte outside plain text ends a line; only three lines count.
    load_level_hint("KDATA/HINTS.DAT#LEVEL03");
    ASSERT_EQ(level_hint_lines, 3);
    EXPECT_STREQ(level_hint[1], "two");
    EXPECT_STREQ(level_hint[2], "three");

    load_level_hint("KDATA/TESTXYZ.KGT");
    EXPECT_EQ(level_hint_lines, 0);
    packfile_password(nullptr);
}

TEST(level_hint, a_plain_list_without_hints_keeps_the_password_unset)
{
    // Looking for a hint must not leave the password set: plain files read
    // later (a screenshot loaded back, say) would come out as noise.
    scratch_kdata dir;
    write_test_datafile(dir.path("PLAIN.DAT"), {{"LEVEL01", "x"}});
    packfile_password(nullptr);
    load_level_hint("KDATA/PLAIN.DAT#LEVEL01");
    EXPECT_EQ(level_hint_lines, 0);
    PACKFILE* f = pack_fopen("KDATA/PLAIN.DAT#LEVEL01", F_READ);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(pack_getc(f), 'x');
    pack_fclose(f);
}
