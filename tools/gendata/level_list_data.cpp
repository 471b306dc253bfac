// Level-list datafiles: CONTROL and LEVEL01.. come from the texts in
// data/lists/<LIST>/, the ending picture END and its palette ENDPAL are drawn
// here: an evening over the cooperage yard, a stack of barrels in front.
// The game writes the ending text centred on the picture in white, so the
// middle of every picture is a quiet band of dark sky: sun, moon, hills and
// barrels keep to the top and the bottom.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "level/point_markers.h"
#include "tools/gendata/art.h"
#include "tools/gendata/gendata.h"

std::string data_source_root = "data";

namespace {

// ENDPAL: sky 1..63, hills 64..79, ground 80..111, wood 112..159,
// iron 160..175, sun 176..191, black 254 and white 255 for the text.
enum { SKY = 1, SKY_LAST = 63, HILL = 64, HILL_LAST = 79, GROUND = 80, GROUND_LAST = 111,
       WOOD = 112, WOOD_LAST = 159, IRON = 160, IRON_LAST = 175, SUN = 176, SUN_LAST = 191,
       INK = 254, WHITE = 255 };

struct scene_colours {
    RGB sky_top, sky_band, sky_bottom, sun;
};

const scene_colours evening{{6, 4, 22, 0}, {30, 14, 28, 0}, {63, 36, 14, 0}, {63, 58, 30, 0}};
const scene_colours night{{2, 2, 10, 0}, {8, 8, 24, 0}, {18, 16, 40, 0}, {58, 58, 52, 0}};
const scene_colours morning{{12, 20, 44, 0}, {16, 26, 46, 0}, {58, 50, 40, 0}, {63, 62, 50, 0}};

// Rows of the picture: the text band (up to seven lines centred on row 240)
// and the horizon below it. Sky entries up to SKY_BAND shade the sky above
// and in the band; the rest make the glow between band and horizon.
enum { BAND_TOP = 130, BAND_BOTTOM = 350, HORIZON = 392, SKY_BAND = 40 };

void build_end_palette(PALETTE pal, const scene_colours& s)
{
    std::memset(pal, 0, sizeof(PALETTE));
    palette_ramp(pal, SKY, SKY_BAND, s.sky_top, s.sky_band);
    palette_ramp(pal, SKY_BAND, SKY_LAST, s.sky_band, s.sky_bottom);
    palette_ramp(pal, HILL, HILL_LAST, RGB{10, 8, 16, 0}, RGB{4, 3, 8, 0});
    palette_ramp(pal, GROUND, GROUND_LAST, RGB{22, 16, 8, 0}, RGB{8, 5, 2, 0});
    palette_ramp(pal, WOOD, WOOD_LAST, RGB{54, 34, 14, 0}, RGB{14, 7, 2, 0});
    palette_ramp(pal, IRON, IRON_LAST, RGB{44, 44, 48, 0}, RGB{10, 10, 12, 0});
    palette_ramp(pal, SUN, SUN_LAST, s.sun, s.sky_bottom);
    palette_set(pal, INK, 0, 0, 0);
    palette_set(pal, WHITE, 63, 63, 63);
}

// A barrel lying on its side, seen from the front: bulging staves, two
// hoops, light from the upper left.
void draw_barrel(BITMAP* b, int cx, int cy, int w, int h)
{
    for (int y = -h / 2; y <= h / 2; y++) {
        double t = double(y) / (h / 2);
        int half = int(w / 2 * (0.82 + 0.18 * std::sqrt(std::max(0.0, 1 - t * t))));
        for (int x = -half; x <= half; x++) {
            double u = double(x) / half;
            int shade = int((u + 1) * 14 + (t + 1) * 8 + (((x + w) / 9) % 2) * 3);
            putpixel(b, cx + x, cy + y, WOOD + std::min(WOOD_LAST - WOOD, std::max(0, shade)));
        }
    }
    for (int hoop : {-h / 3, h / 3}) {
        double t = double(hoop) / (h / 2);
        int half = int(w / 2 * (0.82 + 0.18 * std::sqrt(1 - t * t)));
        for (int x = -half; x <= half; x++)
            for (int k = 0; k < 3; k++)
                putpixel(b, cx + x, cy + hoop + k - 1,
                         IRON + std::min(15, int((double(x) / half + 1) * 6) + k * 2));
    }
}

int sky_entry(int y)
{
    if (y <= BAND_BOTTOM)
        return SKY + y * (SKY_BAND - SKY) / BAND_BOTTOM;
    return SKY_BAND + std::min(SKY_LAST - SKY_BAND, (y - BAND_BOTTOM) * (SKY_LAST - SKY_BAND) / (HORIZON - BAND_BOTTOM));
}

BITMAP* draw_ending(bool at_night)
{
    BITMAP* b = create_bitmap(640, 480);
    for (int y = 0; y < 480; y++)
        hline(b, 0, y, 639, sky_entry(y));
    if (at_night) {
        // Stars above and below the band, a crescent moon in the corner.
        for (int i = 0; i < 90; i++) {
            int x = (i * 193) % 640, y = (i * 71) % 200;
            putpixel(b, x, y < BAND_TOP - 10 ? y : BAND_BOTTOM + (y % (HORIZON - BAND_BOTTOM - 20)), SUN + (i % 5));
        }
        circlefill(b, 540, 64, 34, SUN);
        circlefill(b, 554, 54, 30, sky_entry(54));
    } else {
        // The sun half sunk behind the hills.
        for (int r = 60; r > 0; r -= 4)
            circlefill(b, 470, HORIZON + 8, r, SUN + (60 - r) / 4);
    }
    for (int x = 0; x < 640; x++) {
        int hill = HORIZON + int(10 * std::sin(x / 70.0) + 6 * std::sin(x / 23.0 + 1));
        vline(b, x, hill, 479, HILL + std::min(15, (x / 40) % 16));
    }
    for (int y = 412; y < 480; y++)
        hline(b, 0, y, 639, GROUND + (y - 412) * (GROUND_LAST - GROUND) / 68);
    // A stack of barrels in the corner: three, two, one.
    const int w = 60, h = 44;
    for (int row = 0; row < 3; row++)
        for (int i = 0; i < 3 - row; i++)
            draw_barrel(b, 56 + row * w / 2 + i * (w + 2), 454 - row * (h - 4), w, h);
    return b;
}

bool read_file(const std::string& path, std::string& out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char chunk[4096];
    size_t n;
    out.clear();
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        out.append(chunk, n);
    std::fclose(f);
    return true;
}

// Copies a file; with mark_points, a level text gets its start and end
// markers on the way (the sources in data/ stay as their designer wrote them).
bool copy_file(const std::string& from, const std::string& to, bool mark_points = false)
{
    std::string text;
    if (!read_file(from, text))
        return false;
    if (mark_points)
        stamp_point_markers(text);
    FILE* f = std::fopen(to.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

int make_level_list(const std::string& dir, const char* list, const scene_colours& scene)
{
    manifest m;
    if (!open_manifest(m, dir))
        return -1;
    std::string source = data_source_root + "/lists/" + list + "/";
    if (!copy_file(source + "CONTROL.TXT", dir + "/CONTROL.TXT")) {
        std::fprintf(stderr, "gendata: %sCONTROL.TXT missing\n", source.c_str());
        close_manifest(m);
        return -1;
    }
    add_object(m, "DATA", "CONTROL.TXT", "CONTROL");
    int levels = 0;
    for (int n = 1; n < 100; n++) {
        char name[16], file[24];
        std::snprintf(name, sizeof name, "LEVEL%02d", n);
        std::snprintf(file, sizeof file, "%s.KGT", name);
        if (!copy_file(source + file, dir + "/" + file, true))
            break;
        add_object(m, "DATA", file, name);
        levels++;
        // The intro card's hint, for the levels that carry one.
        char hint[16], hint_file[24];
        std::snprintf(hint, sizeof hint, "HINT%02d", n);
        std::snprintf(hint_file, sizeof hint_file, "%s.TXT", hint);
        if (copy_file(source + hint_file, dir + "/" + hint_file))
            add_object(m, "DATA", hint_file, hint);
    }
    PALETTE pal;
    build_end_palette(pal, scene);
    BITMAP* picture = draw_ending(&scene == &night);
    add_palette(m, pal, "endpal.pcx", "ENDPAL");
    add_image(m, "RLE", picture, pal, "end.pcx", "END");
    destroy_bitmap(picture);
    close_manifest(m);
    return levels > 0 ? 0 : -1;
}

}  // namespace

int make_default_list(const std::string& dir) { return make_level_list(dir, "DEFLEVS", evening); }
int make_second_list(const std::string& dir) { return make_level_list(dir, "KEGTON2", night); }
int make_teaching_list(const std::string& dir) { return make_level_list(dir, "LEARN", morning); }
