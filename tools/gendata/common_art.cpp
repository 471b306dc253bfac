// KDATA\COMMON.DAT: the front end's pictures and palettes, the font and the
// sound effects.
//
// Palette entries each object may use, and why:
// - logo pieces 1, 3 and 5 (objects 1, 22, 2): entries 1..47, coloured by
//   palette object 4 (entries 0..47). Their fade-in moves a recoloured copy
//   by +144 into entries 144..191.
// - logo pieces 2 and 6 (objects 0, 3): entries 49..95, coloured by palette
//   object 5 (entries 48..95); their fade moves them by +96 into 145..191.
// - logo piece 4 (object 11) is never faded: any of entries 1..95; it uses
//   1..47 like its neighbours.
// - the title's rolling barrel (object 10): entries 192..255, which palette
//   object 9 colours only while the title runs.
// - menu items, their lit images and the pointer (objects 8, 12..21):
//   entries 144..255, palette object 7, set once the title ends. Entries
//   96..143 belong to the star field's ramps and 0..95 to the logo, so
//   nothing else is free for them.
// - the font (object 6): glyphs in entries 176..183 (top row brightest), so
//   that drawing with colour -1 uses palette 7's text colours, and the
//   options screen can remap exactly those eight entries.
#include <cmath>
#include <cstring>
#include <string>

#include "shell/common_data.h"
#include "tools/gendata/art.h"
#include "tools/gendata/gendata.h"
#include "tools/gendata/type_family.h"

namespace {

// Entries of palette object 7.
enum menu_colours {
    PLATE_EDGE = 145, PLATE_FIRST = 146, PLATE_LAST = 159,
    WORD_EDGE = 160, WORD_FIRST = 161, WORD_LAST = 175,
    FONT_FIRST = 176, FONT_LAST = 183,
    POINTER_EDGE = 184, POINTER_FIRST = 185, POINTER_LAST = 191,
    LIT_EDGE = 192, LIT_FIRST = 193, LIT_LAST = 207,
    LIT_WORD_EDGE = 208, LIT_WORD_FIRST = 209, LIT_WORD_LAST = 223,
    PURE_YELLOW = 224, PURE_RED = 225, PURE_GREEN = 226, PURE_WHITE = 227
};

// Entries of palette object 9 (the title's barrel).
enum barrel_colours {
    WOOD_FIRST = 192, WOOD_LAST = 223, IRON_FIRST = 224, IRON_LAST = 239, BARREL_DARK = 240
};

void build_logo_palettes(PALETTE a, PALETTE b)
{
    std::memset(a, 0, sizeof(PALETTE));
    std::memset(b, 0, sizeof(PALETTE));
    // 1..7 dark rim, 8..47 letter body from pale gold at the top to copper.
    palette_ramp(a, 1, 7, RGB{8, 4, 2, 0}, RGB{20, 10, 4, 0});
    palette_ramp(a, 8, 27, RGB{63, 60, 36, 0}, RGB{63, 44, 8, 0});
    palette_ramp(a, 28, 47, RGB{62, 42, 6, 0}, RGB{40, 14, 2, 0});
    for (int i = 0; i < 48; i++)
        b[48 + i] = a[i];
}

void build_menu_palette(PALETTE p)
{
    std::memset(p, 0, sizeof(PALETTE));
    palette_set(p, 144, 40, 40, 63);
    palette_set(p, PLATE_EDGE, 4, 6, 16);
    palette_ramp(p, PLATE_FIRST, PLATE_LAST, RGB{18, 26, 50, 0}, RGB{6, 10, 28, 0});
    palette_set(p, WORD_EDGE, 2, 2, 8);
    palette_ramp(p, WORD_FIRST, WORD_LAST, RGB{63, 63, 63, 0}, RGB{36, 44, 58, 0});
    palette_ramp(p, FONT_FIRST, FONT_LAST, RGB{63, 63, 52, 0}, RGB{63, 42, 12, 0});
    palette_set(p, POINTER_EDGE, 0, 0, 0);
    palette_ramp(p, POINTER_FIRST, POINTER_LAST, RGB{63, 63, 63, 0}, RGB{40, 40, 44, 0});
    palette_set(p, LIT_EDGE, 24, 12, 0);
    palette_ramp(p, LIT_FIRST, LIT_LAST, RGB{63, 54, 16, 0}, RGB{50, 26, 0, 0});
    palette_set(p, LIT_WORD_EDGE, 20, 2, 0);
    palette_ramp(p, LIT_WORD_FIRST, LIT_WORD_LAST, RGB{63, 63, 63, 0}, RGB{63, 63, 30, 0});
    palette_set(p, PURE_YELLOW, 63, 63, 0);
    palette_set(p, PURE_RED, 63, 0, 0);
    palette_set(p, PURE_GREEN, 0, 63, 0);
    palette_set(p, PURE_WHITE, 63, 63, 63);
}

void build_barrel_palette(PALETTE p)
{
    std::memset(p, 0, sizeof(PALETTE));
    palette_ramp(p, WOOD_FIRST, WOOD_LAST, RGB{50, 32, 14, 0}, RGB{20, 10, 4, 0});
    palette_ramp(p, IRON_FIRST, IRON_LAST, RGB{52, 52, 56, 0}, RGB{16, 16, 20, 0});
    palette_set(p, BARREL_DARK, 6, 3, 1);
}

// --- the logo ---------------------------------------------------------------

struct stroke {
    float x0, y0, x1, y1;
};

// Letters as strokes in a unit box (x right, y down).
const stroke letter_k[] = {{0.1f, 0, 0.1f, 1}, {0.9f, 0, 0.1f, 0.6f}, {0.38f, 0.4f, 0.92f, 1}};
const stroke letter_e[] = {{0.9f, 0, 0.1f, 0}, {0.1f, 0, 0.1f, 1}, {0.1f, 1, 0.9f, 1}, {0.1f, 0.5f, 0.7f, 0.5f}};
const stroke letter_g[] = {{0.9f, 0.12f, 0.6f, 0}, {0.6f, 0, 0.3f, 0}, {0.3f, 0, 0.05f, 0.28f},
                           {0.05f, 0.28f, 0.05f, 0.72f}, {0.05f, 0.72f, 0.3f, 1}, {0.3f, 1, 0.7f, 1},
                           {0.7f, 1, 0.95f, 0.78f}, {0.95f, 0.78f, 0.95f, 0.55f}, {0.95f, 0.55f, 0.55f, 0.55f}};
const stroke letter_t[] = {{0, 0, 1, 0}, {0.5f, 0, 0.5f, 1}};
const stroke letter_o[] = {{0.3f, 0, 0.7f, 0}, {0.7f, 0, 0.95f, 0.28f}, {0.95f, 0.28f, 0.95f, 0.72f},
                           {0.95f, 0.72f, 0.7f, 1}, {0.7f, 1, 0.3f, 1}, {0.3f, 1, 0.05f, 0.72f},
                           {0.05f, 0.72f, 0.05f, 0.28f}, {0.05f, 0.28f, 0.3f, 0}};
const stroke letter_n[] = {{0.1f, 1, 0.1f, 0}, {0.1f, 0, 0.9f, 1}, {0.9f, 1, 0.9f, 0}};

struct letter {
    const stroke* strokes;
    int count;
    int left;   // left edge of the letter's rim
};

// The word stands in two groups around a slot: the title's barrel rolls in
// and rests in that slot (logo x 266..313 while the logo waits at y 170),
// so it never covers a letter, and the rising logo leaves a gold hex there.
// Letters end at row 112: with the menu's beat dropping the logo by up to
// 14 rows they still clear the items below it, which start at row 131.
enum { LETTER_W = 52, LOGO_TOP = 34, LOGO_BOTTOM = 112, RIM_RADIUS = 10, BODY_RADIUS = 7,
       SLOT_X = 290, SLOT_Y = 73, SLOT_RADIUS = 19 };

#define LETTER(s, l) {s, static_cast<int>(sizeof(s) / sizeof(s[0])), l}
const letter logo_letters[] = {
    LETTER(letter_k, 80),  LETTER(letter_e, 142), LETTER(letter_g, 204),
    LETTER(letter_t, 324), LETTER(letter_o, 386), LETTER(letter_n, 448),
};
#undef LETTER

const int logo_w = 500, logo_h = 160;

// Where a stroke point of the unit box lands in the logo.
int stroke_x(const letter& l, float u) { return l.left + RIM_RADIUS + int(u * (LETTER_W - 2 * RIM_RADIUS)); }
int stroke_y(float v) { return LOGO_TOP + RIM_RADIUS + int(v * (LOGO_BOTTOM - LOGO_TOP - 2 * RIM_RADIUS)); }

void hexagon(BITMAP* b, int cx, int cy, int r, int colour)
{
    int points[12];
    for (int k = 0; k < 6; k++) {
        points[2 * k] = cx + int(std::lround(r * std::cos(k * M_PI / 3)));
        points[2 * k + 1] = cy + int(std::lround(r * std::sin(k * M_PI / 3)));
    }
    polygon(b, 6, points, colour);
}

// The whole word in entries 1..47: mask first, then shading by height.
BITMAP* draw_logo()
{
    BITMAP* logo = create_bitmap(logo_w, logo_h);
    clear_bitmap(logo);
    for (int pass = 0; pass < 2; pass++) {
        int radius = pass == 0 ? RIM_RADIUS : BODY_RADIUS, colour = pass == 0 ? 3 : 8;
        for (const letter& l : logo_letters)
            for (int i = 0; i < l.count; i++) {
                const stroke& s = l.strokes[i];
                thick_line(logo, stroke_x(l, s.x0), stroke_y(s.y0), stroke_x(l, s.x1), stroke_y(s.y1), radius,
                           colour);
            }
        hexagon(logo, SLOT_X, SLOT_Y, pass == 0 ? SLOT_RADIUS : SLOT_RADIUS - 3, colour);
    }
    circlefill(logo, SLOT_X, SLOT_Y, 5, 3);
    recolour(logo, 8, [](int x, int y) {
        int k = (y - LOGO_TOP) * 39 / (LOGO_BOTTOM - LOGO_TOP);
        return 8 + std::max(0, std::min(39, k));
    });
    // A dark rim that deepens towards the bottom.
    recolour(logo, 3, [](int x, int y) { return 1 + std::min(6, std::max(0, (y - 20) / 20)); });
    return logo;
}

struct piece {
    int object, x, y, w, shift;
    const char* name;
};

const piece logo_pieces[6] = {
    {COMMON_LOGO_PIECE1, 0, 0, 96, 0, "LOGO1"},   {COMMON_LOGO_PIECE2, 96, 32, 96, 48, "LOGO2"},
    {COMMON_LOGO_PIECE3, 192, 32, 78, 0, "LOGO3"}, {COMMON_LOGO_PIECE4, 270, 32, 90, 0, "LOGO4"},
    {COMMON_LOGO_PIECE5, 360, 0, 44, 0, "LOGO5"},  {COMMON_LOGO_PIECE6, 404, 0, 96, 48, "LOGO6"},
};

BITMAP* cut_piece(BITMAP* logo, const piece& p)
{
    BITMAP* b = create_bitmap(p.w, 128);
    clear_bitmap(b);
    blit(logo, b, p.x, p.y, 0, 0, p.w, 128);
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            int c = getpixel(b, x, y);
            if (c)
                putpixel(b, x, y, c + p.shift);
        }
    return b;
}

// --- font ---------------------------------------------------------------------

// The text face of the family: the design at twice its size, each glyph
// cell followed by the letter spacing. Rows shade from entry 176 at the top
// down to 180 at the descenders: the three darkest entries stay unused, so
// that every screen that remaps the eight text entries into a band of its
// own palette still draws the lowest rows bright enough to read.
enum { FONT_SCALE = 2, FONT_SHADES = 5 };

int font_shade(int row, void*) { return FONT_FIRST + row * FONT_SHADES / (TYPE_DESIGN_ROWS * FONT_SCALE); }

BITMAP* draw_font_grid(int first, int last)
{
    const int per_row = 16, count = last - first + 1;
    const int height = TYPE_DESIGN_ROWS * FONT_SCALE, spacing = TYPE_SPACING * FONT_SCALE;
    int widths[count];
    for (int i = 0; i < count; i++) {
        const char text[2] = {static_cast<char>(first + i), 0};
        widths[i] = type_text_width(text, FONT_SCALE) + spacing;
    }
    int rows = (count + per_row - 1) / per_row, grid_w = 1;
    for (int r = 0; r < rows; r++) {
        int w = 1;
        for (int i = r * per_row; i < std::min(r * per_row + per_row, count); i++)
            w += widths[i] + 1;
        grid_w = std::max(grid_w, w);
    }
    BITMAP* grid = create_bitmap(grid_w, rows * (height + 1) + 1);
    clear_to_color(grid, 255);
    for (int i = 0; i < count; i++) {
        int r = i / per_row, x = 1;
        for (int j = r * per_row; j < i; j++)
            x += widths[j] + 1;
        int y = 1 + r * (height + 1);
        rectfill(grid, x, y, x + widths[i] - 1, y + height - 1, 0);
        const char text[2] = {static_cast<char>(first + i), 0};
        type_text(grid, text, x, y, FONT_SCALE, font_shade, nullptr);
    }
    return grid;
}

// The font in two runs, ASCII and Latin-1, each a grid of its own, tied
// together by a script that tells dat where each run starts.
void add_font(manifest& m, const PALETTE pal, const char* file, const char* name)
{
    const struct {
        int first, last;
        char suffix;
    } runs[] = {{TYPE_FIRST_CHAR, TYPE_ASCII_LAST, 'a'}, {TYPE_LATIN1_FIRST, TYPE_LAST_CHAR, 'b'}};
    std::string script = std::string(file) + ".txt";
    FILE* f = std::fopen((m.dir + "/" + script).c_str(), "w");
    for (const auto& run : runs) {
        char grid_file[48];
        std::snprintf(grid_file, sizeof grid_file, "%s%c.pcx", file, run.suffix);
        BITMAP* grid = draw_font_grid(run.first, run.last);
        save_pcx((m.dir + "/" + grid_file).c_str(), grid, pal);
        destroy_bitmap(grid);
        if (f)
            std::fprintf(f, "%s 0x%X 0x%X\n", grid_file, run.first, run.last);
    }
    if (f)
        std::fclose(f);
    add_object(m, "FONT", script, name);
}

// --- pointer, barrel, items ---------------------------------------------------

BITMAP* draw_pointer()
{
    BITMAP* b = create_bitmap(16, 22);
    clear_bitmap(b);
    int tip_x = 3, tip_y = 3;
    int shape[6] = {tip_x, tip_y, tip_x, tip_y + 16, tip_x + 11, tip_y + 11};
    polygon(b, 3, shape, POINTER_FIRST);
    thick_line(b, tip_x + 4, tip_y + 12, tip_x + 7, tip_y + 17, 1, POINTER_FIRST);
    recolour(b, POINTER_FIRST, [](int x, int y) { return POINTER_FIRST + std::min(6, y / 3); });
    for (int c = POINTER_FIRST; c <= POINTER_LAST; c++)
        outline_colour(b, c, POINTER_EDGE);
    return b;
}

// The barrel seen from its end, so that its rolling shows: staves, a hoop
// and a bung.
BITMAP* draw_title_barrel()
{
    const int size = 48, c = size / 2;
    BITMAP* b = create_bitmap(size, size);
    clear_bitmap(b);
    circlefill(b, c, c, 23, IRON_LAST);
    circlefill(b, c, c, 21, IRON_FIRST + 4);
    circlefill(b, c, c, 18, WOOD_FIRST + 6);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            int p = getpixel(b, x, y);
            if (p >= WOOD_FIRST && p <= WOOD_LAST) {
                // darker towards the lower right, staves across
                int shade = (x + y) * 14 / size + ((x / 6) % 2) * 4;
                putpixel(b, x, y, WOOD_FIRST + std::min(31, shade));
            }
        }
    for (int k = 0; k < 6; k++) {
        double a = k * M_PI / 3;
        line(b, c, c, c + int(18 * std::cos(a)), c + int(18 * std::sin(a)), BARREL_DARK);
    }
    circlefill(b, c + 10, c - 2, 3, IRON_LAST - 2);
    circlefill(b, c, c, 3, BARREL_DARK);
    return b;
}

struct item {
    int normal, lit, width;
    const char* words;
};

const item menu_items[5] = {
    {COMMON_ITEM1, COMMON_ITEM1_LIT, 188, "PLAY"},
    {COMMON_ITEM2, COMMON_ITEM2_LIT, 232, "LEVEL EDITOR"},
    {COMMON_ITEM3, COMMON_ITEM3_LIT, 216, "HIGH SCORES"},
    {COMMON_ITEM4, COMMON_ITEM4_LIT, 170, "OPTIONS"},
    {COMMON_ITEM5, COMMON_ITEM5_LIT, 170, "LEAVE"},
};

// Words sit on the plate, so their dark rim replaces plate pixels next to them.
void rim_words(BITMAP* b, int word_first, int word_last, int rim)
{
    BITMAP* copy = create_bitmap(b->w, b->h);
    blit(b, copy, 0, 0, 0, 0, b->w, b->h);
    for (int y = 1; y < b->h - 1; y++)
        for (int x = 1; x < b->w - 1; x++) {
            int p = getpixel(copy, x, y);
            if (p >= word_first && p <= word_last)
                continue;
            if (p == 0)
                continue;
            for (int d = 0; d < 4; d++) {
                static const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                int q = getpixel(copy, x + dx[d], y + dy[d]);
                if (q >= word_first && q <= word_last) {
                    putpixel(b, x, y, rim);
                    break;
                }
            }
        }
    destroy_bitmap(copy);
}

// Menu words are the family's display face: the design at three times its
// size, shaded down the capitals.
enum { ITEM_H = 48, ITEM_SCALE = 3, ITEM_MARGIN = 26 };

struct word_ramp {
    int first, last;
};

int word_shade(int row, void* user)
{
    const word_ramp& r = *static_cast<word_ramp*>(user);
    return r.first + std::min(r.last - r.first, row * (r.last - r.first) / (7 * ITEM_SCALE));
}

// An item's width: its plate's own, or wider where its words need it.
int item_width(const item& it)
{
    return std::max(it.width, type_text_width(it.words, ITEM_SCALE) + 2 * ITEM_MARGIN);
}

BITMAP* draw_item(const item& it, bool lit)
{
    const int h = ITEM_H, width = item_width(it);
    int edge = lit ? LIT_EDGE : PLATE_EDGE, first = lit ? LIT_FIRST : PLATE_FIRST;
    int last = lit ? LIT_LAST : PLATE_LAST;
    word_ramp words = lit ? word_ramp{LIT_WORD_FIRST, LIT_WORD_LAST} : word_ramp{WORD_FIRST, WORD_LAST};
    int word_edge = lit ? LIT_WORD_EDGE : WORD_EDGE;
    BITMAP* b = create_bitmap(width, h);
    clear_bitmap(b);
    // A plate with rounded ends.
    rectfill(b, h / 2, 0, width - 1 - h / 2, h - 1, edge);
    circlefill(b, h / 2, h / 2, h / 2 - 1, edge);
    circlefill(b, width - 1 - h / 2, h / 2, h / 2 - 1, edge);
    rectfill(b, h / 2, 3, width - 1 - h / 2, h - 4, first);
    circlefill(b, h / 2, h / 2, h / 2 - 4, first);
    circlefill(b, width - 1 - h / 2, h / 2, h / 2 - 4, first);
    recolour(b, first, [&](int x, int y) { return first + (y - 3) * (last - first) / (h - 7); });
    int tw = type_text_width(it.words, ITEM_SCALE), cap = 7 * ITEM_SCALE;
    type_text(b, it.words, (width - tw) / 2, (h - cap) / 2, ITEM_SCALE, word_shade, &words);
    rim_words(b, words.first, words.last, word_edge);
    return b;
}

}  // namespace

int make_common(const std::string& dir)
{
    manifest m;
    if (!open_manifest(m, dir))
        return -1;

    PALETTE logo_a, logo_b, menu, title;
    build_logo_palettes(logo_a, logo_b);
    build_menu_palette(menu);
    build_barrel_palette(title);
    PALETTE logo_both;
    std::memcpy(logo_both, logo_a, sizeof(PALETTE));
    for (int i = 48; i < 96; i++)
        logo_both[i] = logo_b[i];

    BITMAP* logo = draw_logo();
    BITMAP* pieces[6];
    for (int i = 0; i < 6; i++)
        pieces[i] = cut_piece(logo, logo_pieces[i]);
    BITMAP* items[5][2];
    for (int i = 0; i < 5; i++)
        for (int lit = 0; lit < 2; lit++) {
            items[i][lit] = draw_item(menu_items[i], lit);
        }
    BITMAP* pointer = draw_pointer();
    BITMAP* barrel = draw_title_barrel();

    // Objects strictly in index order.
    for (int index = 0; index < COMMON_FIRST_SAMPLE; index++) {
        char file[32];
        std::snprintf(file, sizeof file, "obj%02d.pcx", index);
        bool done = false;
        for (const piece& p : logo_pieces)
            if (p.object == index) {
                add_image(m, "RLE", pieces[&p - logo_pieces], logo_both, file, p.name);
                done = true;
            }
        for (int i = 0; i < 5 && !done; i++) {
            if (menu_items[i].normal == index) {
                char name[16];
                std::snprintf(name, sizeof name, "ITEM%d", i + 1);
                add_image(m, "RLE", items[i][0], menu, file, name);
                done = true;
            } else if (menu_items[i].lit == index) {
                char name[16];
                std::snprintf(name, sizeof name, "ITEM%dLIT", i + 1);
                add_image(m, "BMP", items[i][1], menu, file, name);
                done = true;
            }
        }
        if (done)
            continue;
        switch (index) {
        case COMMON_PAL_LOGO_A: add_palette(m, logo_a, file, "LOGOPAL1"); break;
        case COMMON_PAL_LOGO_B: add_palette(m, logo_b, file, "LOGOPAL2"); break;
        case COMMON_FONT: add_font(m, menu, std::string(file, 5).c_str(), "FONT"); break;
        case COMMON_PAL_MENU: add_palette(m, menu, file, "MENUPAL"); break;
        case COMMON_POINTER: add_image(m, "RLE", pointer, menu, file, "POINTER"); break;
        case COMMON_PAL_TITLE_BARREL: add_palette(m, title, file, "TITLEPAL"); break;
        case COMMON_BARREL: add_image(m, "BMP", barrel, title, file, "BARREL"); break;
        default: close_manifest(m); return -1;  // an index no object claims
        }
    }
    add_sound_effects(m);
    close_manifest(m);

    destroy_bitmap(logo);
    for (BITMAP* b : pieces)
        destroy_bitmap(b);
    for (auto& pair : items)
        for (BITMAP* b : pair)
            destroy_bitmap(b);
    destroy_bitmap(pointer);
    destroy_bitmap(barrel);
    return m.objects == COMMON_OBJECT_COUNT ? 0 : -1;
}
