// The editor's tileset loader and the name a chosen file is recorded by.
#include <allegro.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "editor/editor_files.h"
#include "editor/editor_tileset.h"
#include "shell/common_data.h"
#include "tests/unit/scratch_kdata.h"
#include "tests/unit/test_datafile.h"

namespace {

// Each test writes its objects as a datafile under a scratch name; TearDown unloads the tileset
// before removing the file.
struct editor_tileset : ::testing::Test {
    std::string name = test_file_name("DAT");
    void TearDown() override
    {
        editor_unload_tileset();
        std::remove(name.c_str());
    }
    int load(const std::vector<test_object>& objects)
    {
        EXPECT_TRUE(write_test_datafile(name.c_str(), objects));
        return editor_load_tileset(name.c_str(), -1);
    }
};

int width_of(RLE_SPRITE* s)
{
    // An empty entry reads as width 0, which no test sprite has.
    return s ? s->w : 0;
}

// Counts the filled entries of the three 16-entry tables plus the pointer, so the result is at
// most 49.
int filled_entries()
{
    int n = 0;
    for (int i = 0; i < 16; i++)
        n += !!editor_back_sprite[i] + !!editor_path_sprite[i] + !!editor_over_sprite[i];
    return n + !!editor_pointer_sprite;
}

TEST_F(editor_tileset, names_fill_their_entries_over_seven_characters)
{
    // Widths tell which object filled an entry.
    ASSERT_EQ(load({{DAT_RLE_SPRITE, "BACK000", rle_body(1, 2, 1)},
                    {DAT_RLE_SPRITE, "BACK015x", rle_body(2, 2, 1)},
                    {DAT_RLE_SPRITE, "PATH000", rle_body(3, 2, 1)},
                    {DAT_RLE_SPRITE, "OVER014", rle_body(4, 2, 1)},
                    {DAT_RLE_SPRITE, "MOUSEPTR1", rle_body(5, 3, 1)},
                    {DAT_RLE_SPRITE, "BARA000", rle_body(6, 2, 1)},
                    {DAT_RLE_SPRITE, "PATH015", rle_body(7, 2, 1)},
                    {DAT_RLE_SPRITE, "BACK016", rle_body(8, 2, 1)},
                    {DAT_BITMAP, "BACK001", bitmap_body(9, 2, 1)}}),
              0);
    // Names are matched on their first seven characters, so BACK015x fills background entry 15.
    // PATH000 lands in path entry 1 and OVER014 in overlay entry 15, one above their numbers,
    // which leaves no entry for PATH015.
    EXPECT_EQ(width_of(editor_back_sprite[0]), 1);
    EXPECT_EQ(width_of(editor_back_sprite[15]), 2);
    EXPECT_EQ(width_of(editor_path_sprite[1]), 3);
    EXPECT_EQ(width_of(editor_over_sprite[15]), 4);
    // The pointer object also yields a separate 5 by 3 bitmap of the same size.
    EXPECT_EQ(width_of(editor_pointer_sprite), 5);
    ASSERT_NE(editor_pointer_bitmap, nullptr);
    EXPECT_EQ(editor_pointer_bitmap->w, 5);
    EXPECT_EQ(editor_pointer_bitmap->h, 3);
    // Nothing else: PATH015, BACK016 and the bitmap fit no entry.
    EXPECT_EQ(filled_entries(), 5);
}

TEST_F(editor_tileset, refused_without_a_barrel_sprite_and_tables_stay_empty)
{
    // BARB000 is not the required BARA000, so the load fails, and the valid BACK000 is not kept
    // either.
    EXPECT_EQ(load({{DAT_RLE_SPRITE, "BACK000", rle_body(1, 2, 1)},
                    {DAT_RLE_SPRITE, "BARB000", rle_body(2, 2, 1)}}),
              -1);
    EXPECT_EQ(filled_entries(), 0);
    EXPECT_EQ(editor_pointer_bitmap, nullptr);
}

TEST_F(editor_tileset, a_missing_file_releases_the_previous_tileset)
{
    ASSERT_EQ(load({{DAT_RLE_SPRITE, "BARA000", rle_body(1, 1, 1)}, {DAT_RLE_SPRITE, "BACK003", rle_body(2, 2, 1)}}),
              0);
    ASSERT_NE(editor_back_sprite[3], nullptr);
    // Failing on a missing file frees the tileset loaded before it, so afterwards the datafile and
    // every table are empty.
    EXPECT_EQ(editor_load_tileset("KDATA\\NOSUCH.DAT", -1), -1);
    EXPECT_EQ(editor_tileset_datafile, nullptr);
    EXPECT_EQ(filled_entries(), 0);
}

TEST_F(editor_tileset, a_font_is_used_until_the_tileset_goes)
{
    // A FONT object replaces common_font while its tileset is loaded; the earlier font is kept
    // here to check that it comes back.
    FONT* before = common_font;
    ASSERT_EQ(load({{DAT_FONT, "FONT", font_body()}, {DAT_RLE_SPRITE, "BARA000", rle_body(4, 4, 1)}}), 0);
    EXPECT_NE(common_font, before);
    // The font lives in the datafile: a refused load releases it, too.
    EXPECT_EQ(editor_load_tileset("KDATA\\NOSUCH.DAT", -1), -1);
    EXPECT_EQ(common_font, before);
}

TEST(editor_data_folder, chosen_files_are_recorded_only_inside_the_game_folder)
{
    // The relative mkdir calls work in the scratch root, which the cases treat as the game folder:
    // they add a second KDATA under OTHER and a subfolder inside the real one.
    scratch_kdata scratch;
    mkdir("OTHER", 0755);
    mkdir("OTHER/KDATA", 0755);
    mkdir("KDATA/SUB", 0755);
    std::string here = scratch.root;
    struct {
        std::string chosen;  // host form, as the file selector returns it
        const char* recorded;
    } cases[] = {
        {"KDATA/LEVSET02.DAT", "KDATA\\LEVSET02.DAT"},
        {here + "/KDATA/NEW.KGT", "KDATA\\NEW.KGT"},
        {here + "/KDATA/../KDATA/NEW.KGT", "KDATA\\NEW.KGT"},
        // Another folder that happens to be called KDATA is not the game's.
        {here + "/OTHER/KDATA/NEW.KGT", nullptr},
        {here + "/KDATA/SUB/NEW.KGT", nullptr},
        {here + "/NOWHERE/NEW.KGT", nullptr},
        {"/tmp/NEW.KGT", nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        char dos[1024];
        // data_folder_name_for takes the DOS form of a path, so each host path is converted first.
        std::snprintf(dos, sizeof dos, "%s", c.chosen.c_str());
        path_to_dos_form(dos);
        char recorded[256] = "unchanged";
        // The accepted cases are the game's KDATA reached relatively, absolutely or through "..",
        // each recorded as KDATA plus a backslash and the name. The refused cases are another
        // KDATA, a subfolder of KDATA, a folder that does not exist and a path outside the scratch
        // root; on a refusal the output is not checked.
        EXPECT_EQ(data_folder_name_for(dos, recorded, sizeof recorded), c.recorded != nullptr);
        if (c.recorded) {
            EXPECT_STREQ(recorded, c.recorded);
        }
    }
}

TEST(editor_data_folder, a_game_folder_with_non_ascii_characters_is_found)
{
    scratch_kdata scratch;
    // This game folder's name holds two-byte UTF-8 characters; it becomes the working directory,
    // so its KDATA is the game's.
    std::string outer = scratch.root + "/Spi\xc3\xa9" "le \xc3\xbc" "ber";
    mkdir(outer.c_str(), 0755);
    mkdir((outer + "/KDATA").c_str(), 0755);
    ASSERT_EQ(chdir(outer.c_str()), 0);
    char dos[1024];
    std::snprintf(dos, sizeof dos, "%s/KDATA/LEVEL.KGT", outer.c_str());
    path_to_dos_form(dos);
    char recorded[256];
    EXPECT_TRUE(data_folder_name_for(dos, recorded, sizeof recorded));
    EXPECT_STREQ(recorded, "KDATA\\LEVEL.KGT");
    // Leaves the non-ASCII folder and returns to the scratch root.
    ASSERT_EQ(chdir(scratch.root.c_str()), 0);
}

}  // namespace
