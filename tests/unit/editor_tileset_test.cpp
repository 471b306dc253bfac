// The editor's tileset loader and the search for the data folder's name in
// a chosen path.
#include <allegro.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "editor/editor_files.h"
#include "editor/editor_tileset.h"
#include "shell/common_data.h"
#include "tests/unit/test_datafile.h"

namespace {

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
    return s ? s->w : 0;
}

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
    EXPECT_EQ(width_of(editor_back_sprite[0]), 1);
    EXPECT_EQ(width_of(editor_back_sprite[15]), 2);
    EXPECT_EQ(width_of(editor_path_sprite[1]), 3);
    EXPECT_EQ(width_of(editor_over_sprite[15]), 4);
    EXPECT_EQ(width_of(editor_pointer_sprite), 5);
    ASSERT_NE(editor_pointer_bitmap, nullptr);
    EXPECT_EQ(editor_pointer_bitmap->w, 5);
    EXPECT_EQ(editor_pointer_bitmap->h, 3);
    // Nothing else: PATH015, BACK016 and the bitmap fit no entry.
    EXPECT_EQ(filled_entries(), 5);
}

TEST_F(editor_tileset, refused_without_a_barrel_sprite_and_tables_stay_empty)
{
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
    EXPECT_EQ(editor_load_tileset("KDATA\\NOSUCH.DAT", -1), -1);
    EXPECT_EQ(editor_tileset_datafile, nullptr);
    EXPECT_EQ(filled_entries(), 0);
}

TEST_F(editor_tileset, a_font_is_used_until_the_tileset_goes)
{
    FONT* before = common_font;
    ASSERT_EQ(load({{DAT_FONT, "FONT", font_body()}, {DAT_RLE_SPRITE, "BARA000", rle_body(4, 4, 1)}}), 0);
    EXPECT_NE(common_font, before);
    // The font lives in the datafile: a refused load releases it, too.
    EXPECT_EQ(editor_load_tileset("KDATA\\NOSUCH.DAT", -1), -1);
    EXPECT_EQ(common_font, before);
}

TEST(editor_data_folder, found_from_the_folder_name_on)
{
    struct {
        const char* path;
        bool any_case;
        int offset;
    } cases[] = {
        {"KDATA\\LEVEL.KGT", false, 0},
        {"\\home\\me\\game\\KDATA\\LEVSET01.DAT", false, 14},
        {"\\home\\me\\game\\kdata\\LEVSET01.DAT", false, -1},
        {"\\home\\me\\game\\kdata\\X.KGT", true, 14},
        {"C:\\Kdata\\X.KGT", true, 3},
        {"\\tmp\\X.KGT", true, -1},
        {"KDATA", true, -1},                  // the separator belongs to the name
        {"ab\x01KDATA\\X.KGT", true, -1},     // the text ends at a control byte
        {"ab\xc3KDATA\\X.KGT", true, -1},     // ... or at a byte from 0x80 up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(recorded_path_offset(c.path, c.any_case), c.offset);
    }
}

TEST(editor_data_folder, chosen_host_paths_take_the_dos_form)
{
    char path[] = "/tmp/work/KDATA/NEW.KGT";
    path_to_dos_form(path);
    EXPECT_STREQ(path, "\\tmp\\work\\KDATA\\NEW.KGT");
    EXPECT_EQ(recorded_path_offset(path, true), 10);
}

}  // namespace
