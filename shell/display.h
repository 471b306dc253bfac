// The game's window on the desktop. The game draws a 640x480 page; on an X
// display this module shows it in a normal managed window scaled by a whole
// factor (nearest neighbour, so palette effects look exactly as at 1x), or
// fullscreen on black, and maps the pointer back to page pixels.
//
// Allegro 4 has no scaling of its own. Its X11 driver keeps converting the
// 8-bit screen into an XImage of the desktop's format, and calls out through
// two hooks: one that puts a rectangle of that image into the window, and one
// that reads the X event queue. Both are replaced here, so the screen stays
// 640x480 for the whole program (page flipping, the library's pointer, its
// dialogs and file selector all keep working unchanged), while the window
// shows the picture at its scale and pointer events are divided back.
#pragma once

struct BITMAP;

// Display preferences (KPREFS.TXT: fullscreen=, windowscale=).
extern int display_fullscreen;   // 0 window, 1 fullscreen
extern int display_window_scale; // 0 = the largest whole factor that fits

// Opens the 640x480 mode with a 960-line virtual screen. On an X display the
// game gets a managed window titled "Kegton" at the chosen scale, or
// fullscreen; elsewhere the library's own choice. Returns 0 or -1.
int open_game_display();

// F11 and Alt+Enter toggle between window and fullscreen on every screen;
// the library's input thread does it, so nothing here is called for it.

// The factor the picture is shown at now (1 where no scaling applies).
int picture_scale();

// True while the game runs in a window of the desktop (not fullscreen, and
// on an X display): the desktop's own pointer settings rule there.
bool display_is_windowed();

// The largest whole factor for a picture of 640x480 inside an area of the
// given size, at least 1. A window also needs room for its frame.
int largest_scale(int area_width, int area_height);
int window_scale_for(int work_width, int work_height, int chosen_scale);

// Makes the page on view equal to `page` (a 640x480 memory bitmap), copying,
// converting and sending to the window only what differs from what it
// shows. False, with nothing done, where the display is not this module's
// window; the caller then blits.
bool show_memory_page(BITMAP* page);
