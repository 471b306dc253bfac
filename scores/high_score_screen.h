// The high-score table screen and the name entry. The common font draws in
// entries 176..183; each piece of text is shifted down into a band of the
// table's own palette right after it is drawn, so every row gets its hue.
#pragma once

struct RGB;
struct BITMAP;

// After a game (level -1 for a completed list) or from the main menu
// (score 0, level 0): ranks the score in the current list's table, takes a
// name if it qualifies, shows the table until Escape, Space, Enter or a
// click, and saves a new entry. Shows nothing for an unreadable control
// record or a refused high-score file.
void show_high_scores(const char* prefix, int score, int level);

// Clears both pages, sets the table palette and draws the table on both.
void draw_high_score_table();

// The player types the name of this row (0..9) of high_score_table.
void enter_high_score_name(int row);

// The table palette: black background, white-to-grey for title, scores and
// levels, one hue per row's name, the heads, the heading and the red frame.
void make_high_score_palette(RGB* palette);

// Every non-zero pixel of the area (clipped to the bitmap) moves down by
// offset: glyphs drawn in 176..183 land in the band offset entries lower.
void shift_text_colours(BITMAP* bitmap, int x, int y, int w, int h, int offset);

// One key of name entry (readkey's scan code in the high byte, character in
// the low byte) applied to name. Pure, so the rules can be checked alone.
enum name_key_result { NAME_KEY_IGNORED, NAME_KEY_TYPED, NAME_KEY_ERASED, NAME_KEY_ENTERED };
name_key_result apply_name_key(char* name, int key);

// Where name entry takes its keys from: a waiting readkey by default; tests
// feed their own. Null restores the default.
void set_name_key_source(int (*source)());
