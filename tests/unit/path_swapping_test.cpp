/*
 * Drives click_cell, the hover outline and the cell redraw on a board prepared by
 * level_state_test, checking the board, the held path, the swap cooldown and the sounds that
 * effects() records. Cells are indexed board[row][col] while the helpers take column then row, so
 * click(2, 4) reaches board[4][2]. A first click on a path picks it up into held_path, and a
 * second click places or swaps it. Refused clicks play SFX_REFUSED.
 */
#include <allegro.h>

#include "game/barrels.h"
#include "game/board_drawing.h"
#include "game/path_swapping.h"
#include "level_state_fixture.h"
#include "shell/pages.h"

namespace {

class path_swapping : public level_state_test {
protected:
    // Screen point in the middle of a cell.
    static screen_point middle(int col, int row)
    {
        // The point is 32 pixels right and down from the cell's origin, and every click and hover
        // here uses it.
        screen_point o = cell_origin(col, row);
        return {o.x + 32, o.y + 32};
    }
    static void click(int col, int row)
    {
        screen_point p = middle(col, row);
        click_cell(p.x, p.y);
    }
    using sounds = std::vector<int>;
};

TEST_F(path_swapping, MovingAPathOntoAnEmptyCellLeavesNoCooldown)
{
    board[4][2].path = 7;
    click(2, 4);
    EXPECT_EQ(held_path, 7);
    click(3, 6);
    EXPECT_EQ(effects(), (sounds{SFX_CLICK, SFX_CLICK}));
    EXPECT_EQ(board[6][3].path, 7);
    EXPECT_EQ(board[4][2].path, 0);
    EXPECT_EQ(held_path, 0);
    // Moving a path onto an empty cell costs nothing; only a real swap sets the cooldown, as the
    // next test shows.
    EXPECT_EQ(swap_cooldown, 0);
}

TEST_F(path_swapping, SwappingTwoPathsStartsTheCooldown)
{
    board[4][2].path = 7;
    board[6][3].path = 3;
    click(2, 4);
    click(3, 6);
    EXPECT_EQ(board[6][3].path, 7);
    EXPECT_EQ(board[4][2].path, 3);
    EXPECT_EQ(swap_cooldown, 120);
    // With the cooldown at 120 the click is refused and does not pick the path up again.
    click(2, 4);  // waits out the cooldown
    EXPECT_EQ(effects(), (sounds{SFX_CLICK, SFX_CLICK, SFX_REFUSED}));
    EXPECT_EQ(held_path, 0);
}

TEST_F(path_swapping, ASecondClickOnTheHeldCellPutsThePathBack)
{
    board[4][2].path = 5;
    click(2, 4);
    click(2, 4);
    EXPECT_EQ(effects(), (sounds{SFX_CLICK, SFX_CLICK}));
    EXPECT_EQ(board[4][2].path, 5);
    EXPECT_EQ(held_path, 0);
    EXPECT_EQ(swap_cooldown, 0);
}

TEST_F(path_swapping, ABarrelInTheHeldCellKeepsThePathHeld)
{
    board[4][2].path = 7;
    board[6][3].path = 2;
    click(2, 4);
    barrel* b = add_barrel(2, 4, SIDE_N);
    click(3, 6);
    EXPECT_EQ(effects(), (sounds{SFX_CLICK, SFX_CLICK, SFX_REFUSED}));
    EXPECT_EQ(held_path, 7);
    EXPECT_EQ(board[6][3].path, 2);

    // Moving the barrel to row 0 clears the held cell, so the same click now swaps.
    b->row = 0;  // rolled on
    click(3, 6);
    EXPECT_EQ(board[6][3].path, 7);
    EXPECT_EQ(board[4][2].path, 2);
}

TEST_F(path_swapping, RefusedCellsWhetherOrNotAPathIsHeld)
{
    board[4][2].path = 7;
    board[4][2].flags = CELL_UNPLACEABLE;
    board[6][3].path = 1;
    board[8][3].path = 4;
    add_barrel(3, 6, SIDE_N);
    // The first pass runs with nothing held. Its third click picks up path 4, so the second pass
    // runs with a path held, and that pass's third click puts the path back.
    for (int holding = 0; holding < 2; holding++) {
        effects().clear();
        click(2, 4);
        click(3, 6);
        EXPECT_EQ(effects(), (sounds{SFX_REFUSED, SFX_REFUSED})) << "holding " << holding;
        click(3, 8);  // picks up the first time, puts back the second
    }
    EXPECT_EQ(board[4][2].path, 7);
    EXPECT_EQ(board[6][3].path, 1);
    // A pointer off the screen reaches no cell of the board.
    effects().clear();
    click_cell(5000, -5000);
    EXPECT_EQ(effects(), (sounds{SFX_REFUSED}));
}

TEST_F(path_swapping, HoverPlaysOnEachNewCellThatWouldTakeAClick)
{
    board[4][2].path = 7;
    board[4][3].path = 3;
    // Forgetting the last outlined cell makes the first hover count as a new cell.
    last_outline_cell = {-1, -1};
    screen_point empty = middle(5, 10), a = middle(2, 4), b = middle(3, 4);
    draw_hover_outline(empty.x, empty.y);
    draw_hover_outline(a.x, a.y);
    draw_hover_outline(a.x + 3, a.y);
    draw_hover_outline(b.x, b.y);
    draw_hover_outline(empty.x, empty.y);
    // Only a and b play a sound: the empty cells would take no click, and a+3 stays within a's
    // cell.
    EXPECT_EQ(effects(), (sounds{SFX_HOVER, SFX_HOVER}));
}

// What the outline over a cell says, held path or not. A fixed cell says
// "refused" wherever a click on it would be tried, as the click is refused.
TEST_F(path_swapping, HoverOutlineTellsWhatAClickWouldDo)
{
    struct cell_case {
        const char* what;
        int path, flags;
        bool barrel;
        outline_kind nothing_held, path_held, cooling_down;
    };
    const cell_case cases[] = {
        {"empty field", 0, 0, false, OUTLINE_NONE, OUTLINE_YES, OUTLINE_NONE},
        {"field with a path", 3, 0, false, OUTLINE_YES, OUTLINE_SWAP, OUTLINE_NO},
        {"fixed with a path", 3, CELL_UNPLACEABLE, false, OUTLINE_NO, OUTLINE_NO, OUTLINE_NO},
        {"fixed and empty", 0, CELL_UNPLACEABLE, false, OUTLINE_NONE, OUTLINE_NO, OUTLINE_NONE},
        {"fixed end point", 7, CELL_UNPLACEABLE | CELL_END1, false, OUTLINE_NO, OUTLINE_NO, OUTLINE_NO},
        {"start point", 7, CELL_START1, false, OUTLINE_YES, OUTLINE_NO, OUTLINE_NO},
        {"barrel on a path", 3, 0, true, OUTLINE_NO, OUTLINE_NO, OUTLINE_NO},
    };
    // The held path sits at column 1, row 2, matching held_col and held_row below.
    board[2][1].path = 9;  // the path held
    for (const cell_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rewrites the target cell whole, so the flags and path of the previous case do
        // not remain.
        board[6][3] = board_cell{0, c.path, 0, c.flags};
        barrel* b = c.barrel ? add_barrel(3, 6, SIDE_N) : nullptr;
        held_path = 0;
        swap_cooldown = 0;
        EXPECT_EQ(hover_outline({3, 6}), c.nothing_held);
        swap_cooldown = 60;
        EXPECT_EQ(hover_outline({3, 6}), c.cooling_down);
        swap_cooldown = 0;
        held_path = 9;
        held_col = 1;
        held_row = 2;
        EXPECT_EQ(hover_outline({3, 6}), c.path_held);
        // The barrel is removed before the next case, which may expect none there.
        if (b)
            free_barrel_list();
    }
    held_path = 0;
}

TEST_F(path_swapping, ARepaintedCellReachesTheOtherPageNextFrame)
{
    BITMAP* saved_back = back_page;
    board_picture = create_bitmap(640, 480);
    BITMAP* page_a = create_bitmap(640, 480);
    BITMAP* page_b = create_bitmap(640, 480);
    clear_to_color(board_picture, 9);
    clear_bitmap(page_a);
    clear_bitmap(page_b);
    screen_point o = cell_origin(2, 4), m = middle(2, 4);

    // back_page is global. It is pointed at each test page in turn and restored at the end.
    back_page = page_a;
    redraw_cell(2, 4);
    EXPECT_EQ(getpixel(page_a, m.x, m.y), 9);
    // The pixel just left of the cell origin stays 0, so only the cell itself was copied.
    EXPECT_EQ(getpixel(page_a, o.x - 1, m.y), 0);
    flush_pending_cell();  // same page: nothing to do yet
    EXPECT_EQ(getpixel(page_b, m.x, m.y), 0);
    back_page = page_b;
    // Once the back page changes, the pending cell is copied to the new page and the pending count
    // drops to 0.
    flush_pending_cell();
    EXPECT_EQ(getpixel(page_b, m.x, m.y), 9);
    EXPECT_EQ(pending_cell_count, 0);

    destroy_bitmap(page_a);
    destroy_bitmap(page_b);
    destroy_bitmap(board_picture);
    board_picture = nullptr;
    back_page = saved_back;
}

}  // namespace
