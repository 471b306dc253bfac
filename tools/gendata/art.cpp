/*
 * Helpers for the data generator: a manifest text file in an output folder lists each object as
 * its type, file and name, one line per object, while images, palettes and sounds are written as
 * files beside it. There are also drawing helpers for palette ramps, thick lines, enlarged text
 * and outlines. add_object writes to m.file, so open_manifest must have succeeded before any add_
 * call, and close_manifest ends the list.
 */
#include "tools/gendata/art.h"

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

bool open_manifest(manifest& m, const std::string& dir)
{
    // The mkdir result is not checked, so an existing folder is fine; any other failure shows up
    // only as fopen failing.
    mkdir(dir.c_str(), 0755);
    m.dir = dir;
    m.file = std::fopen((dir + "/manifest.txt").c_str(), "w");
    m.objects = 0;
    return m.file != nullptr;
}

void close_manifest(manifest& m)
{
    if (m.file)
        std::fclose(m.file);
    m.file = nullptr;
}

void add_object(manifest& m, const char* type, const std::string& file, const char* name)
{
    std::fprintf(m.file, "%s %s %s\n", type, file.c_str(), name);
    m.objects++;
}

void add_image(manifest& m, const char* type, BITMAP* image, const PALETTE pal,
               const std::string& file, const char* name)
{
    save_pcx((m.dir + "/" + file).c_str(), image, pal);
    add_object(m, type, file, name);
}

void add_palette(manifest& m, const PALETTE pal, const std::string& file, const char* name)
{
    // A PCX file carries its palette, so a palette object is saved as a 1x1 image.
    BITMAP* dot = create_bitmap(1, 1);
    clear_bitmap(dot);
    add_image(m, "PAL", dot, pal, file, name);
    destroy_bitmap(dot);
}

void palette_ramp(PALETTE pal, int from, int to, RGB a, RGB b)
{
    // Linear steps by integer division, with from == to giving a; from 0 to 4 with red from 0 to
    // 63 gives entry 2 = 63 * 2 / 4 = 31.
    int n = to - from;
    for (int i = from; i <= to; i++) {
        int k = i - from;
        pal[i].r = n ? a.r + (b.r - a.r) * k / n : a.r;
        pal[i].g = n ? a.g + (b.g - a.g) * k / n : a.g;
        pal[i].b = n ? a.b + (b.b - a.b) * k / n : a.b;
    }
}

void palette_set(PALETTE pal, int index, int r, int g, int b)
{
    pal[index].r = r;
    pal[index].g = g;
    pal[index].b = b;
}

void thick_line(BITMAP* bmp, int x0, int y0, int x1, int y1, int radius, int colour)
{
    int dx = x1 - x0, dy = y1 - y0;
    // Steps along the longer axis place circles at most one pixel apart; a zero-length line still
    // draws one circle, because steps is raised to 1.
    int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0)
        steps = 1;
    for (int i = 0; i <= steps; i++)
        circlefill(bmp, x0 + dx * i / steps, y0 + dy * i / steps, radius, colour);
}

int scaled_text_width(const char* text, int sx)
{
    return text_length(font, text) * sx;
}

void scaled_text(BITMAP* bmp, const char* text, int x, int y, int sx, int sy, int colour)
{
    // The text is drawn once at font size in colour 1, then each set pixel becomes an sx by sy
    // block at the target.
    int w = text_length(font, text), h = text_height(font);
    BITMAP* tmp = create_bitmap(w, h);
    clear_bitmap(tmp);
    textout_ex(tmp, font, text, 0, 0, 1, -1);
    for (int ty = 0; ty < h; ty++)
        for (int tx = 0; tx < w; tx++)
            if (getpixel(tmp, tx, ty))
                rectfill(bmp, x + tx * sx, y + ty * sy, x + tx * sx + sx - 1, y + ty * sy + sy - 1, colour);
    destroy_bitmap(tmp);
}

void outline_colour(BITMAP* bmp, int inner, int edge)
{
    // Pixels of 0 that touch inner, diagonals included, are only marked in the first pass and
    // painted in the second, so fresh edge pixels do not spread the outline further.
    std::vector<char> mark(bmp->w * bmp->h, 0);
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++) {
            if (getpixel(bmp, x, y) != 0)
                continue;
            for (int dy = -1; dy <= 1 && !mark[y * bmp->w + x]; dy++)
                for (int dx = -1; dx <= 1; dx++)
                    if (getpixel(bmp, x + dx, y + dy) == inner) {
                        mark[y * bmp->w + x] = 1;
                        break;
                    }
        }
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++)
            if (mark[y * bmp->w + x])
                putpixel(bmp, x, y, edge);
}

// WAV fields are little-endian.
static void put_le(FILE* f, unsigned value, int bytes)
{
    for (int i = 0; i < bytes; i++)
        std::fputc((value >> (8 * i)) & 0xff, f);
}

void add_wav(manifest& m, const short* samples, int count, const std::string& file, const char* name)
{
    FILE* f = std::fopen((m.dir + "/" + file).c_str(), "wb");
    // If the file cannot be opened, nothing is added to the manifest.
    if (!f)
        return;
    // 16-bit mono at 22050 Hz: the byte rate is rate * 2 and each block is 2 bytes, so 22050
    // samples make 44100 data bytes; the RIFF size is that plus the 36 header bytes that follow
    // it.
    const unsigned rate = 22050, data_bytes = count * 2;
    std::fwrite("RIFF", 1, 4, f);
    put_le(f, 36 + data_bytes, 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put_le(f, 16, 4);
    put_le(f, 1, 2);          // PCM
    put_le(f, 1, 2);          // mono
    put_le(f, rate, 4);
    put_le(f, rate * 2, 4);
    put_le(f, 2, 2);
    put_le(f, 16, 2);
    std::fwrite("data", 1, 4, f);
    put_le(f, data_bytes, 4);
    for (int i = 0; i < count; i++)
        put_le(f, static_cast<unsigned short>(samples[i]), 2);
    std::fclose(f);
    add_object(m, "SAMP", file, name);
}
