#include "game/board_drawing.h"

#include <allegro.h>

#include "game/board.h"
#include "game/hex_geometry.h"
#include "game/panel_drawing.h"
#include "game/path_swapping.h"
#include "level/tileset.h"
#include "shell/pages.h"

BITMAP* board_picture = nullptr;
BITMAP* gauge_sheet = nullptr;
int colour_red = 0, colour_yellow = 0, colour_green = 0;

// ---- Dirty rectangles ------------------------------------------------------

// Two lists: the one being recorded in this frame and the one recorded in
// the frame before. With two pages, the older list is exactly what was drawn
// on the page that is now the back page.
static dirty_rect dirty_lists[2][DIRTY_RECT_MAX];
static int dirty_counts[2];
static int current_list = 0;

static dirty_rect bounding_box(const dirty_rect& a, const dirty_rect& b)
{
    int left = a.x < b.x ? a.x : b.x;
    int top = a.y < b.y ? a.y : b.y;
    int right = a.x + a.w > b.x + b.w ? a.x + a.w : b.x + b.w;
    int bottom = a.y + a.h > b.y + b.h ? a.y + a.h : b.y + b.h;
    return {left, top, right - left, bottom - top};
}

void record_dirty_rect(int x, int y, int w, int h)
{
    dirty_rect* list = dirty_lists[current_list];
    int& count = dirty_counts[current_list];
    if (count < DIRTY_RECT_MAX) {
        list[count++] = {x, y, w, h};
        return;
    }
    // A full list must still restore everything drawn: the last entry grows
    // to cover the newcomer, which costs a larger copy but loses nothing.
    list[DIRTY_RECT_MAX - 1] = bounding_box(list[DIRTY_RECT_MAX - 1], {x, y, w, h});
}

void clear_dirty_rects()
{
    dirty_counts[0] = dirty_counts[1] = 0;
}

void restore_dirty_rects()
{
    int older = 1 - current_list;
    for (int i = 0; i < dirty_counts[older]; i++) {
        const dirty_rect& r = dirty_lists[older][i];
        blit(board_picture, back_page, r.x, r.y, r.x, r.y, r.w, r.h);
    }
    dirty_counts[older] = 0;
    current_list = older;
}

int dirty_rect_count()
{
    return dirty_counts[current_list];
}

const dirty_rect* recorded_dirty_rects()
{
    return dirty_lists[current_list];
}

// ---- The board picture -----------------------------------------------------

static void draw_sprite_at(BITMAP* target, RLE_SPRITE* sprite, int x, int y)
{
    if (sprite)
        draw_rle_sprite(target, sprite, x, y);
}

void paint_cell(BITMAP* target, int col, int row)
{
    const board_cell& cell = board[row][col];
    screen_point at = cell_origin(col, row);
    // Path and overlay 0 have no picture: their slots stay empty.
    draw_sprite_at(target, sprite_for(back_sprite, cell.back), at.x, at.y);
    draw_sprite_at(target, sprite_for(path_sprite, cell.path), at.x, at.y);
    if (cell.flags & CELL_UNPLACEABLE)
        draw_sprite_at(target, fixed_sprite, at.x, at.y);
    draw_sprite_at(target, sprite_for(over_sprite, cell.over), at.x, at.y);
}

void draw_board_picture(BITMAP* target)
{
    // The last column of a row lies wholly off the page (and the one before
    // it too in odd rows): those cells are never painted.
    for (int row = 0; row < BOARD_ROWS; row++) {
        int last_col = row % 2 == 0 ? BOARD_COLS - 2 : BOARD_COLS - 3;
        for (int col = 0; col <= last_col; col++)
            paint_cell(target, col, row);
    }
    draw_sprite_at(target, panel_sprite, panel_x, panel_y);
}

// ---- The gauge sheet -------------------------------------------------------

enum { GAUGE_RADIUS = 7, GAUGE_INK = 255 };

void draw_gauge_pie(BITMAP* target, int cx, int cy, int n, int colour)
{
    // One spoke per 256th of a turn, clockwise from twelve o'clock.
    // fixtoi rounds to nearest with halves going up.
    for (int k = 0; k < n; k++) {
        int s = fixtoi(GAUGE_RADIUS * fixsin(itofix(k)));
        int c = fixtoi(GAUGE_RADIUS * fixcos(itofix(k)));
        line(target, cx, cy, cx + s, cy - c, colour);
    }
}

void draw_gauge_frames()
{
    clear_bitmap(gauge_sheet);
    for (int n = 0; n < GAUGE_FRAMES; n++) {
        int cx = GAUGE_FRAME_SIZE * (n % 16) + GAUGE_RADIUS;
        int cy = GAUGE_FRAME_SIZE * (n / 16) + GAUGE_RADIUS;
        draw_gauge_pie(gauge_sheet, cx, cy, n, GAUGE_INK);
        // A small hole in the middle keeps the pie readable.
        putpixel(gauge_sheet, cx, cy - 1, 0);
        putpixel(gauge_sheet, cx - 1, cy, 0);
        putpixel(gauge_sheet, cx, cy, 0);
        putpixel(gauge_sheet, cx + 1, cy, 0);
        putpixel(gauge_sheet, cx, cy + 1, 0);
    }
}

void recolour_gauge_sheet()
{
    // Little time left is red (frames 0..63), some yellow, plenty green.
    for (int y = 0; y < gauge_sheet->h; y++) {
        int colour = y < 64 ? colour_red : y < 128 ? colour_yellow : colour_green;
        for (int x = 0; x < gauge_sheet->w; x++)
            if (getpixel(gauge_sheet, x, y) != 0)
                putpixel(gauge_sheet, x, y, colour);
    }
}

// ---- Barrels ---------------------------------------------------------------

// The side a barrel is drawn towards: where it came from in the first half
// of its cell, where it goes in the second.
static int drawing_side(const barrel* b)
{
    return b->progress <= 31 ? b->entry_side : b->heading;
}

static RLE_SPRITE* barrel_sprite(const barrel* b)
{
    if (b->dying != 0) {
        int frame = b->dying / 4;  // frames 0..7 over the 31 steps of leaving
        return frame < 8 ? sprite_for(barx_sprite, frame) : nullptr;
    }
    switch (drawing_side(b)) {
    case SIDE_NE:
    case SIDE_SW:
        return barc_sprite[0];
    case SIDE_SE:
    case SIDE_NW:
        return barb_sprite[0];
    default:
        return bara_sprite[0];
    }
}

static void draw_overlay_of(int col, int row)
{
    if (!cell_on_board(col, row))
        return;
    int over = board[row][col].over;
    if (over == 0)
        return;
    screen_point at = cell_origin(col, row);
    draw_sprite_at(back_page, sprite_for(over_sprite, over), at.x, at.y);
}

void draw_barrels()
{
    for (barrel* b = barrel_list; b; b = b->next) {
        RLE_SPRITE* sprite = barrel_sprite(b);
        if (!sprite)
            continue;
        screen_point at = barrel_position(b);
        draw_rle_sprite(back_page, sprite, at.x, at.y);
        record_dirty_rect(at.x, at.y, sprite->w, sprite->h);
    }
    // Overlays lie above the barrels, also over a barrel still half in the
    // neighbouring cell. They equal board_picture, so need no restoring.
    for (barrel* b = barrel_list; b; b = b->next) {
        draw_overlay_of(b->col, b->row);
        if (b->progress <= 15) {
            cell_coord from = neighbour_cell(b->col, b->row, b->entry_side);
            draw_overlay_of(from.col, from.row);
        }
        if (b->progress >= 49) {
            cell_coord to = neighbour_cell(b->col, b->row, b->heading);
            draw_overlay_of(to.col, to.row);
        }
    }
}

// ---- The frame -------------------------------------------------------------

int draw_frame()
{
    acquire_bitmap(back_page);
    restore_dirty_rects();
    flush_pending_cell();
    draw_barrels();
    draw_hover_outline(frame_mouse_x, frame_mouse_y);
    draw_score();
    draw_pause_box();
    draw_points();
    draw_floating_texts();
    draw_pointer();
    release_bitmap(back_page);
    present_page(0);
    return 0;
}
