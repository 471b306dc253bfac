// The board picture, the gauges and texts of the panel and points, barrels
// under overlays, and the restoring of what a frame drew, on memory pages.
#include <allegro.h>
#include <gtest/gtest.h>

#include "game/board_drawing.h"
#include "game/hex_geometry.h"
#include "game/panel_drawing.h"
#include "level_drawing_fixture.h"

namespace {

using namespace level_drawing;

struct board_drawing : fixture {};

TEST_F(board_drawing, board_picture_leaves_the_last_columns_unpainted)
{
    // A bitmap wider than the page shows where the cells off the page would go.
    for (int row = 0; row < BOARD_ROWS; row++)
        for (int col = 0; col < BOARD_COLS; col++) {
            bool unpainted = col == 9 || (col == 8 && row % 2 == 1);
            board[row][col] = {unpainted ? 2 : 1, 0, 0, 0};
        }
    board[3][2] = {1, 4, 5, 0};
    BITMAP* wide = create_bitmap(1100, 600);
    clear_bitmap(wide);
    draw_board_picture(wide);
    EXPECT_EQ(count_colour(wide, 0, 0, 1100, 600, BACK_COLOUR + 2), 0);
    screen_point painted = cell_origin(8, 2);
    EXPECT_EQ(getpixel(wide, painted.x + 20, painted.y + 20), BACK_COLOUR + 1);
    // Background, then path, then overlay on top; the panel last.
    screen_point cell = cell_origin(2, 3);
    EXPECT_EQ(getpixel(wide, cell.x + 30, cell.y + 5), OVER_COLOUR);
    EXPECT_EQ(getpixel(wide, cell.x + 15, cell.y + 5), BACK_COLOUR + 1);
    EXPECT_EQ(getpixel(wide, panel_x + 1, panel_y + 1), PANEL_COLOUR);
    destroy_bitmap(wide);
}

// A fixed cell wears the tileset's mark over its path and under its
// overlay, in the board picture and when a cell is repainted alike.
TEST_F(board_drawing, fixed_cells_wear_their_mark_between_path_and_overlay)
{
    const int MARK_COLOUR = 150;
    fixed_sprite = solid_sprite(64, 64, MARK_COLOUR, 0, 28, 63, 35);  // a band across
    board[3][2] = {1, 7, 5, CELL_UNPLACEABLE};
    board[3][4] = {1, 7, 5, CELL_START1};
    BITMAP* page = create_bitmap(640, 480);
    clear_bitmap(page);
    draw_board_picture(page);
    screen_point fixed = cell_origin(2, 3), free_cell = cell_origin(4, 3);
    EXPECT_EQ(getpixel(page, fixed.x + 5, fixed.y + 30), MARK_COLOUR) << "beside the path";
    EXPECT_EQ(getpixel(page, fixed.x + 30, fixed.y + 30), OVER_COLOUR) << "under the overlay";
    EXPECT_EQ(getpixel(page, free_cell.x + 5, free_cell.y + 30), 0) << "only fixed cells";
    clear_bitmap(page);
    paint_cell(page, 2, 3);
    EXPECT_EQ(getpixel(page, fixed.x + 5, fixed.y + 30), MARK_COLOUR);
    destroy_bitmap(page);
}

TEST_F(board_drawing, cell_values_outside_the_tables_draw_nothing)
{
    board[4][3] = {16, -1, 99, 0};
    BITMAP* page = create_bitmap(640, 480);
    clear_bitmap(page);
    draw_board_picture(page);
    screen_point cell = cell_origin(3, 4);
    EXPECT_EQ(count_colour(page, cell.x, cell.y, 64, 64, 0), 64 * 64);
    destroy_bitmap(page);
}

struct gauge_case {
    int point;  // 0 start point, 4 end point
    int timer;
    int colour;  // 0: no pie at all
};

TEST_F(board_drawing, gauges_show_pies_coloured_by_time_left)
{
    const gauge_case cases[] = {
        {0, 599, 0},      {0, 598, GREEN},  {0, 299, GREEN}, {0, 298, YELLOW},
        {0, 149, YELLOW}, {0, 148, RED},    {0, 10, RED},     {0, 1, 0},
        {4, 1799, 0},     {4, 1797, 0},     {4, 1796, GREEN}, {4, 897, GREEN},
        {4, 896, YELLOW}, {4, 447, YELLOW}, {4, 446, RED},
    };
    make_board_picture();
    for (const gauge_case& c : cases) {
        clear_bitmap(back_page);
        points[c.point] = {2, 4, c.timer, 0, 0, 3, 3, 0, 0};
        draw_points();
        screen_point at = cell_origin(2, 4);
        const int pies[] = {RED, YELLOW, GREEN};
        for (int colour : pies) {
            int n = count_colour(back_page, at.x + 25, at.y + 25, 16, 16, colour);
            if (colour == c.colour)
                EXPECT_GT(n, 0) << "point " << c.point << " timer " << c.timer;
            else
                EXPECT_EQ(n, 0) << "point " << c.point << " timer " << c.timer << " colour " << colour;
        }
        EXPECT_GT(count_colour(back_page, at.x + 12, at.y + 10, 40, 44, TIMER_COLOUR), 0)
            << "the backdrop shows whenever the countdown runs";
        points[c.point].col = -1;
    }
}

TEST_F(board_drawing, gauge_frame_rounds_halves_up_and_pies_grow_clockwise)
{
    EXPECT_EQ(gauge_frame(599, 600), 256);
    EXPECT_EQ(gauge_frame(598, 600), 255);
    EXPECT_EQ(gauge_frame(300, 600), 128);
    EXPECT_EQ(gauge_frame(0, 1800), 0);
    make_board_picture();
    // Frame 64, a quarter turn: the upper right quadrant only.
    int x = 16 * (64 % 16), y = 16 * (64 / 16);
    EXPECT_GT(count_colour(gauge_sheet, x + 8, y, 8, 7, YELLOW), 20);
    EXPECT_EQ(count_colour(gauge_sheet, x, y + 9, 7, 7, YELLOW), 0);
    EXPECT_EQ(getpixel(gauge_sheet, x + 7, y + 7), 0) << "the centre is left open";
    EXPECT_EQ(count_colour(gauge_sheet, 0, 0, 16, 16, RED), 0) << "frame 0 is empty";
}

TEST_F(board_drawing, point_counts_move_to_the_corner_while_the_countdown_runs)
{
    make_board_picture();
    // Timer not running yet: count in the middle of the cell.
    points[0] = {2, 4, 1000, 0, 0, 3, 3, 0, 0};
    draw_points();
    ASSERT_EQ(dirty_rect_count(), 1);
    screen_point at = cell_origin(2, 4);
    // The count's band, with its dark badge a little above it.
    auto near = [](int y, int anchor) { return y <= anchor && y >= anchor - 4; };
    EXPECT_PRED2(near, recorded_dirty_rects()[0].y, at.y + 22);
    // Running, even with no backdrop to draw, and spent: red "0" in the corner.
    free_slot(timer_sprite);
    points[0].timer = 599;
    points[0].count = 0;
    clear_bitmap(back_page);
    draw_points();
    EXPECT_PRED2(near, recorded_dirty_rects()[1].y, at.y + 44);
    EXPECT_GT(count_colour(back_page, at.x, at.y + 44, 30, 22, RED), 0);
}

// The score row of the panel as drawn.
static BITMAP* score_area()
{
    return create_sub_bitmap(back_page, panel_x, panel_y + 28, panel_sprite->w, 20);
}

TEST_F(board_drawing, score_turns_red_above_the_score_to_beat_and_clocks_at_ten_million)
{
    make_board_picture();
    score_to_beat = 500;
    score = 500;
    draw_score();
    BITMAP* area = score_area();
    EXPECT_EQ(count_colour(area, 0, 0, area->w, area->h, RED), 0);
    score = 501;
    draw_score();
    EXPECT_GT(count_colour(area, 0, 0, area->w, area->h, RED), 0);

    // Ten million reads "CLOCKED": the drawn row equals that text.
    score_to_beat = 99999999;
    score = 10000000;
    clear_bitmap(back_page);
    draw_score();
    BITMAP* expected = create_bitmap(area->w, area->h);
    clear_bitmap(expected);
    textout_centre_ex(expected, common_font, "CLOCKED", area->w / 2 + 2, 2, 0, -1);
    textout_centre_ex(expected, common_font, "CLOCKED", area->w / 2, 0, -1, -1);
    int differ = 0;
    for (int y = 0; y < area->h; y++)
        for (int x = 0; x < area->w; x++)
            differ += getpixel(area, x, y) != getpixel(expected, x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_GT(count_colour(area, 0, 0, area->w, area->h, 0), 0);
    destroy_bitmap(expected);
    destroy_bitmap(area);
}

struct position_case {
    int entry_side, heading, progress;
    int dx, dy;  // from the sprite centred on the cell
};

TEST_F(board_drawing, barrels_move_from_the_entry_edge_to_the_centre_and_on_to_the_exit_edge)
{
    const position_case cases[] = {
        {SIDE_N, SIDE_S, 0, 0, -32},    // on the north edge
        {SIDE_N, SIDE_S, 31, 0, -1},
        {SIDE_N, SIDE_S, 32, 0, 0},     // second half: towards the heading
        {SIDE_N, SIDE_S, 63, 0, 31},
        {SIDE_NE, SIDE_S, 10, 16, -11},
        {SIDE_SE, SIDE_N, 5, 20, 13},
        {SIDE_N, SIDE_SW, 40, -7, 4},
        {SIDE_N, SIDE_NW, 60, -22, -15},
        {SIDE_S, SIDE_NE, 0, 0, 31},
        {7, SIDE_N, 3, 0, 0},           // no such side: the centre
    };
    for (int row : {6, 7}) {
        screen_point cell = cell_origin(3, row);
        for (const position_case& c : cases) {
            barrel b{nullptr, nullptr, c.entry_side, c.heading, 3, row, c.progress, 0, 1};
            screen_point at = barrel_position(&b);
            EXPECT_EQ(at.x, cell.x + 24 + c.dx) << c.entry_side << " " << c.heading << " " << c.progress;
            EXPECT_EQ(at.y, cell.y + 24 + c.dy) << c.entry_side << " " << c.heading << " " << c.progress;
        }
    }
}

TEST_F(board_drawing, barrels_pass_under_the_overlays_of_their_cells_and_the_one_behind)
{
    make_board_picture();
    // A barrel just entered (4, 6) from the north: still half in (4, 4).
    board[4][4].over = 3;
    draw_board_picture(board_picture);
    barrel* b = add_test_barrel(4, 6, SIDE_N, SIDE_S, 4);
    draw_barrels();
    screen_point at = barrel_position(b);
    ASSERT_EQ(dirty_rect_count(), 1);
    EXPECT_EQ(recorded_dirty_rects()[0].x, at.x);
    EXPECT_EQ(recorded_dirty_rects()[0].w, 16);
    screen_point over = cell_origin(4, 4);
    int covered = 0, visible = 0;
    for (int y = at.y; y < at.y + 16; y++)
        for (int x = at.x; x < at.x + 16; x++) {
            bool under_overlay = y < over.y + 64 && x >= over.x + 16 && x <= over.x + 47;
            int c = getpixel(back_page, x, y);
            covered += under_overlay && c == OVER_COLOUR;
            visible += !under_overlay && c == BARREL_COLOUR;
        }
    EXPECT_GT(covered, 0);
    EXPECT_GT(visible, 0);
    // A barrel leaving play is drawn with its dying frame.
    b->dying = 9;
    clear_dirty_rects();
    draw_barrels();
    EXPECT_GT(count_colour(back_page, at.x, at.y, 16, 16, DYING_COLOUR), 0);
}

TEST_F(board_drawing, two_frames_later_every_rectangle_is_restored_from_the_board_picture)
{
    for (auto& row : board)
        for (board_cell& c : row)
            c = {3, 7, 0, 0};
    make_board_picture();
    // Frame 1 draws barrels, texts, a point and the pointer on one page.
    for (int i = 0; i < 5; i++)
        add_test_barrel(1 + i % 3, 3 + i * 2, SIDE_N, SIDE_S, 10 * i);
    points[4] = {3, 7, 900, 0, 0, 2, 2, 0, 0};
    char text[] = "1024";
    floating_texts[0] = {text, 300, 200, YELLOW, 0, 10};
    floating_texts[STATUS_TEXT] = {const_cast<char*>("LOW TIME"), 320, 10, -1, 1, 10};
    frame_mouse_x = 200;
    frame_mouse_y = 150;
    draw_frame();
    // Frames 2 and 3 show nothing but the score and the pointer elsewhere.
    free_barrels();
    points[4].col = -1;
    for (floating_text& t : floating_texts)
        t = {};
    frame_mouse_x = 500;
    frame_mouse_y = 400;
    draw_frame();
    draw_frame();
    // The page just shown drew frame 1 and then frame 3: outside what frame 3
    // drew, it equals the board picture again.
    const dirty_rect* now = recorded_dirty_rects();
    int n = dirty_rect_count();
    int wrong = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            bool drawn_now = false;
            for (int i = 0; i < n && !drawn_now; i++)
                drawn_now = x >= now[i].x && x < now[i].x + now[i].w && y >= now[i].y &&
                            y < now[i].y + now[i].h;
            if (!drawn_now && getpixel(display, x, y) != getpixel(board_picture, x, y))
                wrong++;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(board_drawing, a_frame_with_more_rectangles_than_a_list_holds_still_restores_them_all)
{
    make_board_picture();
    rectfill(board_picture, 0, 0, 639, 479, 5);
    // 2100 single pixels scribbled on the back page and recorded.
    for (int i = 0; i < 2100; i++) {
        int x = (i * 37) % 640, y = (i * 53) % 480;
        putpixel(back_page, x, y, 9);
        record_dirty_rect(x, y, 1, 1);
    }
    BITMAP* page = back_page;
    restore_dirty_rects();  // the empty older list; the 2100 become the older list
    restore_dirty_rects();
    EXPECT_EQ(count_colour(page, 0, 0, 640, 480, 9), 0);
}

TEST_F(board_drawing, pause_box_shows_while_paused_and_is_wiped_on_four_frames_after)
{
    make_board_picture();
    pause_box = 4;
    draw_pause_box();
    EXPECT_EQ(getpixel(back_page, 320 - 60, 240 + 30), 0);
    EXPECT_EQ(dirty_rect_count(), 0);
    pause_box = -4;
    for (int frame = 0; frame < 4; frame++)
        draw_pause_box();
    EXPECT_EQ(pause_box, 0);
    EXPECT_EQ(getpixel(back_page, 320 - 60, 240 + 30), getpixel(board_picture, 320 - 60, 240 + 30));
}

TEST_F(board_drawing, pointer_turns_busy_during_the_swap_cooldown)
{
    make_board_picture();
    frame_mouse_x = 100;
    frame_mouse_y = 100;
    draw_pointer();
    EXPECT_EQ(getpixel(back_page, 97, 97), POINTER_COLOUR);
    swap_cooldown = 30;
    draw_pointer();
    EXPECT_EQ(getpixel(back_page, 97, 97), BUSY_COLOUR);
    EXPECT_EQ(recorded_dirty_rects()[1].x, 97);
}

}  // namespace
