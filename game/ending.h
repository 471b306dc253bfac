// The ending of a completed level list: the list's own picture and palette
// with the ending text of its control record written over it.
#pragma once

struct BITMAP;
struct FONT;

enum { ENDING_TEXT_BUFFER = 4096, ENDING_MAX_LINES = ENDING_TEXT_BUFFER / 2 };

// Shows the current list's ending and waits for a mouse button. A list
// without the picture (or its palette) leaves both pages black and returns
// at once; an unreadable control record shows nothing.
void show_ending();

// The ending text in a control record's bytes (a buffer of
// ENDING_TEXT_BUFFER + 1, zero-filled behind the data): every byte outside
// 32..127 becomes a separator, the first line (the record's fields) is
// skipped and every non-empty line after it goes into lines. Returns the
// number of lines.
int ending_text_lines(char* buffer, const char** lines);

// The text block over the picture: left-aligned, the widest line centred,
// the block centred vertically, 30 pixels a line, white with a black shadow.
void draw_ending_text(BITMAP* page, FONT* text_font, const char* const* lines, int count);
