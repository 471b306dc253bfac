// Everything the editor draws itself: board, marks, the outline of the cell
// under the mouse, its pointer, the info overlay and the help screen. The
// command loop draws one whole frame per pass into back_page.
#pragma once

struct BITMAP;

// Backgrounds and paths of every drawn cell.
void draw_editor_board(BITMAP* bmp);
// Overlays, fixed-cell diagonals, coordinates and point labels, above every
// background and path.
void draw_editor_marks(BITMAP* bmp);
void draw_cursor_outline(BITMAP* bmp, int mouse_x, int mouse_y);
// The tileset's pointer, or a small "X" when it has none.
void draw_editor_pointer(BITMAP* bmp, int mouse_x, int mouse_y);
// The box showing what the left button places; it keeps away from the mouse.
void draw_info_overlay(BITMAP* bmp, int mouse_x, int mouse_y);

// Moves the overlay box to the side away from the mouse (part of
// draw_info_overlay, apart so it can be checked without drawing).
void move_info_overlay(int mouse_x, int mouse_y, int screen_w, int screen_h);

// The whole frame in the order the loop wants it.
void draw_editor_frame(BITMAP* bmp, int mouse_x, int mouse_y);

// Draws the help box over the frame, presents it and waits for F1 to be
// pressed a second time.
void show_editor_help();
