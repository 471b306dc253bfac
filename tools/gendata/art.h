// Drawing and packing helpers shared by the data generators. Every picture
// of the game is drawn by code in this folder into 8-bit memory bitmaps,
// saved as PCX with its palette, and listed in a manifest that
// tools/pack_datafile.sh turns into a datafile with Allegro's dat tool, in
// manifest order (which is object-index order).
#pragma once

#include <allegro.h>
#include <cstdio>
#include <string>

struct manifest {
    std::string dir;
    FILE* file = nullptr;
    int objects = 0;
};

// Opens DIR/manifest.txt (DIR is created). Returns false on failure.
bool open_manifest(manifest& m, const std::string& dir);
void close_manifest(manifest& m);

// Adds an object built from a file already in the manifest's folder.
// type is dat's type name: RLE, BMP, PAL, FONT, SAMP, DATA.
void add_object(manifest& m, const char* type, const std::string& file, const char* name);

// Saves an image as DIR/file (PCX) and adds it as an object.
void add_image(manifest& m, const char* type, BITMAP* image, const PALETTE pal,
               const std::string& file, const char* name);
// Adds a palette object (saved as a 1x1 PCX carrying the palette).
void add_palette(manifest& m, const PALETTE pal, const std::string& file, const char* name);

// Palette helpers: a linear ramp of entries from..to between two colours
// (components 0..63), and one entry.
void palette_ramp(PALETTE pal, int from, int to, RGB a, RGB b);
void palette_set(PALETTE pal, int index, int r, int g, int b);

// A thick stroke: discs of the given radius along the line.
void thick_line(BITMAP* bmp, int x0, int y0, int x1, int y1, int radius, int colour);

// Text in the library's built-in 8x8 font, scaled by (sx, sy), one colour.
void scaled_text(BITMAP* bmp, const char* text, int x, int y, int sx, int sy, int colour);
int scaled_text_width(const char* text, int sx);

// Replaces every pixel of colour `from` by colour_at(x, y).
template <class F>
void recolour(BITMAP* bmp, int from, F colour_at)
{
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++)
            if (getpixel(bmp, x, y) == from)
                putpixel(bmp, x, y, colour_at(x, y));
}

// Draws a one-pixel outline of colour `edge` around every pixel of colour
// `inner` (on transparent pixels only).
void outline_colour(BITMAP* bmp, int inner, int edge);

// Writes a mono 16-bit WAV file at 22050 Hz into the manifest's folder and
// adds it as a sample object.
void add_wav(manifest& m, const short* samples, int count, const std::string& file, const char* name);
