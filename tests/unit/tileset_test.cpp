// The tileset loader: which named objects fill which slots, in small
// datafiles made for each case.
#include <allegro.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "level/tileset.h"
#include "shell/common_data.h"
#include "tests/unit/test_datafile.h"

namespace {

// Each test gets its own file named after the test; set_path points into name, so name must stay
// declared first and must not change while set_path is in use.
struct tileset_loader : ::testing::Test {
    std::string name = test_file_name("DAT");
    const char* set_path = name.c_str();
    void TearDown() override
    {
        // The tileset is unloaded before its file is removed.
        unload_tileset();
        std::remove(set_path);
    }
    // Loads the objects as a tileset named by its path.
    void load(const std::vector<test_object>& objects)
    {
        // An ASSERT failure here only leaves load, so the calling test goes on running.
        ASSERT_TRUE(write_test_datafile(set_path, objects));
        ASSERT_EQ(load_tileset(set_path, -1), 0);
    }
};

// Each sprite is as wide as its place in the list plus one, so a slot shows
// which object filled it (0: nothing).
int width_of(RLE_SPRITE* s)
{
    return s ? s->w : 0;
}

TEST_F(tileset_loader, names_fill_the_slots_their_patterns_match)
{
    // Object i gets a sprite i + 1 wide: "MOUSEPTR1" is 1 wide and "PATH014zz" is 26 wide.
    // Trailing letters after the number are accepted; lower case, a short number and numbers past
    // the table are not.
    const char* names[] = {
        "MOUSEPTR1", "MOUSEPTR2", "OUTLNO",    "OUTLYES",     "OUTLSWAP",   "PANEL1x",    "TIMERx",
        "BACK015",   "PATH000",   "OVER014",   "BARA000",     "BARB015",    "BARC007",    "BARX007",
        "ARRINN005", "ARRINY000", "ARROUTN003", "ARROUTY005", "BACK016",    "PATH015",    "OVER015",
        "BARA016",   "ARRINN006", "back003",   "BACK0",       "PATH014zz",
    };
    std::vector<test_object> objects;
    for (const char* n : names)
        objects.push_back({DAT_RLE_SPRITE, n, rle_body(static_cast<int>(objects.size()) + 1, 2, 1)});
    // A bitmap with a matching name and a sprite with no name must fill no slot.
    objects.push_back({DAT_BITMAP, "BACK004", bitmap_body(4, 4, 1)});
    objects.push_back({DAT_RLE_SPRITE, "", rle_body(90, 2, 1)});
    load(objects);

    struct expect {
        RLE_SPRITE* slot;
        int width;
    } expected[] = {
        {pointer_sprite, 1}, {busy_pointer_sprite, 2}, {outline_no, 3},    {outline_yes, 4},
        {outline_swap, 5},   {panel_sprite, 6},        {timer_sprite, 7},  {back_sprite[15], 8},
        {path_sprite[1], 9}, {over_sprite[15], 10},    {bara_sprite[0], 11}, {barb_sprite[15], 12},
        {barc_sprite[7], 13}, {barx_sprite[7], 14},    {arrin_no[5], 15},  {arrin_yes[0], 16},
        {arrout_no[3], 17},  {arrout_yes[5], 18},      {path_sprite[15], 26},
    };
    int filled = 0;
    for (const expect& e : expected) {
        SCOPED_TRACE(e.width);
        EXPECT_EQ(width_of(e.slot), e.width);
        filled++;
    }
    // Nothing else is filled: out-of-range numbers, lower case, short
    // names, the bitmap and the sprite without a name.
    int all = !!pointer_sprite + !!busy_pointer_sprite + !!outline_no + !!outline_yes + !!outline_swap +
              !!panel_sprite + !!timer_sprite;
    for (int i = 0; i < 16; i++)
        all += !!back_sprite[i] + !!path_sprite[i] + !!over_sprite[i] + !!bara_sprite[i] + !!barb_sprite[i] +
               !!barc_sprite[i] + !!barx_sprite[i];
    for (int i = 0; i < 6; i++)
        all += !!arrin_no[i] + !!arrin_yes[i] + !!arrout_no[i] + !!arrout_yes[i];
    EXPECT_EQ(all, filled);
    // With the shift by one, slot 0 of PATH and OVER can never be filled.
    EXPECT_EQ(path_sprite[0], nullptr);
    EXPECT_EQ(over_sprite[0], nullptr);
}

TEST_F(tileset_loader, later_objects_win)
{
    // The second palette and the second BACK001 replace the first ones, so entry 1 reads 20 and
    // the slot holds the sprite 5 wide.
    load({{DAT_PALETTE, "PAL1", palette_body(10, 0, 0)},
          {DAT_RLE_SPRITE, "BACK001", rle_body(3, 3, 1)},
          {DAT_PALETTE, "PAL2", palette_body(20, 0, 0)},
          {DAT_RLE_SPRITE, "BACK001", rle_body(5, 5, 1)}});
    ASSERT_NE(level_palette, nullptr);
    EXPECT_EQ(level_palette[1].r, 20);
    EXPECT_EQ(width_of(back_sprite[1]), 5);
}

TEST_F(tileset_loader, a_font_replaces_common_font_until_the_tileset_goes)
{
    FONT* before = common_font;
    // The font body's single glyph is 8 wide, which tells the tileset's font apart from the common
    // one.
    load({{DAT_FONT, "FONT", font_body()}, {DAT_RLE_SPRITE, "BARA000", rle_body(4, 4, 1)}});
    EXPECT_NE(common_font, before);
    EXPECT_NE(common_font, nullptr);
    EXPECT_EQ(text_length(common_font, "A"), 8);
    // Unloading puts back the exact pointer that was there before the load.
    unload_tileset();
    EXPECT_EQ(common_font, before);
}

TEST_F(tileset_loader, a_missing_file_leaves_every_slot_empty)
{
    load({{DAT_RLE_SPRITE, "BACK000", rle_body(4, 4, 1)}, {DAT_PALETTE, "PAL", palette_body(1, 1, 1)}});
    ASSERT_NE(back_sprite[0], nullptr);
    // A failed load still clears the previous tileset: no datafile, no sprite and no palette are
    // left.
    EXPECT_EQ(load_tileset("NOSUCHSET.DAT", -1), -1);
    EXPECT_EQ(tileset_datafile, nullptr);
    EXPECT_EQ(back_sprite[0], nullptr);
    EXPECT_EQ(level_palette, nullptr);
    // An empty datafile still loads.
    load({{DAT_DATA, "NOTES", data_body("nothing here")}});
    EXPECT_NE(tileset_datafile, nullptr);
}

// A replay reads only the barrel picture's size: it must be the size the
// whole load finds, whatever else the tileset holds.
TEST_F(tileset_loader, without_pictures_the_barrel_size_is_the_one_a_whole_load_finds)
{
    // Each case needs only the two loads to agree, not any particular size; a case with no barrel
    // expects 0 by 0.
    struct tileset_case {
        const char* what;
        std::vector<test_object> objects;
    } cases[] = {
        {"one barrel", {{DAT_RLE_SPRITE, "BARA000", rle_body(9, 7, 1)}}},
        {"no barrel", {{DAT_RLE_SPRITE, "BARB000", rle_body(9, 7, 1)}}},
        {"the later one",
         {{DAT_RLE_SPRITE, "BARA000", rle_body(3, 3, 1)}, {DAT_RLE_SPRITE, "BARA000x", rle_body(5, 11, 1)}}},
        {"only sprites",
         {{DAT_RLE_SPRITE, "BARA000", rle_body(6, 4, 1)}, {DAT_BITMAP, "BARA000", bitmap_body(8, 8, 1)}}},
        {"names that do not fit",
         {{DAT_RLE_SPRITE, "bara000", rle_body(3, 3, 1)}, {DAT_RLE_SPRITE, "BARA00", rle_body(4, 4, 1)},
          {DAT_RLE_SPRITE, "BARA001", rle_body(5, 5, 1)}, {DAT_RLE_SPRITE, "", rle_body(6, 6, 1)}}},
        {"the first name counts",
         {{DAT_RLE_SPRITE, "BARA000", rle_body(7, 5, 1), {"OTHER"}},
          {DAT_RLE_SPRITE, "OTHER", rle_body(12, 3, 1), {"BARA000"}}}},
        {"beside a font and a palette",
         {{DAT_FONT, "FONT", font_body()}, {DAT_RLE_SPRITE, "BARA000", rle_body(20, 2, 1)},
          {DAT_PALETTE, "PAL", palette_body(1, 1, 1)}}},
    };
    for (const tileset_case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.objects);
        // The size is read before the second load, because that load empties the slots.
        int w = bara_sprite[0] ? bara_sprite[0]->w : 0, h = bara_sprite[0] ? bara_sprite[0]->h : 0;
        set_tileset_pictures(false);
        EXPECT_EQ(load_tileset(set_path, -1), 0);
        // Pictures are switched back on right away so the next case and later tests load in full.
        set_tileset_pictures(true);
        EXPECT_EQ(barrel_picture_w, w);
        EXPECT_EQ(barrel_picture_h, h);
        EXPECT_EQ(tileset_datafile, nullptr);
        EXPECT_EQ(bara_sprite[0], nullptr);
        EXPECT_EQ(level_palette, nullptr);
    }
    // A file the check refuses (here cut short) is refused without pictures too.
    std::filesystem::resize_file(set_path, std::filesystem::file_size(set_path) - 10);
    set_tileset_pictures(false);
    EXPECT_EQ(load_tileset(set_path, -1), -1);
    set_tileset_pictures(true);
    EXPECT_EQ(barrel_picture_w, 0);
}

TEST(sprite_lookup, values_outside_a_table_give_no_sprite)
{
    RLE_SPRITE* table[16] = {};
    // The marker is only compared, so any non-null address works.
    RLE_SPRITE* marker = reinterpret_cast<RLE_SPRITE*>(&table);
    table[15] = marker;
    EXPECT_EQ(sprite_for(table, 15), marker);
    // The bound comes from the array type: index 16 in a 16-entry table and 6 in a 6-entry table
    // both give null, as does -1.
    EXPECT_EQ(sprite_for(table, 16), nullptr);
    EXPECT_EQ(sprite_for(table, -1), nullptr);
    RLE_SPRITE* arrows[6] = {};
    EXPECT_EQ(sprite_for(arrows, 6), nullptr);
}

}  // namespace
