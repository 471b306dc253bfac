// The generated KDATA\COMMON.DAT: every object at its index, of its kind,
// and drawn only in the palette entries its screen gives it.
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <gtest/gtest.h>
#include <vector>

#include "frontend/front_end.h"
#include "shell/common_data.h"
#include "shell/paths.h"

namespace {

struct datafile_fixture : ::testing::Test {
    static DATAFILE* data;
    static void SetUpTestSuite() { data = load_datafile(to_host_path("KDATA\\COMMON.DAT").text); }
    static void TearDownTestSuite()
    {
        if (data)
            unload_datafile(data);
        data = nullptr;
    }
};
DATAFILE* datafile_fixture::data = nullptr;

struct range {
    int low, high;
};

// Every non-transparent pixel of the image lies in the range.
::testing::AssertionResult pixels_within(BITMAP* b, range r)
{
    int used = 0;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            int c = getpixel(b, x, y);
            if (c == 0)
                continue;
            used++;
            if (c < r.low || c > r.high)
                return ::testing::AssertionFailure() << "pixel " << c << " at " << x << "," << y;
        }
    if (used == 0)
        return ::testing::AssertionFailure() << "empty image";
    return ::testing::AssertionSuccess();
}

BITMAP* rle_as_bitmap(RLE_SPRITE* s)
{
    BITMAP* b = create_bitmap(s->w, s->h);
    clear_bitmap(b);
    draw_rle_sprite(b, s, 0, 0);
    return b;
}

TEST_F(datafile_fixture, every_object_has_its_kind_and_palette_range)
{
    ASSERT_NE(data, nullptr) << "KDATA/COMMON.DAT not built";
    struct expect {
        int index, type;
        range pixels;
    };
    const range logo_a{1, 47}, logo_b{49, 95}, menu{144, 255};
    const expect objects[] = {
        {0, DAT_RLE_SPRITE, logo_b},   {1, DAT_RLE_SPRITE, logo_a},  {2, DAT_RLE_SPRITE, logo_a},
        {3, DAT_RLE_SPRITE, logo_b},   {8, DAT_RLE_SPRITE, menu},    {10, DAT_BITMAP, {192, 255}},
        {11, DAT_RLE_SPRITE, {1, 95}}, {12, DAT_RLE_SPRITE, menu},   {13, DAT_BITMAP, menu},
        {14, DAT_RLE_SPRITE, menu},    {15, DAT_BITMAP, menu},       {16, DAT_RLE_SPRITE, menu},
        {17, DAT_BITMAP, menu},        {18, DAT_RLE_SPRITE, menu},   {19, DAT_BITMAP, menu},
        {20, DAT_RLE_SPRITE, menu},    {21, DAT_BITMAP, menu},       {22, DAT_RLE_SPRITE, logo_a},
    };
    for (const expect& e : objects) {
        SCOPED_TRACE(e.index);
        ASSERT_EQ(data[e.index].type, e.type);
        BITMAP* b = e.type == DAT_BITMAP ? static_cast<BITMAP*>(data[e.index].dat)
                                         : rle_as_bitmap(static_cast<RLE_SPRITE*>(data[e.index].dat));
        EXPECT_TRUE(pixels_within(b, e.pixels));
        if (e.type != DAT_BITMAP)
            destroy_bitmap(b);
    }
    for (int p : {4, 5, 7, 9})
        EXPECT_EQ(data[p].type, DAT_PALETTE) << p;
    for (int s = COMMON_FIRST_SAMPLE; s <= COMMON_LAST_SAMPLE; s++) {
        ASSERT_EQ(data[s].type, DAT_SAMPLE) << s;
        EXPECT_GT(static_cast<SAMPLE*>(data[s].dat)->len, 100u) << s;
    }
    EXPECT_EQ(data[COMMON_OBJECT_COUNT].type, DAT_END);
}

TEST_F(datafile_fixture, palettes_colour_the_ranges_their_screens_use)
{
    ASSERT_NE(data, nullptr);
    auto lit = [&](int object, int low, int high) {
        const RGB* pal = static_cast<const RGB*>(data[object].dat);
        int bright = 0;
        for (int i = low; i <= high; i++)
            bright += pal[i].r + pal[i].g + pal[i].b > 0;
        return bright;
    };
    EXPECT_GE(lit(COMMON_PAL_LOGO_A, 1, 47), 47);
    EXPECT_GE(lit(COMMON_PAL_LOGO_B, 49, 95), 47);
    EXPECT_GE(lit(COMMON_PAL_MENU, 176, 183), 8);
    EXPECT_GE(lit(COMMON_PAL_TITLE_BARREL, 192, 240), 40);
}

TEST_F(datafile_fixture, font_draws_in_several_shades_of_entries_176_to_183)
{
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data[COMMON_FONT].type, DAT_FONT);
    FONT* f = static_cast<FONT*>(data[COMMON_FONT].dat);
    EXPECT_TRUE(is_color_font(f));
    BITMAP* b = create_bitmap(400, 40);
    clear_bitmap(b);
    textout_ex(b, f, "Kegton Options: 0123456789", 0, 0, -1, -1);
    bool shade[8] = {};
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            int c = getpixel(b, x, y);
            if (c == 0)
                continue;
            ASSERT_TRUE(c >= 176 && c <= 183) << c;
            shade[c - 176] = true;
        }
    int shades = 0;
    for (bool s : shade)
        shades += s;
    EXPECT_GE(shades, 4);
    destroy_bitmap(b);
}

// Each Latin-1 character drawn alone, as the game passes it to the
// library (converted from the one-byte form names are kept in).
BITMAP* latin1_glyph(FONT* f, int c)
{
    const char one[2] = {static_cast<char>(c), 0};
    char text[8];
    const char* shown = uconvert(one, U_ASCII, text, U_CURRENT, sizeof text);
    BITMAP* b = create_bitmap(40, 30);
    clear_bitmap(b);
    textout_ex(b, f, shown, 0, 0, -1, -1);
    return b;
}

// The font's own bitmap for character c, if it has one.
BITMAP* colour_glyph(FONT* f, int c)
{
    for (auto* r = static_cast<FONT_COLOR_DATA*>(f->data); r; r = r->next)
        if (c >= r->begin && c < r->end)
            return r->bitmaps[c - r->begin];
    return nullptr;
}

bool same_pixels(BITMAP* a, BITMAP* b)
{
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return false;
    return true;
}

TEST_F(datafile_fixture, every_latin1_character_has_a_glyph_of_its_own_in_the_family)
{
    ASSERT_NE(data, nullptr);
    FONT* f = static_cast<FONT*>(data[COMMON_FONT].dat);
    const int family_height = text_height(f);
    ASSERT_EQ(family_height, 18);
    BITMAP* missing = latin1_glyph(f, '^');
    std::vector<BITMAP*> glyphs;
    for (int c = 160; c <= 255; c++) {
        BITMAP* g = latin1_glyph(f, c);
        BITMAP* own = colour_glyph(f, c);
        ASSERT_NE(own, nullptr) << c << " has no glyph";
        EXPECT_EQ(own->h, family_height) << c;
        EXPECT_FALSE(same_pixels(g, missing)) << c << " draws as the missing-glyph mark";
        // Ink only within the family's rows, and some ink except for the
        // no-break space.
        bool inked = false;
        for (int y = 0; y < g->h; y++)
            for (int x = 0; x < g->w; x++)
                if (getpixel(g, x, y)) {
                    inked = true;
                    EXPECT_LT(y, family_height) << c;
                }
        EXPECT_EQ(inked, c != 160) << c;
        // No two characters look alike (a mark mixed up, a copied row).
        for (size_t i = 0; i < glyphs.size(); i++)
            EXPECT_FALSE(same_pixels(g, glyphs[i])) << c << " looks like " << 160 + i;
        glyphs.push_back(g);
    }
    for (BITMAP* g : glyphs)
        destroy_bitmap(g);
    destroy_bitmap(missing);
}

TEST_F(datafile_fixture, pointer_hot_spot_is_at_three_three)
{
    ASSERT_NE(data, nullptr);
    BITMAP* b = rle_as_bitmap(static_cast<RLE_SPRITE*>(data[COMMON_POINTER].dat));
    EXPECT_NE(getpixel(b, 3, 3), 0);
    EXPECT_EQ(getpixel(b, 0, 0), 0);
    destroy_bitmap(b);
}


// The logo drawn whole at (90, top) on a page of its own.
BITMAP* logo_page(DATAFILE* data, int top)
{
    BITMAP* page = create_bitmap(640, 480);
    clear_bitmap(page);
    for (int i = 0; i < LOGO_PIECES; i++)
        draw_rle_sprite(page, static_cast<RLE_SPRITE*>(data[logo_piece_objects[i]].dat), 90 + logo_offsets[i][0],
                        top + logo_offsets[i][1]);
    return page;
}

// Logo pixels inside a rectangle of the page (right and bottom exclusive).
int logo_pixels_in(BITMAP* page, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++)
            n += getpixel(page, x, y) != 0;
    return n;
}

TEST_F(datafile_fixture, logo_clears_the_menu_items_and_the_resting_title_barrel)
{
    ASSERT_NE(data, nullptr);
    // In the menu the logo stands at the top and the beat drops it by up
    // to 14 lines; every item keeps a margin of 3 lines below it.
    for (int top : {0, 8, 14}) {
        BITMAP* page = logo_page(data, top);
        for (int i = 0; i < MENU_ITEMS; i++) {
            BITMAP* item = static_cast<BITMAP*>(data[menu_item_lit_objects[i]].dat);
            int x = menu_item_positions[i][0], y = menu_item_positions[i][1];
            EXPECT_EQ(logo_pixels_in(page, x, y - 3, x + item->w, y + item->h), 0) << "item " << i + 1 << ", logo at " << top;
        }
        destroy_bitmap(page);
    }
    // In the title the barrel rests at (356, 202) below the logo at y 170:
    // the letters run the full height of the word, so one under the barrel
    // would show in its upper half; only the slot's emblem may lie below.
    BITMAP* page = logo_page(data, 170);
    BITMAP* barrel = static_cast<BITMAP*>(data[COMMON_BARREL].dat);
    EXPECT_EQ(logo_pixels_in(page, 356, 202, 356 + barrel->w, 202 + barrel->h / 2), 0);
    EXPECT_EQ(logo_pixels_in(page, 356, 170, 356 + barrel->w, 202), 0) << "a letter above the barrel";
    destroy_bitmap(page);
}

}  // namespace
