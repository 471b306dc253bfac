// The game's one family of type. Every glyph is designed once on a small
// pixel grid (cap height 7, x-height 5, descenders 2) and enlarged with an
// edge-smoothing scaler, so that the same letters serve two sizes: the text
// face of the common font (twice the design) and the display face of the
// menu items (three times). The "g" keeps a closed bowl and the "y" a
// V-shaped one so they never read alike; the zero has no slash and is
// narrower than the letter O.
#pragma once

#include <allegro.h>

// Two runs of characters: printable ASCII, and the printable Latin-1
// letters and signs that names may hold.
enum {
    TYPE_FIRST_CHAR = 32,
    TYPE_ASCII_LAST = 126,
    TYPE_LATIN1_FIRST = 160,
    TYPE_LAST_CHAR = 255,
    TYPE_DESIGN_ROWS = 9
};

// The glyph of character c enlarged by scale (2 or 3): a bitmap of
// width_of_design x scale by TYPE_DESIGN_ROWS x scale pixels, ink 1 on 0.
// Characters outside the two runs give the glyph of "?".
BITMAP* type_glyph(int c, int scale);

// Letter spacing: columns of empty design grid between two glyphs.
enum { TYPE_SPACING = 1 };

// Width in pixels of text set at scale, spacing included between glyphs.
int type_text_width(const char* text, int scale);

// Sets text at scale into bmp with its top left at (x, y): every ink pixel
// gets colour_at(row, user), row being its line within the glyphs (0 at
// the top of the capitals).
void type_text(BITMAP* bmp, const char* text, int x, int y, int scale, int (*colour_at)(int row, void* user),
               void* user);
