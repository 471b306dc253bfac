#include <gtest/gtest.h>

#include "game/board.h"
#include "game/hex_geometry.h"

namespace {

struct point_case {
    int x, y, col, row;
};

TEST(HexGeometry, ScreenPointsFallInTheirCells)
{
    // Either side of the slanted edges of the even-row cell (0, 2), of the
    // gaps between even boxes, and the corners and middle of the screen.
    const point_case cases[] = {
        {42, 44, 0, 1},   {42, 45, 1, 2},   {42, 48, 1, 2},   {42, 49, 0, 3},
        {105, 44, 1, 1},  {105, 45, 1, 2},  {105, 48, 1, 2},  {105, 49, 1, 3},
        {0, 0, 0, 1},     {639, 479, 7, 16}, {320, 240, 3, 9},
    };
    for (const point_case& c : cases) {
        cell_coord got = pixel_to_cell(c.x, c.y);
        EXPECT_EQ(got.col, c.col) << "(" << c.x << ", " << c.y << ")";
        EXPECT_EQ(got.row, c.row) << "(" << c.x << ", " << c.y << ")";
    }
}

bool visible_cell(int col, int row)
{
    int last_col = (row & 1) ? 6 : 7;
    return row >= 0 && row <= 16 && col >= 0 && col <= last_col;
}

// The hexagon inside a cell's 64x64 box, as the artwork is drawn.
bool inside_hexagon(int bx, int by)
{
    if (bx < 0 || bx > 63 || by < 0 || by > 63)
        return false;
    bool upper = by <= 31;
    if (bx <= 14)
        return upper ? by > 28 - 2 * bx : by - 32 <= 2 * bx;
    if (bx >= 49)
        return upper ? by > 2 * bx - 98 : by - 32 <= 126 - 2 * bx;
    return true;
}

TEST(HexGeometry, EveryScreenPointLiesInTheHexagonOfAVisibleCell)
{
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 640; x++) {
            cell_coord c = pixel_to_cell(x, y);
            screen_point o = cell_origin(c.col, c.row);
            ASSERT_TRUE(visible_cell(c.col, c.row)) << x << "," << y;
            ASSERT_TRUE(inside_hexagon(x - o.x, y - o.y)) << x << "," << y;
        }
    }
}

TEST(HexGeometry, VisibleCellCentresMapBack)
{
    for (int row = 0; row <= 16; row++) {
        for (int col = 0; visible_cell(col, row); col++) {
            screen_point o = cell_origin(col, row);
            cell_coord c = pixel_to_cell(o.x + 32, o.y + 32);
            EXPECT_EQ(c.col, col);
            EXPECT_EQ(c.row, row);
        }
    }
}

TEST(HexGeometry, NeighboursLieAcrossEachSide)
{
    // Centre of the neighbour relative to the cell's centre, per side.
    const screen_point offset[6] = {{0, -64}, {49, -32}, {49, 32}, {0, 64}, {-49, 32}, {-49, -32}};
    for (int row = 4; row <= 5; row++) {
        for (int side = 0; side < 6; side++) {
            cell_coord n = neighbour_cell(3, row, side);
            screen_point a = cell_origin(3, row), b = cell_origin(n.col, n.row);
            EXPECT_EQ(b.x - a.x, offset[side].x) << "row " << row << " side " << side;
            EXPECT_EQ(b.y - a.y, offset[side].y) << "row " << row << " side " << side;
            cell_coord back = neighbour_cell(n.col, n.row, opposite_side(side));
            EXPECT_EQ(back.col, 3);
            EXPECT_EQ(back.row, row);
        }
    }
}

TEST(HexGeometry, BoardEdges)
{
    EXPECT_TRUE(cell_on_board(0, 0));
    EXPECT_TRUE(cell_on_board(BOARD_COLS - 1, BOARD_ROWS - 1));
    EXPECT_FALSE(cell_on_board(BOARD_COLS, 0));
    EXPECT_FALSE(cell_on_board(0, -1));
    // Points off the screen find cells off the board rather than wrapping.
    cell_coord c = pixel_to_cell(-200, -200);
    EXPECT_FALSE(cell_on_board(c.col, c.row));
}

}  // namespace
