// Drawing a running level: the board picture painted once, and per frame
// only what moves, restored two frames later from the board picture.
#pragma once

struct BITMAP;

struct dirty_rect {
    int x, y, w, h;
};

extern BITMAP* board_picture;  // 640x480, owned by the level run
extern BITMAP* gauge_sheet;    // 256x256: 256 pie frames of 16x16
extern int colour_red, colour_yellow, colour_green;

// Records a rectangle drawn on the back page in this frame.
void record_dirty_rect(int x, int y, int w, int h);
// Empties both lists (level set-up).
void clear_dirty_rects();
