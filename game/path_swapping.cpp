#include "game/path_swapping.h"

#include <allegro.h>

#include "game/board.h"
#include "game/board_drawing.h"
#include "level/tileset.h"
#include "shell/pages.h"
#include "shell/sound.h"

// Only cells of the board are ever repainted, and a cell already waiting is
// not listed twice, so the list cannot outgrow the board.
pending_cell_entry pending_cell[BOARD_ROWS * BOARD_COLS];
int pending_cell_count = 0;

screen_point last_outline_cell = {-1, -1};

bool barrel_in_cell(int col, int row)
{
    for (barrel* b = barrel_list; b; b = b->next)
        if (b->col == col && b->row == row)
            return true;
    return false;
}

static void add_pending_cell(int col, int row, screen_point at)
{
    for (int i = 0; i < pending_cell_count; i++) {
        if (pending_cell[i].col == col && pending_cell[i].row == row) {
            // The page just painted is up to date; the other one still waits.
            pending_cell[i].page = back_page;
            return;
        }
    }
    pending_cell[pending_cell_count++] = {col, row, at.x, at.y, back_page};
}

void redraw_cell(int col, int row)
{
    if (!board_picture || !cell_on_board(col, row))
        return;
    screen_point at = cell_origin(col, row);
    paint_cell(board_picture, col, row);
    if (back_page)
        blit(board_picture, back_page, at.x, at.y, at.x, at.y, CELL_SIZE, CELL_SIZE);
    add_pending_cell(col, row, at);
}

void flush_pending_cell()
{
    int kept = 0;
    for (int i = 0; i < pending_cell_count; i++) {
        const pending_cell_entry& p = pending_cell[i];
        if (p.page == back_page) {
            pending_cell[kept++] = p;
            continue;
        }
        if (board_picture && back_page)
            blit(board_picture, back_page, p.x, p.y, p.x, p.y, CELL_SIZE, CELL_SIZE);
    }
    pending_cell_count = kept;
}

void clear_pending_cells()
{
    pending_cell_count = 0;
}

// Puts the held path down on (col, row): the two cells exchange paths.
static void put_down_path(int col, int row)
{
    board_cell& target = board[row][col];
    bool same_cell = col == held_col && row == held_row;
    if (target.path > 0 && !same_cell)
        swap_cooldown = swap_cooldown_length;
    board[held_row][held_col].path = target.path;
    target.path = held_path;
    redraw_cell(col, row);
    redraw_cell(held_col, held_row);
    held_path = 0;
}

void click_cell(int x, int y)
{
    if (swap_cooldown != 0) {
        play_effect(SFX_REFUSED, 1000);
        return;
    }
    cell_coord c = pixel_to_cell(x, y);
    // Only a pointer placed off the screen (a replay, say) can reach a cell
    // outside the board; it is refused like an unplaceable cell.
    if (!cell_on_board(c.col, c.row) || barrel_in_cell(c.col, c.row) ||
        (board[c.row][c.col].flags & CELL_UNPLACEABLE)) {
        play_effect(SFX_REFUSED, 1000);
        return;
    }
    play_effect(SFX_CLICK, 1000);
    if (held_path == 0) {
        held_path = board[c.row][c.col].path;
        held_col = c.col;
        held_row = c.row;
        redraw_cell(c.col, c.row);
        return;
    }
    if (barrel_in_cell(held_col, held_row)) {
        // The path stays held until the barrel has rolled off it.
        play_effect(SFX_REFUSED, 1000);
        return;
    }
    put_down_path(c.col, c.row);
}

// The outline is a hint. A fixed cell shows "refused" wherever a click on
// it would be tried (it holds a path, or one is held), since the click is
// refused. With a path held, point cells show "refused" too, although a
// click may drop the path there: paths belong on the field.
outline_kind hover_outline(cell_coord c)
{
    if (!cell_on_board(c.col, c.row))
        return OUTLINE_NONE;
    const board_cell& cell = board[c.row][c.col];
    if (barrel_in_cell(c.col, c.row))
        return OUTLINE_NO;
    if (cell.flags & CELL_UNPLACEABLE)
        return held_path != 0 || cell.path > 0 ? OUTLINE_NO : OUTLINE_NONE;
    if (held_path != 0) {
        if (cell.flags & CELL_POINT_MASK)
            return OUTLINE_NO;
        return cell.path != 0 ? OUTLINE_SWAP : OUTLINE_YES;
    }
    if (cell.path <= 0)
        return OUTLINE_NONE;
    return swap_cooldown != 0 ? OUTLINE_NO : OUTLINE_YES;
}

static RLE_SPRITE* outline_sprite(outline_kind kind)
{
    switch (kind) {
    case OUTLINE_NO: return outline_no;
    case OUTLINE_YES: return outline_yes;
    case OUTLINE_SWAP: return outline_swap;
    default: return nullptr;
    }
}

static void draw_outline(RLE_SPRITE* sprite, screen_point at)
{
    if (!sprite || !back_page)
        return;
    draw_rle_sprite(back_page, sprite, at.x, at.y);
    record_dirty_rect(at.x, at.y, sprite->w, sprite->h);
}

void draw_hover_outline(int x, int y)
{
    if (held_path != 0)
        draw_outline(outline_swap, cell_origin(held_col, held_row));

    cell_coord c = pixel_to_cell(x, y);
    outline_kind kind = hover_outline(c);
    if (kind == OUTLINE_NONE)
        return;
    screen_point at = cell_origin(c.col, c.row);
    if (at.x != last_outline_cell.x || at.y != last_outline_cell.y) {
        play_effect(SFX_HOVER, 1000);
        last_outline_cell = at;
    }
    draw_outline(outline_sprite(kind), at);
}
