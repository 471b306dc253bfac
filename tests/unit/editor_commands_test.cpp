// The editing commands on the editor's level: points and their cell flags
// kept in step, fixed cells and the frame, painting and the value keys.
#include <allegro.h>
#include <gtest/gtest.h>

#include "editor/editor_commands.h"
#include "editor/editor_tileset.h"
#include "level/level_file.h"

namespace {

// TearDown clears every entry of the three sprite tables because the painting test points two of
// them at a sprite it destroys before it ends.
struct editor_commands : ::testing::Test {
    void SetUp() override
    {
        editor_reset_level();
        reset_editor_state(640, 480);
    }
    void TearDown() override
    {
        for (int i = 0; i < 16; i++)
            editor_back_sprite[i] = editor_path_sprite[i] = editor_over_sprite[i] = nullptr;
    }
    // The helper takes the column first, while editor_board is indexed by row first.
    static int flags(int col, int row) { return editor_board[row][col].flags; }
};

TEST_F(editor_commands, a_point_key_sets_moves_and_removes_its_point)
{
    // Point numbers start at 1: point 1 is editor_points[0] and sets CELL_START1; the flags
    // checked below put points 5 to 8 on the END flags (5 is CELL_END1, 8 is CELL_END4).
    toggle_point(3, 6, 1);
    EXPECT_EQ(flags(3, 6), CELL_START1);
    EXPECT_EQ(editor_points[0].col, 3);
    EXPECT_EQ(editor_points[0].row, 6);

    toggle_point(4, 8, 1);  // moves: the first cell loses its flag
    EXPECT_EQ(flags(3, 6), 0);
    EXPECT_EQ(flags(4, 8), CELL_START1);
    EXPECT_EQ(editor_points[0].col, 4);

    toggle_point(4, 8, 1);  // again on the same cell: removed
    EXPECT_EQ(flags(4, 8), 0);
    EXPECT_EQ(editor_points[0].col, -1);
    EXPECT_EQ(editor_points[0].row, -1);
}

TEST_F(editor_commands, points_share_cells_and_keep_their_properties)
{
    editor_points[4].first_time = 1500;
    editor_points[4].side_mask = 10;
    toggle_point(2, 5, 2);
    // Point 5 joins point 2 in the same cell; flags of different points are combined, not
    // replaced.
    toggle_point(2, 5, 5);
    EXPECT_EQ(flags(2, 5), CELL_START2 | CELL_END1);
    // Removing point 5 and placing it again keeps its time and sides: the toggle changes only its
    // position.
    toggle_point(2, 5, 5);
    toggle_point(2, 5, 5);
    EXPECT_EQ(editor_points[4].first_time, 1500);
    EXPECT_EQ(editor_points[4].side_mask, 10);
    toggle_point(2, 5, 8);
    EXPECT_EQ(flags(2, 5), CELL_START2 | CELL_END1 | CELL_END4);
}

TEST_F(editor_commands, a_point_loaded_off_the_board_moves_without_touching_other_cells)
{
    // Point 3 gets a position outside the board, as a loaded level may give it; moving it must not
    // try to clear a flag there.
    editor_points[2].col = 40;
    editor_points[2].row = -7;
    toggle_point(1, 1, 3);
    EXPECT_EQ(flags(1, 1), CELL_START3);
    EXPECT_EQ(editor_points[2].col, 1);
    // Cells off the board and point numbers out of range change nothing.
    toggle_point(10, 3, 1);
    toggle_point(0, 18, 1);
    toggle_point(2, 2, 9);
    toggle_point(2, 2, 0);
    EXPECT_EQ(editor_points[0].col, -1);
    EXPECT_EQ(flags(2, 2), 0);
}

TEST_F(editor_commands, the_frame_key_follows_the_cell_at_column_1_row_1)
{
    // Cell (1,1) is not fixed yet, so this press fixes the frame; afterwards each cell is fixed
    // exactly when is_frame_cell says so, 72 cells in all.
    toggle_fixed_frame();
    int frame = 0;
    for (int r = 0; r < BOARD_ROWS; r++)
        for (int c = 0; c < BOARD_COLS; c++) {
            bool fixed = flags(c, r) & CELL_UNPLACEABLE;
            EXPECT_EQ(fixed, is_frame_cell(c, r)) << c << "," << r;
            frame += fixed;
        }
    EXPECT_EQ(frame, 4 * 10 + 13 * 2 + 6);
    // The block wholly on the screen is not part of it.
    EXPECT_FALSE(is_frame_cell(6, 2));
    EXPECT_FALSE(is_frame_cell(5, 3));
    EXPECT_TRUE(is_frame_cell(6, 13));
    EXPECT_FALSE(is_frame_cell(3, 17));

    // The second press finds (1,1) fixed and releases the whole frame.
    toggle_fixed_frame();
    EXPECT_EQ(flags(0, 0) | flags(7, 8) | flags(9, 16), 0);

    // Cell (1,1) fixed by hand: the first press clears the frame instead.
    toggle_fixed_cell(1, 1);
    toggle_fixed_cell(0, 0);
    toggle_fixed_frame();
    EXPECT_EQ(flags(1, 1) | flags(0, 0), 0);
}

TEST_F(editor_commands, painting_refuses_values_without_a_picture)
{
    // One 4x4 sprite serves as background picture 2 and path picture 3; no other value has a
    // picture.
    BITMAP* bmp = create_bitmap(4, 4);
    clear_to_color(bmp, 1);
    RLE_SPRITE* picture = get_rle_sprite(bmp);
    editor_back_sprite[2] = picture;
    editor_path_sprite[3] = picture;
    // The cell literals give back, path, over and flags in that order; cell (3,4) is column 3, row
    // 4.
    editor_board[4][3] = {1, 7, 5, 0};

    struct {
        int mode, value;
        bool placed;
        board_cell after;
    } cases[] = {
        {PLACE_BACK, 2, true, {2, 7, 5, 0}},
        {PLACE_BACK, 0, false, {1, 7, 5, 0}},  // BACK000 missing
        {PLACE_PATH, 3, true, {1, 3, 5, 0}},
        {PLACE_PATH, 4, false, {1, 7, 5, 0}},
        {PLACE_PATH, 0, true, {1, 0, 5, 0}},   // 0 erases
        {PLACE_OVER, 0, true, {1, 7, 0, 0}},
        {PLACE_OVER, 3, false, {1, 7, 5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.value);
        editor_board[4][3] = {1, 7, 5, 0};
        place_mode = c.mode;
        // current_place_value() yields the current mode's value as an assignable reference.
        current_place_value() = c.value;
        // A value is placed only if it has a picture, except 0 for path and overlay, which erases;
        // background 0 is refused here because the table has no BACK000.
        EXPECT_EQ(place_value(3, 4), c.placed);
        const board_cell& cell = editor_board[4][3];
        EXPECT_EQ(cell.back, c.after.back);
        EXPECT_EQ(cell.path, c.after.path);
        EXPECT_EQ(cell.over, c.after.over);
    }
    EXPECT_FALSE(place_value(-1, 4));
    destroy_rle_sprite(picture);
    destroy_bitmap(bmp);
}

TEST_F(editor_commands, arrow_keys_stop_at_both_ends)
{
    // The modes run background, path, overlay, and the keys stop at either end without wrapping;
    // values stop at 0 and 15, so 20 steps up leave 15.
    step_place_mode(-1);  // up in background mode: nothing
    EXPECT_EQ(place_mode, PLACE_BACK);
    for (int i = 0; i < 20; i++)
        step_place_value(1);
    EXPECT_EQ(place_back, 15);
    step_place_mode(1);
    step_place_mode(1);
    step_place_mode(1);  // down in overlay mode: nothing
    EXPECT_EQ(place_mode, PLACE_OVER);
    step_place_value(-1);
    EXPECT_EQ(place_over, 0);
    step_place_value(1);
    EXPECT_EQ(place_over, 1);
    // Each mode keeps its own value: the overlay steps left background at 15 and path at 0.
    EXPECT_EQ(place_back, 15);
    EXPECT_EQ(place_path, 0);
}

}  // namespace
