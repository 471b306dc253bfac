#include "tools/gendata/type_family.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// One glyph: rows of the design grid from the top of the capitals down to
// the last descender row, '#' ink and '.' paper, separated by spaces; rows
// left out at the end are empty. Rows 0..6 stand on the baseline, 7 and 8
// are descenders; small letters start at row 2.
struct design {
    char c;
    const char* rows;
};

const design designs[] = {
    {' ', "... ... ... ... ... ... ..."},
    {'!', "# # # # # . #"},
    {'"', "#.# #.#"},
    {'#', ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#."},
    {'$', "..#.. .#### #.#.. .###. ..#.# ####. ..#.."},
    {'%', "##... ##..# ...#. ..#.. .#... #..## ...##"},
    {'&', ".##.. #..#. #.#.. .#... #.#.# #..#. .##.#"},
    {'\'', "# #"},
    {'(', ".# #. #. #. #. #. .#"},
    {')', "#. .# .# .# .# .# #."},
    {'*', "..... #.#.# .###. ##### .###. #.#.#"},
    {'+', "..... ..#.. ..#.. ##### ..#.. ..#.."},
    {',', ".. .. .. .. .. .# .# #."},
    {'-', ".... .... .... ####"},
    {'.', ". . . . . . #"},
    {'/', "....# ...#. ...#. ..#.. .#... .#... #...."},
    {'0', ".###. #...# #...# #...# #...# #...# .###."},
    {'1', "..#.. .##.. #.#.. ..#.. ..#.. ..#.. #####"},
    {'2', ".###. #...# ....# ...#. ..#.. .#... #####"},
    {'3', ".###. #...# ....# ..##. ....# #...# .###."},
    {'4', "...#. ..##. .#.#. #..#. ##### ...#. ...#."},
    {'5', "##### #.... ####. ....# ....# #...# .###."},
    {'6', "..##. .#... #.... ####. #...# #...# .###."},
    {'7', "##### ....# ...#. ..#.. ..#.. .#... .#..."},
    {'8', ".###. #...# #...# .###. #...# #...# .###."},
    {'9', ".###. #...# #...# .#### ....# ...#. .##.."},
    {':', ". . # . . . #"},
    {';', ".. .. .# .. .. .. .# #."},
    {'<', ".... ...# ..#. .#.. ..#. ...#"},
    {'=', ".... .... #### .... ####"},
    {'>', ".... #... .#.. ..#. .#.. #..."},
    {'?', ".###. #...# ....# ...#. ..#.. ..... ..#.."},
    {'@', ".###. #...# #.### #.#.# #.### #.... .###."},
    {'A', ".###. #...# #...# ##### #...# #...# #...#"},
    {'B', "####. #...# #...# ####. #...# #...# ####."},
    {'C', ".###. #...# #.... #.... #.... #...# .###."},
    {'D', "###.. #..#. #...# #...# #...# #..#. ###.."},
    {'E', "##### #.... #.... ####. #.... #.... #####"},
    {'F', "##### #.... #.... ####. #.... #.... #...."},
    {'G', ".###. #...# #.... #.### #...# #...# .####"},
    {'H', "#...# #...# #...# ##### #...# #...# #...#"},
    {'I', "### .#. .#. .#. .#. .#. ###"},
    {'J', "..### ...#. ...#. ...#. ...#. #..#. .##.."},
    {'K', "#...# #..#. #.#.. ##... #.#.. #..#. #...#"},
    {'L', "#.... #.... #.... #.... #.... #.... #####"},
    {'M', "#...# ##.## #.#.# #.#.# #...# #...# #...#"},
    {'N', "#...# ##..# #.#.# #..## #...# #...# #...#"},
    {'O', ".####. #....# #....# #....# #....# #....# .####."},
    {'P', "####. #...# #...# ####. #.... #.... #...."},
    {'Q', ".####. #....# #....# #....# #..#.# #...#. .###.#"},
    {'R', "####. #...# #...# ####. #.#.. #..#. #...#"},
    {'S', ".#### #.... #.... .###. ....# ....# ####."},
    {'T', "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.."},
    {'U', "#...# #...# #...# #...# #...# #...# .###."},
    {'V', "#...# #...# #...# #...# .#.#. .#.#. ..#.."},
    {'W', "#...# #...# #...# #.#.# #.#.# ##.## #...#"},
    {'X', "#...# #...# .#.#. ..#.. .#.#. #...# #...#"},
    {'Y', "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#.."},
    {'Z', "##### ....# ...#. ..#.. .#... #.... #####"},
    {'[', "## #. #. #. #. #. ##"},
    {'\\', "#.... .#... .#... ..#.. ...#. ...#. ....#"},
    {']', "## .# .# .# .# .# ##"},
    {'^', ".#. #.#"},
    {'_', "..... ..... ..... ..... ..... ..... ..... #####"},
    {'`', "#. .#"},
    {'a', "..... ..... .###. ....# .#### #...# .####"},
    {'b', "#.... #.... ####. #...# #...# #...# ####."},
    {'c', ".... .... .### #... #... #... .###"},
    {'d', "....# ....# .#### #...# #...# #...# .####"},
    {'e', "..... ..... .###. #...# ##### #.... .###."},
    {'f', "..## .#.. #### .#.. .#.. .#.. .#.."},
    // A closed bowl on the x-height: never the open V of the "y".
    {'g', "..... ..... .#### #...# #...# #...# .#### ....# .###."},
    {'h', "#.... #.... ####. #...# #...# #...# #...#"},
    {'i', "# . # # # # #"},
    {'j', "..# ... ..# ..# ..# ..# ..# ..# ##."},
    {'k', "#... #... #..# #.#. ##.. #.#. #..#"},
    {'l', "#. #. #. #. #. #. .#"},
    {'m', "..... ..... ####. #.#.# #.#.# #.#.# #.#.#"},
    {'n', "..... ..... ####. #...# #...# #...# #...#"},
    {'o', "..... ..... .###. #...# #...# #...# .###."},
    {'p', "..... ..... ####. #...# #...# #...# ####. #.... #...."},
    {'q', "..... ..... .#### #...# #...# #...# .#### ....# ....#"},
    {'r', ".... .... #.## ##.. #... #... #..."},
    {'s', ".... .... .### #... .##. ...# ###."},
    {'t', ".#. .#. ### .#. .#. .#. ..#"},
    {'u', "..... ..... #...# #...# #...# #...# .####"},
    {'v', "..... ..... #...# #...# #...# .#.#. ..#.."},
    {'w', "..... ..... #...# #...# #.#.# #.#.# .#.#."},
    {'x', "..... ..... #...# .#.#. ..#.. .#.#. #...#"},
    // Straight arms meeting in a point, then the tail: unlike the "g".
    {'y', "..... ..... #...# #...# .#.#. .#.#. ..#.. ..#.. ##..."},
    {'z', "..... ..... ##### ...#. ..#.. .#... #####"},
    {'{', "..# .#. .#. #.. .#. .#. ..#"},
    {'|', "# # # # # # # #"},
    {'}', "#.. .#. .#. ..# .#. .#. #.."},
    {'~', "..... ..... .##.# #.##."},
};

const design* design_of(int c)
{
    for (const design& d : designs)
        if (d.c == c)
            return &d;
    return design_of('?');
}

// The design as rows of 0/1, TYPE_DESIGN_ROWS high.
std::vector<std::string> grid_of(const design& d)
{
    std::vector<std::string> rows;
    const char* p = d.rows;
    while (*p) {
        const char* end = std::strchr(p, ' ');
        size_t n = end ? size_t(end - p) : std::strlen(p);
        rows.emplace_back(p, n);
        p += n;
        while (*p == ' ')
            p++;
    }
    size_t width = rows.empty() ? 0 : rows[0].size();
    while (rows.size() < TYPE_DESIGN_ROWS)
        rows.emplace_back(width, '.');
    return rows;
}

int ink(const std::vector<std::string>& g, int x, int y)
{
    if (y < 0 || y >= static_cast<int>(g.size()) || x < 0 || x >= static_cast<int>(g[y].size()))
        return 0;
    return g[y][x] == '#';
}

// Edge-smoothing enlargement: each design pixel becomes a scale x scale
// block (scale 2 or 3) whose corners follow the diagonal of equal
// neighbours, so slanted strokes come out as lines rather than stairs.
void enlarge_pixel(BITMAP* out, const std::vector<std::string>& g, int x, int y, int scale)
{
    int a = ink(g, x - 1, y - 1), b = ink(g, x, y - 1), c = ink(g, x + 1, y - 1);
    int d = ink(g, x - 1, y), e = ink(g, x, y), f = ink(g, x + 1, y);
    int gg = ink(g, x - 1, y + 1), h = ink(g, x, y + 1), i = ink(g, x + 1, y + 1);
    int px[9];
    for (int& v : px)
        v = e;
    if (b != h && d != f) {
        if (scale == 2) {
            px[0] = d == b ? d : e;
            px[1] = b == f ? f : e;
            px[2] = d == h ? d : e;
            px[3] = h == f ? f : e;
        } else {
            px[0] = d == b ? d : e;
            px[1] = (d == b && e != c) || (b == f && e != a) ? b : e;
            px[2] = b == f ? f : e;
            px[3] = (d == b && e != gg) || (d == h && e != a) ? d : e;
            px[5] = (b == f && e != i) || (h == f && e != c) ? f : e;
            px[6] = d == h ? d : e;
            px[7] = (d == h && e != i) || (h == f && e != gg) ? h : e;
            px[8] = h == f ? f : e;
        }
    }
    for (int dy = 0; dy < scale; dy++)
        for (int dx = 0; dx < scale; dx++)
            putpixel(out, x * scale + dx, y * scale + dy, px[dy * scale + dx]);
}

}  // namespace

BITMAP* type_glyph(int c, int scale)
{
    std::vector<std::string> g = grid_of(*design_of(c));
    int w = static_cast<int>(g[0].size());
    BITMAP* out = create_bitmap(w * scale, TYPE_DESIGN_ROWS * scale);
    clear_bitmap(out);
    for (int y = 0; y < TYPE_DESIGN_ROWS; y++)
        for (int x = 0; x < w; x++)
            enlarge_pixel(out, g, x, y, scale);
    return out;
}

int type_text_width(const char* text, int scale)
{
    int width = 0;
    for (const char* p = text; *p; p++) {
        if (p != text)
            width += TYPE_SPACING * scale;
        width += static_cast<int>(grid_of(*design_of(static_cast<unsigned char>(*p)))[0].size()) * scale;
    }
    return width;
}

void type_text(BITMAP* bmp, const char* text, int x, int y, int scale, int (*colour_at)(int row, void* user),
               void* user)
{
    for (const char* p = text; *p; p++) {
        BITMAP* g = type_glyph(static_cast<unsigned char>(*p), scale);
        for (int gy = 0; gy < g->h; gy++)
            for (int gx = 0; gx < g->w; gx++)
                if (getpixel(g, gx, gy))
                    putpixel(bmp, x + gx, y + gy, colour_at(gy, user));
        x += g->w + TYPE_SPACING * scale;
        destroy_bitmap(g);
    }
}
