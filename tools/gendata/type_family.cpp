#include "tools/gendata/type_family.h"

#include <algorithm>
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

// The Latin-1 letters and signs (160..255). Signs are designed like the
// ASCII ones; accented letters are composed from a base and a mark.
const char* const latin1_signs[] = {
    "... ... ... ... ... ... ...",                          // 160 no-break space
    ". . # . # # # # #",                                    // 161 inverted !
    "..... ..#.. .#### #.#.. #.#.. .#### ..#..",            // 162 cent
    "..##. .#..# .#... ###.. .#... .#... #####",            // 163 pound
    "..... #...# .###. .#.#. .###. #...#",                  // 164 currency
    "#...# .#.#. ..#.. ##### ..#.. ##### ..#..",            // 165 yen
    "# # # . . # # #",                                      // 166 broken bar
    ".### #... .##. #..# .##. ...# ###.",                   // 167 section
    "#.#",                                                  // 168 diaeresis
    ".#####. #.....# #.###.# #.#...# #.###.# #.....# .#####.",  // 169 copyright
    ".##. ...# .### #..# .### .... ####",                   // 170 feminine ordinal
    "..... ..... ..#.# .#.#. #.#.. .#.#. ..#.#",            // 171 left guillemet
    "..... ..... ..... ##### ....# ....#",                  // 172 not
    ".... .... .... ####",                                  // 173 soft hyphen
    ".#####. #.....# #.##..# #.#.#.# #.##..# #.#.#.# .#####.",  // 174 registered
    "#####",                                                // 175 macron
    ".#. #.# .#.",                                          // 176 degree
    "..... ..#.. ..#.. ##### ..#.. ..#.. #####",            // 177 plus-minus
    "##. ..# .#. ###",                                      // 178 superscript 2
    "### .## ..# ###",                                      // 179 superscript 3
    "..# .#.",                                              // 180 acute
    "..... ..... #...# #...# #...# #..## ###.# #.... #....",  // 181 micro
    ".#### ###.# ###.# .##.# ..#.# ..#.# ..#.#",            // 182 pilcrow
    ". . . #",                                              // 183 middle dot
    ".. .. .. .. .. .. .. .# #.",                           // 184 cedilla
    ".#. ##. .#. ###",                                      // 185 superscript 1
    ".#. #.# .#. ... ###",                                  // 186 masculine ordinal
    "..... ..... #.#.. .#.#. ..#.# .#.#. #.#..",            // 187 right guillemet
    ".#.....#. ##....#.. .#...#... ###.#.#.# ...#..### ..#.....# .#......#",  // 188 one quarter
    ".#.....#. ##....#.. .#...#... ###.#.##. ...#....# ..#....#. .#....###",  // 189 one half
    "##.....#. .##...#.. ..#..#... ##..#.#.# ...#..### ..#.....# .#......#",  // 190 three quarters
    "..... ..... ..#.. ..... ..#.. .#... #.... #...# .###.",  // 191 inverted ?
};

enum mark { GRAVE, ACUTE, CIRCUMFLEX, TILDE, DIAERESIS, RING, CEDILLA, NO_MARK };

// Marks over the letters sit in the two design rows above the x-height.
// Drawn on the design grid they would touch the letter and the scaler would
// melt them into it, so they are drawn after enlarging, in fine pixels
// (one per half design pixel at the text size), with a gap above the
// letter. Each is centred on its letter.
const char* const fine_marks[] = {
    "##.. .##. ..##",     // grave
    "..## .##. ##..",     // acute
    "..##.. .#..#. #....#",  // circumflex
    "...... .##..# #..##.",  // tilde
    "...... ##..## ##..##",  // diaeresis
    ".##. #..# .##.",     // ring
};
enum { FINE_MARK_ROWS = 3 };

// Over a capital, squeezed to make room (see squeeze_rows), marks take two
// fine rows; the ring takes three.
const char* const capital_marks[] = {
    "##.. ..##", "..## ##..", ".##. #..#", ".##.# #.##.", "##..## ##..##", ".##. #..# .##.",
};

// The cedilla hangs from the letter in the descender rows.
const char* const cedilla_rows = ".# #.";

// 192..255: a base letter and its mark, or a design of its own.
struct latin1_letter {
    char base;
    mark m;
    const char* rows;
};

const latin1_letter latin1_letters[] = {
    {'A', GRAVE, nullptr}, {'A', ACUTE, nullptr}, {'A', CIRCUMFLEX, nullptr}, {'A', TILDE, nullptr},
    {'A', DIAERESIS, nullptr}, {'A', RING, nullptr},
    {0, NO_MARK, ".##### #..#.. #..#.. #####. #..#.. #..#.. #..###"},  // AE
    {'C', CEDILLA, nullptr},
    {'E', GRAVE, nullptr}, {'E', ACUTE, nullptr}, {'E', CIRCUMFLEX, nullptr}, {'E', DIAERESIS, nullptr},
    {'I', GRAVE, nullptr}, {'I', ACUTE, nullptr}, {'I', CIRCUMFLEX, nullptr}, {'I', DIAERESIS, nullptr},
    {0, NO_MARK, ".###.. .#..#. .#...# ####.# .#...# .#..#. .###.."},  // Eth
    {'N', TILDE, nullptr},
    {'O', GRAVE, nullptr}, {'O', ACUTE, nullptr}, {'O', CIRCUMFLEX, nullptr}, {'O', TILDE, nullptr},
    {'O', DIAERESIS, nullptr},
    {0, NO_MARK, "..... ..... #...# .#.#. ..#.. .#.#. #...#"},  // multiplication
    {0, NO_MARK, ".####. #...## #..#.# #..#.# #.#..# ##...# .####."},  // O with stroke
    {'U', GRAVE, nullptr}, {'U', ACUTE, nullptr}, {'U', CIRCUMFLEX, nullptr}, {'U', DIAERESIS, nullptr},
    {'Y', ACUTE, nullptr},
    {0, NO_MARK, "#.... ####. #...# #...# ####. #.... #...."},  // Thorn
    {0, NO_MARK, ".##.. #..#. #..#. #.##. #...# #...# #.##."},  // sharp s
    {'a', GRAVE, nullptr}, {'a', ACUTE, nullptr}, {'a', CIRCUMFLEX, nullptr}, {'a', TILDE, nullptr},
    {'a', DIAERESIS, nullptr}, {'a', RING, nullptr},
    {0, NO_MARK, "....... ....... .##.##. ...#..# .###### #..#... .##.###"},  // ae
    {'c', CEDILLA, nullptr},
    {'e', GRAVE, nullptr}, {'e', ACUTE, nullptr}, {'e', CIRCUMFLEX, nullptr}, {'e', DIAERESIS, nullptr},
    {'i', GRAVE, nullptr}, {'i', ACUTE, nullptr}, {'i', CIRCUMFLEX, nullptr}, {'i', DIAERESIS, nullptr},
    {0, NO_MARK, ".##.. ####. ...#. .#### #...# #...# .###."},  // eth
    {'n', TILDE, nullptr},
    {'o', GRAVE, nullptr}, {'o', ACUTE, nullptr}, {'o', CIRCUMFLEX, nullptr}, {'o', TILDE, nullptr},
    {'o', DIAERESIS, nullptr},
    {0, NO_MARK, "..... ..#.. ..... ##### ..... ..#.."},  // division
    {0, NO_MARK, "..... ..... .###. #..## #.#.# ##..# .###."},  // o with stroke
    {'u', GRAVE, nullptr}, {'u', ACUTE, nullptr}, {'u', CIRCUMFLEX, nullptr}, {'u', DIAERESIS, nullptr},
    {'y', ACUTE, nullptr},
    {0, NO_MARK, "#.... #.... ####. #...# #...# #...# ####. #.... #...."},  // thorn
    {'y', DIAERESIS, nullptr},
};

static_assert(sizeof latin1_signs / sizeof latin1_signs[0] == 192 - TYPE_LATIN1_FIRST, "one sign per code");
static_assert(sizeof latin1_letters / sizeof latin1_letters[0] == TYPE_LAST_CHAR + 1 - 192, "one letter per code");

const char* ascii_rows(int c)
{
    for (const design& d : designs)
        if (d.c == c)
            return d.rows;
    return nullptr;
}

// Rows of a design separated by spaces; rows left out at the end stay empty.
std::vector<std::string> split_rows(const char* rows)
{
    std::vector<std::string> out;
    const char* p = rows;
    while (*p) {
        const char* end = std::strchr(p, ' ');
        size_t n = end ? size_t(end - p) : std::strlen(p);
        out.emplace_back(p, n);
        p += n;
        while (*p == ' ')
            p++;
    }
    return out;
}

// Copies the ink of part into g with its top left at (x, y).
void overlay(std::vector<std::string>& g, const std::vector<std::string>& part, int x, int y)
{
    for (size_t r = 0; r < part.size(); r++)
        for (size_t c = 0; c < part[r].size(); c++)
            if (part[r][c] == '#')
                g[y + r][x + c] = '#';
}

// The base letter as it stands under (or over) a mark, top row first, and
// the row where its top lies.
bool is_capital(char base) { return base >= 'A' && base <= 'Z'; }

std::vector<std::string> base_of(char base, int* top)
{
    if (is_capital(base)) {
        *top = 0;  // squeezed under its mark once enlarged
        return split_rows(ascii_rows(base));
    }
    // Small letters start at row 2; the i loses its dot.
    std::vector<std::string> rows = split_rows(ascii_rows(base));
    rows.erase(rows.begin(), rows.begin() + 2);
    *top = 2;
    return rows;
}

// The letter on the grid, wide enough for its mark; a mark over it is
// left to type_glyph.
std::vector<std::string> compose(const latin1_letter& l)
{
    int top = 0;
    std::vector<std::string> base = base_of(l.base, &top);
    std::vector<std::string> m = split_rows(l.m == CEDILLA ? cedilla_rows : fine_marks[l.m]);
    size_t mark_columns = l.m == CEDILLA ? m[0].size() : (m[0].size() + 1) / 2;
    int width = static_cast<int>(std::max(base[0].size(), mark_columns));
    std::vector<std::string> g(TYPE_DESIGN_ROWS, std::string(width, '.'));
    overlay(g, base, (width - static_cast<int>(base[0].size())) / 2, top);
    if (l.m == CEDILLA)
        overlay(g, m, (width - static_cast<int>(m[0].size())) / 2, 7);
    return g;
}

// The composed letter of c when it carries a mark above.
const latin1_letter* marked_letter(int c)
{
    if (c < 192 || c > TYPE_LAST_CHAR)
        return nullptr;
    const latin1_letter& l = latin1_letters[c - 192];
    return l.rows || l.m == CEDILLA ? nullptr : &l;
}

bool same_row(BITMAP* b, int y0, int y1)
{
    for (int x = 0; x < b->w; x++)
        if (getpixel(b, x, y0) != getpixel(b, x, y1))
            return false;
    return true;
}

// Shortens the picture in rows 0..height-1 by k rows, keeping its bottom:
// each time one row is taken out of the longest run of equal rows (a stem,
// a counter), so that bars and curves keep their thickness.
void squeeze_rows(BITMAP* b, int height, int k)
{
    for (; k > 0; k--) {
        int best = -1, best_run = 1, run = 1;
        for (int y = 1; y < height; y++) {
            run = same_row(b, y, y - 1) ? run + 1 : 1;
            if (run > best_run) {
                best_run = run;
                best = y - run / 2;
            }
        }
        if (best < 0)
            return;
        blit(b, b, 0, 0, 0, 1, b->w, best);
        for (int x = 0; x < b->w; x++)
            putpixel(b, x, 0, 0);
    }
}

void draw_fine_rows(BITMAP* b, const char* rows, int y0, int unit)
{
    std::vector<std::string> m = split_rows(rows);
    int x0 = (b->w - static_cast<int>(m[0].size()) * unit) / 2;
    for (int y = 0; y < static_cast<int>(m.size()); y++)
        for (int x = 0; x < static_cast<int>(m[y].size()); x++)
            if (m[y][x] == '#')
                rectfill(b, x0 + x * unit, y0 + y * unit, x0 + (x + 1) * unit - 1, y0 + (y + 1) * unit - 1, 1);
}

// The design of character c as rows of '#' and '.', TYPE_DESIGN_ROWS high.
std::vector<std::string> grid_of(int c)
{
    std::vector<std::string> rows;
    if (c >= TYPE_FIRST_CHAR && c <= TYPE_ASCII_LAST && ascii_rows(c))
        rows = split_rows(ascii_rows(c));
    else if (c >= TYPE_LATIN1_FIRST && c < 192)
        rows = split_rows(latin1_signs[c - TYPE_LATIN1_FIRST]);
    else if (c >= 192 && c <= TYPE_LAST_CHAR) {
        const latin1_letter& l = latin1_letters[c - 192];
        rows = l.rows ? split_rows(l.rows) : compose(l);
    } else
        rows = split_rows(ascii_rows('?'));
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
    std::vector<std::string> g = grid_of(c);
    int w = static_cast<int>(g[0].size());
    BITMAP* out = create_bitmap(w * scale, TYPE_DESIGN_ROWS * scale);
    clear_bitmap(out);
    for (int y = 0; y < TYPE_DESIGN_ROWS; y++)
        for (int x = 0; x < w; x++)
            enlarge_pixel(out, g, x, y, scale);
    if (const latin1_letter* l = marked_letter(c)) {
        int unit = scale / 2;
        if (is_capital(l->base)) {
            // The capital gives up the rows of its mark and a gap.
            int mark_rows = l->m == RING ? 3 : 2;
            int freed = (mark_rows + 1) * unit + (scale - 2 * unit);
            squeeze_rows(out, 7 * scale, freed);
            draw_fine_rows(out, capital_marks[l->m], freed - unit - mark_rows * unit, unit);
        } else {
            draw_fine_rows(out, fine_marks[l->m], 2 * scale - unit - FINE_MARK_ROWS * unit, unit);
        }
    }
    return out;
}

int type_text_width(const char* text, int scale)
{
    int width = 0;
    for (const char* p = text; *p; p++) {
        if (p != text)
            width += TYPE_SPACING * scale;
        width += static_cast<int>(grid_of(static_cast<unsigned char>(*p))[0].size()) * scale;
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
