// The editor's frame on a memory page: the overlay box keeps away from the
// mouse, and values a loaded level may hold never reach past the tables.
#include <allegro.h>
#include <gtest/gtest.h>

#include "editor/editor_commands.h"
#include "editor/editor_drawing.h"
#include "editor/editor_tileset.h"
#include "level/level_file.h"

namespace {

// The mouse positions are fed in order and the box changes side only at some steps: from (50,240)
// it goes right to 560, from (600,240) back to 16, and at (300,240) it stays. The last two steps
// are one pixel apart: the first leaves the box at (560,16) and the second moves it to (16,16).
TEST(editor_overlay, the_box_goes_to_the_far_side_and_stays_there)
{
    reset_editor_state(640, 480);
    struct {
        int mx, my;
        int ox, oy;
    } steps[] = {
        {50, 240, 560, 400},  {600, 240, 16, 400}, {300, 240, 16, 400},
        {300, 50, 16, 400},   {300, 400, 16, 16},  {99, 100, 560, 16},
        {540, 380, 560, 16},  {541, 381, 16, 16},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.mx << "," << s.my);
        move_info_overlay(s.mx, s.my, 640, 480);
        EXPECT_EQ(overlay_x, s.ox);
        EXPECT_EQ(overlay_y, s.oy);
    }
}

// Cell (2,3) holds values far past the 16-entry tables and a negative path, and cell (2,4) holds
// -1 and 16; drawing must treat all of these as values with no picture, as it must the overlay
// value 9.
TEST(editor_frame, values_without_pictures_draw_nothing_from_the_tables)
{
    BITMAP* page = create_bitmap(640, 480);
    BITMAP* tile = create_bitmap(64, 64);
    clear_to_color(tile, 7);
    RLE_SPRITE* picture = get_rle_sprite(tile);
    editor_reset_level();
    reset_editor_state(640, 480);
    editor_back_sprite[1] = picture;
    editor_board[2][1] = {1, 0, 0, 0};
    editor_board[3][2] = {99, -3, 200, CELL_UNPLACEABLE | CELL_START2 | CELL_END1};
    editor_board[4][2] = {-1, 16, 16, 0};
    place_mode = PLACE_OVER;
    place_over = 9;
    clear_bitmap(page);
    // Cell boxes sit at 98*col-56, 32*row-48, so cell (1,2) starts at (42,16), and the checked
    // pixel (96,36) lies inside its background picture.
    draw_editor_frame(page, 300, 200);
    // Cell (1,2) shows its background beside the overlay box (at 16,16
    // without a screen); the others are left to the marks.
    EXPECT_EQ(getpixel(page, 98 - 56 + 54, 64 - 48 + 20), 7);
    destroy_rle_sprite(picture);
    editor_back_sprite[1] = nullptr;
    destroy_bitmap(tile);
    destroy_bitmap(page);
}

// White pixels in the lines top..top+7 of the cell's box, where a label
// would be.
bool label_in_band(BITMAP* page, int x, int y, int top)
{
    // makecol gives white in the bitmap's own colour depth, so the comparison holds in whatever
    // depth the test runs.
    int white = makecol(255, 255, 255);
    for (int yy = y + top; yy < y + top + 8; yy++)
        for (int xx = x + 8; xx < x + 60; xx++)
            if (getpixel(page, xx, yy) == white)
                return true;
    return false;
}

TEST(editor_marks, labels_of_points_sharing_a_cell_are_stacked)
{
    BITMAP* page = create_bitmap(640, 480);
    // 98*3-56 = 238 and 32*6-48 = 144.
    const int x = 98 * 3 - 56, y = 32 * 6 - 48;  // cell (3,6)
    const struct {
        int flags;
        // The first label goes in the band at 18, a second in the band at 38 and a third in the
        // band at 8.
        bool at_18, at_38, at_8;
    } cases[] = {
        {CELL_START1, true, false, false},
        {CELL_END1, true, false, false},
        {CELL_START2 | CELL_END1, true, true, false},
        {CELL_START1 | CELL_START3 | CELL_END4, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        // Resetting before each case leaves the tested cell as the only one with point flags.
        editor_reset_level();
        editor_board[6][3].flags = c.flags;
        clear_bitmap(page);
        draw_editor_marks(page);
        EXPECT_EQ(label_in_band(page, x, y, 18), c.at_18);
        EXPECT_EQ(label_in_band(page, x, y, 38), c.at_38);
        EXPECT_EQ(label_in_band(page, x, y, 8), c.at_8);
    }
    destroy_bitmap(page);
}

TEST(editor_pointer, the_x_of_a_tileset_without_a_pointer_has_a_dark_rim)
{
    BITMAP* page = create_bitmap(640, 480);
    clear_to_color(page, 7);
    // With no pointer sprite the fallback cross is drawn; the 12-pixel square from (96,96) is then
    // counted for cross-coloured and black pixels.
    editor_pointer_sprite = nullptr;
    draw_editor_pointer(page, 100, 100);
    int cross = 0, rim = 0, black = makecol(0, 0, 0);
    for (int yy = 96; yy < 108; yy++)
        for (int xx = 96; xx < 108; xx++) {
            int c = getpixel(page, xx, yy);
            cross += c == 50;
            rim += c == black;
        }
    EXPECT_GT(cross, 0);
    EXPECT_GT(rim, cross) << "the rim surrounds the cross";
    destroy_bitmap(page);
}

}  // namespace
