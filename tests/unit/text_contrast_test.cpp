// Every screen's text must read on what lies behind it: each text pixel is
// compared with each neighbouring pixel that is not text (background, band,
// rim or shadow) by the relative-luminance contrast ratio used for the web's
// accessibility guidelines, and the worst pair must reach 4.5:1. The screens
// are drawn from the generated data with the game's own drawing code.
// With KEGTON_PREVIEW_DIR set, the ending pictures with their text are
// saved there (ending_DEFLEVS.bmp, ending_KEGTON2.bmp) for a look.
#include <allegro.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "build_config.h"
#include "frontend/front_end.h"
#include "frontend/main_menu.h"
#include "frontend/options_screen.h"
#include "game/ending.h"
#include "scores/high_score_file.h"
#include "scores/high_score_screen.h"
#include "shell/common_data.h"
#include "shell/pages.h"
#include "shell/paths.h"

namespace {

const double legible = 4.5;

double channel(int c63)
{
    double c = c63 / 63.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const RGB& c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }

double contrast(const RGB& a, const RGB& b)
{
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The worst contrast between a text pixel and a 4-neighbour that is not
// text, with where it was found; 0 when no text pixel was found at all.
struct worst_pair {
    double ratio = 0;
    int x = -1, y = -1, ink = -1, behind = -1;
};

worst_pair worst_text_contrast(BITMAP* b, const RGB* pal, const std::function<bool(int x, int y)>& is_text)
{
    worst_pair worst;
    worst.ratio = 1e9;
    bool any = false;
    static const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            if (!is_text(x, y))
                continue;
            any = true;
            int ink = getpixel(b, x, y);
            for (int d = 0; d < 4; d++) {
                int nx = x + dx[d], ny = y + dy[d];
                if (nx < 0 || ny < 0 || nx >= b->w || ny >= b->h || is_text(nx, ny))
                    continue;
                int behind = getpixel(b, nx, ny);
                double r = contrast(pal[ink], pal[behind]);
                if (r < worst.ratio)
                    worst = {r, x, y, ink, behind};
            }
        }
    if (!any)
        worst.ratio = 0;
    return worst;
}

::testing::AssertionResult legible_text(BITMAP* b, const RGB* pal, const std::function<bool(int x, int y)>& is_text)
{
    worst_pair w = worst_text_contrast(b, pal, is_text);
    if (w.ratio == 0)
        return ::testing::AssertionFailure() << "no text drawn";
    if (w.ratio < legible)
        return ::testing::AssertionFailure() << "contrast " << w.ratio << ":1 at " << w.x << "," << w.y << " (entry "
                                             << w.ink << " on " << w.behind << ")";
    return ::testing::AssertionSuccess() << "worst " << w.ratio << ":1";
}

std::function<bool(int, int)> entries(BITMAP* b, int first, int last)
{
    return [b, first, last](int x, int y) {
        int c = getpixel(b, x, y);
        return c >= first && c <= last;
    };
}

struct screens : ::testing::Test {
    static DATAFILE* common;
    FONT* saved_font = nullptr;
    BITMAP* display = nullptr;

    static void SetUpTestSuite() { common = load_datafile(to_host_path("KDATA\\COMMON.DAT").text); }
    static void TearDownTestSuite()
    {
        if (common)
            unload_datafile(common);
        common = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(common, nullptr) << "KDATA/COMMON.DAT not built";
        saved_font = common_font;
        common_font = static_cast<FONT*>(common[COMMON_FONT].dat);
        front_data = common;
        build_menu_palette();
        for (int i = 144; i < 256; i++)
            menu_palette[i] = static_cast<RGB*>(common[COMMON_PAL_MENU].dat)[i];
        display = create_bitmap(640, 480);
        clear_bitmap(display);
    }
    void TearDown() override
    {
        destroy_bitmap(display);
        common_font = saved_font;
        front_data = nullptr;
    }
};
DATAFILE* screens::common = nullptr;

TEST_F(screens, menu_items_and_ticker)
{
    for (int i = 0; i < MENU_ITEMS; i++) {
        RLE_SPRITE* normal = static_cast<RLE_SPRITE*>(common[menu_item_objects[i]].dat);
        BITMAP* plate = create_bitmap(normal->w, normal->h);
        clear_bitmap(plate);
        draw_rle_sprite(plate, normal, 0, 0);
        // The words are the bright ramps of palette object 7 (see the generator).
        EXPECT_TRUE(legible_text(plate, menu_palette, entries(plate, 161, 175))) << "item " << i + 1;
        destroy_bitmap(plate);
        BITMAP* lit = static_cast<BITMAP*>(common[menu_item_lit_objects[i]].dat);
        EXPECT_TRUE(legible_text(lit, menu_palette, entries(lit, 209, 223))) << "lit item " << i + 1;
    }
    // The credits in the brightest entry of the green ramp, on the star
    // field's black, within the band the menu clears.
    for (const char* text : credit_texts) {
        clear_bitmap(display);
        textout_centre_ex(display, common_font, text, 320, 460, 127, -1);
        EXPECT_TRUE(legible_text(display, menu_palette, entries(display, 127, 127))) << text;
        EXPECT_LE(text_length(common_font, text), 640 - 2 * 64) << text;
    }
}

TEST_F(screens, options_rows_normal_and_lit_with_their_values)
{
    build_options_palette();
    BITMAP* normal = create_bitmap(240, 370);
    BITMAP* lit = create_bitmap(240, 370);
    draw_options_panels(normal, lit);
    EXPECT_TRUE(legible_text(normal, work_palette, entries(normal, 16, 23))) << "labels";
    EXPECT_TRUE(legible_text(lit, work_palette, entries(lit, 8, 15))) << "lit labels";
    // Values in the screen's yellow over both kinds of strip.
    int yellow = makecol(255, 255, 0);
    for (BITMAP* strips : {normal, lit}) {
        clear_bitmap(display);
        blit(strips, display, 0, 0, 200, 100, 240, 370);
        outlined_text(display, "KEGTON2.DAT", 290, 104, yellow);
        outlined_text(display, "OFF", 372, 174, yellow);
        EXPECT_TRUE(legible_text(display, work_palette, entries(display, yellow, yellow)));
    }
    destroy_bitmap(normal);
    destroy_bitmap(lit);
}

TEST_F(screens, high_score_table_rows_in_every_band)
{
    flip_type = 3;
    ASSERT_EQ(create_pages(display), 0);
    reset_high_scores();
    std::strcpy(score_title, "Kegton Classics");
    draw_high_score_table();
    PALETTE pal;
    make_high_score_palette(pal);
    // Black is entries 0..7; every other pixel on this screen is text.
    EXPECT_TRUE(legible_text(back_page, pal, [](int x, int y) { return getpixel(back_page, x, y) >= 8; }));
    destroy_pages();
    flip_type = 0;
}

// A list's datafile object, plain or encrypted.
DATAFILE* list_object(const char* file, const char* name)
{
    std::string path = to_host_path((std::string("KDATA\\") + file).c_str()).text;
    packfile_password(nullptr);
    DATAFILE* d = load_datafile_object(path.c_str(), name);
    if (!d) {
        packfile_password(KEGTON_DATAFILE_PASSWORD);
        d = load_datafile_object(path.c_str(), name);
    }
    packfile_password(nullptr);
    return d;
}

TEST_F(screens, ending_text_over_each_shipped_picture)
{
    for (const char* list : {"DEFLEVS", "KEGTON2"}) {
        std::string file = std::string(list) + ".DAT";
        DATAFILE* pal = list_object(file.c_str(), "ENDPAL");
        DATAFILE* picture = list_object(file.c_str(), "END");
        DATAFILE* control = list_object(file.c_str(), "CONTROL");
        ASSERT_TRUE(pal && picture && control) << list;
        static char buffer[ENDING_TEXT_BUFFER + 1];
        std::memset(buffer, 0, sizeof buffer);
        std::memcpy(buffer, control->dat, std::min<long>(control->size, ENDING_TEXT_BUFFER));
        const char* lines[ENDING_MAX_LINES];
        int count = ending_text_lines(buffer, lines);
        const RGB* colours = static_cast<RGB*>(pal->dat);
        set_palette(colours);
        clear_bitmap(display);
        draw_rle_sprite(display, static_cast<RLE_SPRITE*>(picture->dat), 0, 0);
        BITMAP* bare = create_bitmap(640, 480);
        blit(display, bare, 0, 0, 0, 0, 640, 480);
        draw_ending_text(display, common_font, lines, count);
        int white = makecol(255, 255, 255);
        EXPECT_TRUE(legible_text(display, colours, [&](int x, int y) {
            return getpixel(display, x, y) == white && getpixel(bare, x, y) != white;
        })) << list;
        if (const char* dir = std::getenv("KEGTON_PREVIEW_DIR"))
            save_bitmap((std::string(dir) + "/ending_" + list + ".bmp").c_str(), display, colours);
        destroy_bitmap(bare);
        unload_datafile_object(pal);
        unload_datafile_object(picture);
        unload_datafile_object(control);
    }
}

// The letters players confused: "g" against "y" (the game's own name read
// "Keyton") and a slashed zero against an eight.
TEST_F(screens, font_tells_g_from_y_and_zero_from_eight)
{
    auto glyph = [&](const char* c) {
        BITMAP* b = create_bitmap(text_length(common_font, c), text_height(common_font));
        clear_bitmap(b);
        textout_ex(b, common_font, c, 0, 0, 1, -1);
        return b;
    };
    auto differing = [](BITMAP* a, BITMAP* b) {
        int n = 0;
        for (int y = 0; y < std::max(a->h, b->h); y++)
            for (int x = 0; x < std::max(a->w, b->w); x++)
                n += (getpixel(a, x, y) > 0) != (getpixel(b, x, y) > 0);
        return n;
    };
    BITMAP *g = glyph("g"), *y = glyph("y"), *zero = glyph("0"), *eight = glyph("8"), *o = glyph("O");
    EXPECT_GE(differing(g, y), 24) << "g and y look alike";
    EXPECT_GE(differing(zero, eight), 12) << "0 and 8 look alike";
    EXPECT_LT(zero->w, o->w) << "zero as wide as O";
    // No slash or dot inside the zero: its middle row is ink only at the sides.
    int mid = 0;
    for (int x = 3; x < zero->w - 5; x++)
        mid += getpixel(zero, x, zero->h * 3 / 9) > 0;
    EXPECT_EQ(mid, 0);
    for (BITMAP* b : {g, y, zero, eight, o})
        destroy_bitmap(b);
}

}  // namespace
