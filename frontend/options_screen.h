// The options screen, opened from the main menu: eleven rows over the star
// field, each stepped by a click; OK or ESC leaves and writes the
// preferences.
#pragma once

enum { OPTIONS_ROWS = 11, OPTIONS_OK_ROW = 10, LIST_TITLE_BYTES = 256 };

struct BITMAP;

void options_screen();

// Sets the options palette (a copy of menu_palette with the label colours)
// into work_palette and the screen, and takes its yellow.
void build_options_palette();
// The two 240x370 images of the rows, normal and lit, drawn for the palette
// the screen sets (also used by the tests of their legibility).
void draw_options_panels(BITMAP* normal, BITMAP* lit);
// A value or label in colour over a band: outlined and shadowed in black.
void outlined_text(BITMAP* bmp, const char* text, int x, int y, int colour);

// The current list's title into buffer (LIST_TITLE_BYTES); -1 with the
// buffer unchanged when its control record cannot be opened.
int read_list_title(char* buffer);
// The title line of the options screen: the list's title, or "missing" when
// the list's datafile (its control record) cannot be opened.
void read_options_title(char* buffer);

// The row (0..10) whose strip holds the point, -1 for none. A strip's left
// column and top line do not count; its right column and the line below
// it do.
int options_row_at(int x, int y);

// One click's step of each kind of setting, wrapping to the bottom. Values
// from a hand-edited file outside the ranges wrap to the bottom too.
int step_volume(int volume);
int step_mouse_speed(int speed);
int step_brightness(int brightness);

// How many bars a row's value shows, kept to what fits beside the label.
int volume_bars(int volume);
int brightness_bars(int brightness);
int mouse_speed_bars(int speed);

// One frame's input: acts on a fresh press of the left button (once per
// press, until no button at all is held) and tells whether to leave.
bool options_input(int buttons, bool escape, int x, int y);
// Tests start each case with the latch open.
void reset_options_latch();
