// Drawing a running level: the board picture painted once, and per frame
// only what moves, restored two frames later from the board picture.
#pragma once

struct BITMAP;

struct dirty_rect {
    int x, y, w, h;
};

enum {
    DIRTY_RECT_MAX = 2000,  // per list; more rectangles in one frame are merged
    GAUGE_FRAMES = 256,     // pie frames of 16x16 pixels, 16 to a sheet row
    GAUGE_FRAME_SIZE = 16,
};

extern BITMAP* board_picture;  // 640x480, owned by the level run
extern BITMAP* gauge_sheet;    // 256x256: 256 pie frames of 16x16
extern int colour_red, colour_yellow, colour_green;

// Records a rectangle drawn on the back page in this frame.
void record_dirty_rect(int x, int y, int w, int h);
// Empties both lists (level set-up and end).
void clear_dirty_rects();
// Copies back from board_picture what was drawn on this page two frames ago,
// then starts recording the new frame.
void restore_dirty_rects();
// The rectangles recorded so far in the current frame (tests).
int dirty_rect_count();
const dirty_rect* recorded_dirty_rects();

// One cell's background, path, the fixed-cell mark (a cell the player can
// neither pick from nor drop on) and overlay, at its box in the bitmap given.
// Shared by the board picture and the repaint of a swapped cell.
void paint_cell(BITMAP* target, int col, int row);

// Every cell's background, path and overlay and then the score panel, into
// the bitmap given (board_picture or the back page).
void draw_board_picture(BITMAP* target);

// The two steps of making the gauge sheet: the pie frames in colour 255
// (before the level is loaded), then red, yellow and green bands once the
// level palette is set and the three colours are known.
void draw_gauge_frames();
// One pie of n 256ths of a turn, clockwise from twelve o'clock, radius 7.
void draw_gauge_pie(BITMAP* target, int cx, int cy, int n, int colour);
void recolour_gauge_sheet();

// Every barrel under the overlays of the cells it touches.
void draw_barrels();

// One frame of the running level: restore, draw what moves, present.
int draw_frame();
