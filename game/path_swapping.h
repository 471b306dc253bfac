// The player's one action: a click picks a cell's path up, a second click
// puts it down on another cell and the two cells exchange their paths. Also
// the outlines that show, every frame, what a click would do.
#pragma once

#include "game/hex_geometry.h"

struct BITMAP;

// A cell repainted since the last frame reached the page it was painted on
// at once; the other page gets it when it next becomes the back page.
struct pending_cell_entry {
    int col, row;
    int x, y;        // box corner
    BITMAP* page;    // back page when it was painted
};

extern pending_cell_entry pending_cell[];
extern int pending_cell_count;

// Box corner of the cell that got the last hover outline; survives levels.
extern screen_point last_outline_cell;

// True while any barrel, in play or leaving it, is in the cell.
bool barrel_in_cell(int col, int row);

// One left click at a screen point; called by the logic update at most once
// per press of the button and only while the swap cooldown is 0.
void click_cell(int x, int y);

// Repaints one cell into board_picture and the back page. Without a board
// picture (headless replays) nothing is drawn.
void redraw_cell(int col, int row);

// Called by the frame drawing after its restores: cells repainted on the
// other page are copied to this one.
void flush_pending_cell();

// Forgets every repainted cell (level set-up).
void clear_pending_cells();

enum outline_kind { OUTLINE_NONE, OUTLINE_NO, OUTLINE_YES, OUTLINE_SWAP };

// The outline a cell under the pointer gets: none, refused, allowed, or
// swap (a held path would change places with the cell's path).
outline_kind hover_outline(cell_coord c);

// Called once per frame with the mouse position of the last logic update.
void draw_hover_outline(int x, int y);
