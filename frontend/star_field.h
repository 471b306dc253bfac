// The front end's flying star field and the two redraw lists that erase
// moving sprites. The front end never clears its pages between frames: each
// point blacks out the pixel it drew two frames ago (the page pair
// alternates), and each moving sprite's rectangle is filled with black two
// frames after it was drawn.
#pragma once

enum { STAR_GROUPS = 200, STARS_PER_GROUP = 6, STAR_COUNT = STAR_GROUPS * STARS_PER_GROUP };
enum { REDRAW_LIST_ENTRIES = 128 };
// The front end's pages are always 640x480; the field is made before (and
// in tests without) a screen.
enum { FIELD_W = 640, FIELD_H = 480 };

struct star {
    float x, y, z;          // z is the depth, kept in (0, 2048] once wrapped
    int screen_x, screen_y; // where the latest frame drew it
    int old_x, old_y;       // where the frame before that drew it
    int colour_base;        // 96, 112 or 128: first entry of its colour ramp
};

struct dirty_rect {
    int x, y, w, h;
};

struct redraw_list {
    dirty_rect rects[REDRAW_LIST_ENTRIES];
    int count;
};

// 0: every point lies on the floor 60 units below the eye; 100: full depth.
extern int star_tilt;
// Rectangles of the frame being drawn, and of the frame before.
extern redraw_list* redraw_list_new;
extern redraw_list* redraw_list_old;

// Null when the memory cannot be had. The title sequence owns both.
star* make_star_field();
void free_star_field(star* stars);
// Both lists empty; -1 (nothing kept) when the memory cannot be had.
int make_redraw_lists();
void free_redraw_lists();

// Where a point lands on the 640x480 page at the current star_tilt, and the
// palette entry it is drawn in.
void project_star(const star& s, int* sx, int* sy);
int star_colour(const star& s);

// Once a frame, before the sprites: every point moves elapsed ticks nearer
// and is drawn on the back page.
void draw_star_field(star* stars, int elapsed);

// Right after drawing a sprite that may move: its rectangle goes into
// redraw_list_new (silently dropped once the list is full).
void record_redraw_rect(int x, int y, int w, int h);

// Once a frame, first thing: blacks out the rectangles of two frames ago
// and swaps the lists.
void erase_dirty_rects();
