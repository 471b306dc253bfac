// The desktop icon: a barrel standing on a path across a hex tile, drawn as
// a function of the position in the unit square and supersampled at each
// size, so that small icons are smoothed rather than shrunk. Written as
// true-colour PNG with an alpha channel, which desktops expect of icons, in
// the hicolor theme's layout: DIR/<size>x<size>/apps/kegton.png; and as the
// running window's icon, DIR/window_icon.cpp, which the game links.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

#include "tools/gendata/gendata.h"

namespace {

struct rgba {
    double r, g, b, a;  // straight colour 0..1 and coverage 0..1
};

const rgba clear{0, 0, 0, 0};

rgba over(rgba top, rgba below)
{
    double a = top.a + below.a * (1 - top.a);
    if (a <= 0)
        return clear;
    auto mix = [&](double t, double b) { return (t * top.a + b * below.a * (1 - top.a)) / a; };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), a};
}

rgba shade(double r, double g, double b, double light)
{
    auto c = [light](double v) { return std::fmin(1.0, std::fmax(0.0, v * light)); };
    return {c(r), c(g), c(b), 1};
}

// Distance from the centre of a pointy-topped hexagon, scaled so that its
// edges lie at 1.
double hex_distance(double x, double y)
{
    double ax = std::fabs(x), ay = std::fabs(y);
    return std::fmax(ax / 0.866025, (ax * 0.5 + ay * 0.866025) / 0.866025);
}

rgba tile_at(double x, double y)
{
    double d = hex_distance(x - 0.5, y - 0.5) / 0.47;
    if (d > 1)
        return clear;
    if (d > 0.92)
        return shade(0.45, 0.56, 0.78, 1.05 - (y - 0.5) * 0.6);  // rim, lit from above
    rgba ground = shade(0.17, 0.22, 0.34, 1.1 - (y - 0.5) * 0.5);
    // The path crosses the tile from side to side at the barrel's feet.
    double band = std::fabs(y - 0.64);
    if (band < 0.11)
        return shade(0.80, 0.66, 0.40, band > 0.09 ? 0.7 : 1.0);
    return ground;
}

rgba barrel_at(double x, double y)
{
    const double top = 0.18, bottom = 0.74, centre_x = 0.5;
    if (y < top || y > bottom)
        return clear;
    double dy = (y - (top + bottom) / 2) / ((bottom - top) / 2);  // -1..1
    double half_width = 0.17 * (0.84 + 0.16 * (1 - dy * dy));
    double dx = (x - centre_x) / half_width;  // -1..1 across the staves
    if (std::fabs(dx) > 1)
        return clear;
    // Round wood lit from the upper left; the outline keeps small sizes legible.
    double light = 0.55 + 0.6 * std::cos((dx + 0.35) * 1.3);
    if (std::fabs(dx) > 0.88 || std::fabs(dy) > 0.95)
        return shade(0.20, 0.10, 0.05, 1);
    for (double hoop : {-0.6, 0.6})
        if (std::fabs(dy - hoop) < 0.1)
            return shade(0.42, 0.43, 0.48, light);
    // Faint joints between staves.
    double stave = std::fabs(std::fmod(dx * 2.5 + 10.5, 1.0) - 0.5);
    if (stave > 0.46)
        light *= 0.8;
    return shade(0.66, 0.38, 0.16, light);
}

rgba icon_at(double x, double y)
{
    return over(barrel_at(x, y), tile_at(x, y));
}

std::vector<uint8_t> render(int size)
{
    const int samples = size <= 48 ? 8 : 4;
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; py++)
        for (int px = 0; px < size; px++) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; sy++)
                for (int sx = 0; sx < samples; sx++) {
                    rgba c = icon_at((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            uint8_t* p = &pixels[(static_cast<size_t>(py) * size + px) * 4];
            auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::fmin(1.0, v) * 255)); };
            p[0] = a > 0 ? byte(r / a) : 0;
            p[1] = a > 0 ? byte(g / a) : 0;
            p[2] = a > 0 ? byte(b / a) : 0;
            p[3] = byte(a / (samples * samples));
        }
    return pixels;
}

void put_u32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void put_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    put_u32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, static_cast<uint32_t>(crc32(0, &out[start], static_cast<uInt>(out.size() - start))));
}

bool write_png(const std::string& path, int size, const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> rows;
    for (int y = 0; y < size; y++) {
        rows.push_back(0);  // no filter
        rows.insert(rows.end(), pixels.begin() + y * size * 4, pixels.begin() + (y + 1) * size * 4);
    }
    uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, rows.data(), static_cast<uLong>(rows.size()), 9) != Z_OK)
        return false;
    packed.resize(packed_size);

    std::vector<uint8_t> header;
    put_u32(header, static_cast<uint32_t>(size));
    put_u32(header, static_cast<uint32_t>(size));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
    static const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> file(signature, signature + sizeof signature);
    put_chunk(file, "IHDR", header);
    put_chunk(file, "IDAT", packed);
    put_chunk(file, "IEND", {});

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && ok;
}

// Two characters name each colour; none of them needs escaping in a string.
const char code_characters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789#$%&*+-./:;<=>@[]^_`{|}~";

std::string colour_code(size_t n)
{
    const size_t base = sizeof code_characters - 1;
    return {code_characters[n / base % base], code_characters[n % base]};
}

// The window manager shows the running game's window with the picture that
// the library's `allegro_icon` points to (XPM data, whose transparency is
// all or nothing). This writes that variable's definition for the game.
bool write_window_icon(const std::string& path, int size, const std::vector<uint8_t>& pixels)
{
    std::map<uint32_t, size_t> colours;
    std::vector<std::string> rows(static_cast<size_t>(size));
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            if (p[3] < 128) {
                rows[y] += "  ";
                continue;
            }
            uint32_t rgb = p[0] << 16 | p[1] << 8 | p[2];
            auto found = colours.emplace(rgb, colours.size()).first;
            rows[y] += colour_code(found->second);
        }
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    std::fprintf(f, "// Written by `gendata icon`: the game window's icon.\n");
    std::fprintf(f, "static const char* window_icon_xpm[] = {\n\"%d %d %zu 2\",\n\"   c None\",\n", size, size,
                 colours.size() + 1);
    for (const auto& c : colours)
        std::fprintf(f, "\"%s c #%06X\",\n", colour_code(c.second).c_str(), c.first);
    for (const std::string& row : rows)
        std::fprintf(f, "\"%s\",\n", row.c_str());
    std::fprintf(f, "};\n\nextern \"C\" {\nvoid* allegro_icon = const_cast<char**>(window_icon_xpm);\n}\n");
    return std::fclose(f) == 0;
}

}  // namespace

int make_icon(const std::string& dir)
{
    // The sizes desktops look for in the hicolor theme.
    static const int sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
    for (int size : sizes) {
        std::string folder = dir + "/" + std::to_string(size) + "x" + std::to_string(size);
        mkdir(dir.c_str(), 0755);
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/apps").c_str(), 0755);
        if (!write_png(folder + "/apps/kegton.png", size, render(size)))
            return 1;
    }
    return write_window_icon(dir + "/window_icon.cpp", 48, render(48)) ? 0 : 1;
}
