// The two screen pages and the frame flip. All drawing goes into back_page;
// present_page shows it and hands back the other page, which still holds the
// frame before last.
//
// flip_type 3: two memory pages copied to the display at each present.
// Any other flip type: hardware page flipping over a 640x960 virtual screen,
// the upper and lower halves shown in turn by scrolling.
#pragma once

struct BITMAP;

extern int flip_type;
extern BITMAP* back_page;

// Page-flip mode: the two halves of the virtual screen and the scroll
// position the next present shows (0 or 480).
extern BITMAP* upper_page;
extern BITMAP* lower_page;
extern int scroll_offset;

// Memory mode (flip type 3): the page not being drawn.
extern BITMAP* spare_page;

// Makes the pages on display (the screen, or a 640x960 memory bitmap in
// tests). Returns -1 when flip type 3 cannot get its memory pages.
int create_pages(BITMAP* display);
void destroy_pages();

// show_upper 1 settles on the upper page (before the library draws on the
// screen itself); any other value shows the page just drawn.
void present_page(int show_upper);

// Tests replace the hardware scroll with a recorder.
void set_page_scroller(void (*scroller)(int y));
