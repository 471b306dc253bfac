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

// Screens whose frames change a little all over (the front end's star
// field) draw into memory instead: with memory pages on, back_page is one
// of two memory pages drawn in turn (each still holding the frame before
// last), and a present makes the page on view equal to it through the
// copier, which sends only what changed. Off again, the video page off view
// takes the frame before last and flipping goes on. Nothing changes
// without a copier (see set_page_copier) or with flip type 3. Returns -1,
// still flipping, when the memory pages cannot be had.
int use_memory_pages(bool on);

// The display's way to show a memory page on the page on view; it returns
// false where it cannot, and the page is then blitted whole. Flip type 3
// presents through it too.
void set_page_copier(bool (*copier)(BITMAP* page));

// Tests replace the hardware scroll with a recorder.
void set_page_scroller(void (*scroller)(int y));
