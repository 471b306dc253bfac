// The generated first tileset, KDATA\LEVSET01.DAT: every slot filled, every
// sprite inside its palette layer, cells cut to the board's hexagon. With
// KEGTON_PREVIEW=file.bmp set, a sample board drawn from it is saved there.
#include <allegro.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "level/tileset.h"
#include "shell/common_data.h"
#include "shell/paths.h"

namespace {

struct layer {
    int low, high;
};
const layer backdrop{1, 127}, paths{128, 159}, barrels{160, 175}, pointer{184, 191}, panel{192, 255};

struct levset : ::testing::Test {
    // Every test starts from a freshly loaded first tileset and stops at once if it cannot load,
    // so the later checks never read empty slots; TearDown releases it again.
    void SetUp() override { ASSERT_EQ(load_tileset(nullptr, 1), 0) << "KDATA/LEVSET01.DAT not built"; }
    void TearDown() override { unload_tileset(); }
};

// Draws the sprite onto a cleared bitmap of its own size, so colour 0 marks every pixel the sprite
// leaves transparent; the caller must destroy the bitmap.
BITMAP* as_bitmap(RLE_SPRITE* s)
{
    BITMAP* b = create_bitmap(s->w, s->h);
    clear_bitmap(b);
    draw_rle_sprite(b, s, 0, 0);
    return b;
}

::testing::AssertionResult within(RLE_SPRITE* s, layer l)
{
    // A sprite passes only if it is present, draws at least one pixel, and every drawn pixel's
    // colour lies within low..high inclusive.
    if (!s)
        return ::testing::AssertionFailure() << "missing";
    BITMAP* b = as_bitmap(s);
    int used = 0, bad = -1;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            int c = getpixel(b, x, y);
            used += c != 0;
            // Only the last wrong colour is kept for the message, but one is enough to fail.
            if (c && (c < l.low || c > l.high))
                bad = c;
        }
    destroy_bitmap(b);
    if (!used)
        return ::testing::AssertionFailure() << "empty";
    if (bad >= 0)
        return ::testing::AssertionFailure() << "colour " << bad;
    return ::testing::AssertionSuccess();
}

// The board's hexagon: flat top and bottom, corners at x 0 and 63 on rows
// 29 to 32.
bool in_hexagon(int bx, int by)
{
    // The middle columns 15..48 are full height; the sloped sides narrow towards the corners. At
    // bx 0 the first branch keeps rows 29..31 (by > 28) and the second rows 32 only (by - 32 <=
    // 0), so the corner is rows 29 to 32 as said above; bx 63 gives the same by the mirrored
    // formulas.
    if (bx >= 15 && bx <= 48)
        return true;
    if (bx <= 14)
        return by <= 31 ? by > 28 - 2 * bx : by - 32 <= 2 * bx;
    return by <= 31 ? by > 2 * bx - 98 : by - 32 <= 126 - 2 * bx;
}

TEST_F(levset, every_slot_is_filled_from_its_layer)
{
    for (RLE_SPRITE* s : {pointer_sprite, busy_pointer_sprite})
        EXPECT_TRUE(within(s, pointer));
    for (RLE_SPRITE* s : {outline_no, outline_yes, outline_swap, panel_sprite, timer_sprite})
        EXPECT_TRUE(within(s, panel));
    for (int i = 0; i < 16; i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(within(back_sprite[i], backdrop));
        if (i > 0) {
            EXPECT_TRUE(within(path_sprite[i], paths));
            EXPECT_TRUE(within(over_sprite[i], backdrop));
        }
        for (RLE_SPRITE* s : {bara_sprite[i], barb_sprite[i], barc_sprite[i], barx_sprite[i]})
            EXPECT_TRUE(within(s, barrels));
    }
    for (int s = 0; s < 6; s++)
        for (RLE_SPRITE* a : {arrin_no[s], arrin_yes[s], arrout_no[s], arrout_yes[s]})
            EXPECT_TRUE(within(a, panel)) << s;
    ASSERT_NE(level_palette, nullptr);
    // The gauges' colours must exist in the palette.
    select_palette(level_palette);
    // With the level palette selected, makecol returns the nearest palette entry, so an exact 63
    // means the palette holds a full red (and below, a full green) for the gauges.
    EXPECT_EQ(level_palette[makecol(255, 0, 0)].r, 63);
    EXPECT_EQ(level_palette[makecol(0, 255, 0)].g, 63);
    unselect_palette();
}

TEST_F(levset, cells_fill_exactly_the_hexagon_and_sprites_fit_the_drawing)
{
    for (int i = 0; i < 16; i++) {
        BITMAP* b = as_bitmap(back_sprite[i]);
        // Every background cell must be exactly 64 by 64, the box the hexagon test assumes.
        ASSERT_EQ(b->w, 64);
        ASSERT_EQ(b->h, 64);
        int wrong = 0;
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
                wrong += (getpixel(b, x, y) != 0) != in_hexagon(x, y);
        EXPECT_EQ(wrong, 0) << "BACK" << i;
        destroy_bitmap(b);
    }
    // All barrel frames of every kind must match the first plain barrel's size, so any frame can
    // be drawn at the same place.
    for (RLE_SPRITE** table : {barb_sprite, barc_sprite, barx_sprite})
        for (int f = 0; f < 16; f++) {
            EXPECT_EQ(table[f]->w, bara_sprite[0]->w);
            EXPECT_EQ(table[f]->h, bara_sprite[0]->h);
        }
    BITMAP* p = as_bitmap(pointer_sprite);
    // The pointer draws at (3,3) but leaves (1,1) transparent, so its hot spot is not at the
    // corner.
    EXPECT_NE(getpixel(p, 3, 3), 0);
    EXPECT_EQ(getpixel(p, 1, 1), 0);
    destroy_bitmap(p);
    // The gauge is copied at box offset (25, 25): the dial lies under it.
    BITMAP* t = as_bitmap(timer_sprite);
    for (int y = 25; y < 41; y++)
        for (int x = 25; x < 41; x++)
            if ((x - 32) * (x - 32) + (y - 32) * (y - 32) <= 49) {
                ASSERT_NE(getpixel(t, x, y), 0) << x << "," << y;
            }
    destroy_bitmap(t);
    // The panel must be at least 120 by 48 to hold the score text.
    EXPECT_GE(panel_sprite->w, 120);
    EXPECT_GE(panel_sprite->h, 48);
}

// Where a barrel crosses each side, in box coordinates.
const float side_middle[6][2] = {{32, 0}, {55, 16}, {55, 47}, {32, 63}, {8, 47}, {8, 16}};

int nearest_side(float x, float y)
{
    // Compares squared distances; on a tie the lower side number wins because only a strictly
    // smaller distance replaces the best.
    int best = 0;
    float best_d = 1e9f;
    for (int s = 0; s < 6; s++) {
        float d = (x - side_middle[s][0]) * (x - side_middle[s][0]) + (y - side_middle[s][1]) * (y - side_middle[s][1]);
        if (d < best_d) {
            best_d = d;
            best = s;
        }
    }
    return best;
}

// An arrow lies on the side it names, and its tip (the pixel farthest from
// the arrow's middle, the sharp corner a player reads as the point) lies
// out through that side for a start point's arrows and in from it for an
// end point's.
TEST_F(levset, arrows_point_where_barrels_go_on_every_side)
{
    struct kind {
        RLE_SPRITE** table;
        const char* name;
        bool out;
    };
    for (const kind& k : {kind{arrout_yes, "ARROUTY", true}, kind{arrout_no, "ARROUTN", true},
                          kind{arrin_yes, "ARRINY", false}, kind{arrin_no, "ARRINN", false}})
        for (int side = 0; side < 6; side++) {
            SCOPED_TRACE(std::string(k.name) + std::to_string(side));
            BITMAP* b = as_bitmap(k.table[side]);
            double sx = 0, sy = 0;
            int n = 0;
            for (int y = 0; y < b->h; y++)
                for (int x = 0; x < b->w; x++)
                    if (getpixel(b, x, y)) {
                        sx += x;
                        sy += y;
                        n++;
                    }
            // The arrow needs more than 20 pixels for its middle and tip to mean anything.
            ASSERT_GT(n, 20);
            float cx = float(sx / n), cy = float(sy / n);
            // The tip is the drawn pixel farthest from the arrow's mean position; on equal
            // distances the first in row order is kept.
            float tx = cx, ty = cy, far = -1;
            for (int y = 0; y < b->h; y++)
                for (int x = 0; x < b->w; x++) {
                    float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                    if (getpixel(b, x, y) && d > far) {
                        far = d;
                        tx = float(x);
                        ty = float(y);
                    }
                }
            destroy_bitmap(b);
            EXPECT_EQ(nearest_side(cx, cy), side) << "arrow's middle at " << cx << "," << cy;
            // Out of the cell: away from the centre, towards the side.
            float ux = side_middle[side][0] - 31.5f, uy = side_middle[side][1] - 31.5f;
            float len = std::sqrt(ux * ux + uy * uy);
            float dx = tx - cx, dy = ty - cy, dlen = std::sqrt(dx * dx + dy * dy);
            // The sign is flipped for end-point arrows, so in both cases the tip must point within
            // about 25 degrees of the expected way (cosine above 0.9).
            float cosine = (dx * ux + dy * uy) / (dlen * len) * (k.out ? 1 : -1);
            EXPECT_GT(cosine, 0.9f) << "tip at " << tx << "," << ty;
        }
}

// Relative luminance of a palette entry (0..63 components), as contrast
// ratios are measured.
double luminance(const RGB& c)
{
    auto channel = [](int v) {
        // Components 0..63 are scaled to 0..1 and linearised; 63 gives 1, so full white has
        // luminance 1.
        double s = v / 63.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(double a, double b)
{
    // Ranges from 1 for equal luminances to 21 for white against black: (1 + 0.05) / (0 + 0.05).
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Mean luminance of a sprite's drawn pixels; with edge_only, of those with a
// transparent neighbour (a barrel's rim).
double mean_luminance(RLE_SPRITE* s, bool edge_only = false)
{
    BITMAP* b = as_bitmap(s);
    double sum = 0;
    int n = 0;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            int c = getpixel(b, x, y);
            if (!c)
                continue;
            // getpixel returns -1 outside the bitmap, so pixels on the sprite's border count as
            // rim just like those beside a transparent pixel.
            bool edge = getpixel(b, x - 1, y) <= 0 || getpixel(b, x + 1, y) <= 0 || getpixel(b, x, y - 1) <= 0 ||
                        getpixel(b, x, y + 1) <= 0;
            if (edge_only != edge)
                continue;
            sum += luminance(level_palette[c]);
            n++;
        }
    destroy_bitmap(b);
    // A sprite with no pixels of the asked kind yields 0 rather than dividing by zero.
    return n ? sum / n : 0;
}

// A barrel must stand out wherever it rolls: against every background and
// every path its dark rim or its light body reaches a contrast of 3:1.
TEST_F(levset, barrels_stand_out_on_every_background_and_path)
{
    ASSERT_NE(level_palette, nullptr);
    for (RLE_SPRITE* barrel : {bara_sprite[0], barb_sprite[0], barc_sprite[0]}) {
        double rim = mean_luminance(barrel, true), body = mean_luminance(barrel);
        for (int i = 0; i < 16; i++) {
            // Paths are checked only for values 1 to 9; for other values the null entry is
            // skipped.
            for (RLE_SPRITE* ground : {back_sprite[i], i >= 1 && i <= 9 ? path_sprite[i] : nullptr}) {
                if (!ground)
                    continue;
                // The ground is weighed half by its interior and half by its rim, since a barrel
                // rolls over both.
                double under = mean_luminance(ground) * 0.5 + mean_luminance(ground, true) * 0.5;
                EXPECT_GE(std::max(contrast(rim, under), contrast(body, under)), 3.0)
                    << (ground == back_sprite[i] ? "background " : "path ") << i;
            }
        }
        // The stricter 4.5:1 between rim and body keeps the barrel's outline readable even where
        // one of them matches the ground.
        EXPECT_GE(contrast(rim, body), 4.5) << "the rim sets the body apart";
    }
}

// Odd rows shift right: column 1, row 3 gives x 98 - 7 = 91, y 96 - 48 = 48; column 0, row 0 gives
// (-56, -48).
void cell_corner(int col, int row, int* x, int* y)
{
    *x = 98 * col - (row % 2 ? 7 : 56);
    *y = 32 * row - 48;
}

TEST_F(levset, preview_board)
{
    const char* out = std::getenv("KEGTON_PREVIEW");
    // Without the variable the test is skipped, so ordinary runs write no file.
    if (!out)
        GTEST_SKIP() << "set KEGTON_PREVIEW to save a picture";
    DATAFILE* common = load_datafile(to_host_path("KDATA\\COMMON.DAT").text);
    ASSERT_NE(common, nullptr);
    FONT* f = static_cast<FONT*>(common[COMMON_FONT].dat);
    BITMAP* page = create_bitmap(640, 480);
    clear_bitmap(page);
    for (int row = 0; row < 18; row++)
        for (int col = 0; col < 9; col++) {
            int x, y, n = row * 9 + col;
            cell_corner(col, row, &x, &y);
            // Columns are grouped in threes into background bases 0, 4 and 8 with a varying offset
            // 0..3; for n 10 (row 1, column 1) that is 0 + (70 / 3) % 4 = 3. Rows past 12 use
            // backgrounds 11 to 15 instead.
            int back = (col < 3 ? 0 : col < 6 ? 4 : 8) + (n * 7 / 3) % 4;
            if (row > 12)
                back = 11 + n % 5;
            draw_rle_sprite(page, back_sprite[back], x, y);
            // Values 0 and 16..18 leave the cell without a path; n 10 gives 50 % 19 = 12.
            int path = (n * 5) % 19;
            if (path >= 1 && path <= 15)
                draw_rle_sprite(page, path_sprite[path], x, y);
            // Every eleventh cell, from n 3, gets an overlay numbered 1 to 15.
            if (n % 11 == 3)
                draw_rle_sprite(page, over_sprite[1 + n % 15], x, y);
        }
    int x, y;
    cell_corner(2, 6, &x, &y);
    draw_rle_sprite(page, outline_yes, x, y);
    draw_rle_sprite(page, timer_sprite, x, y);
    for (int s = 0; s < 6; s++)
        draw_rle_sprite(page, s == 2 ? arrout_yes[s] : arrout_no[s], x, y);
    cell_corner(5, 9, &x, &y);
    draw_rle_sprite(page, outline_no, x, y);
    for (int s = 0; s < 6; s++)
        draw_rle_sprite(page, s % 2 ? arrin_yes[s] : arrin_no[s], x, y);
    cell_corner(3, 11, &x, &y);
    draw_rle_sprite(page, outline_swap, x, y);
    for (int k = 0; k < 8; k++) {
        // Frames 0 to 7 of each barrel kind are laid out in rows 28 pixels apart.
        draw_rle_sprite(page, bara_sprite[k], 380 + k * 28, 420);
        draw_rle_sprite(page, barb_sprite[k], 380 + k * 28, 446);
        draw_rle_sprite(page, barc_sprite[k], 380 + k * 28, 392);
        draw_rle_sprite(page, barx_sprite[k], 380 + k * 28, 364);
    }
    draw_rle_sprite(page, panel_sprite, 16, 16);
    // The first pass, shifted by 2 in colour 0, is a shadow; the second, with colour -1, uses the
    // font's own colours on top.
    textout_centre_ex(page, f, "12480", 16 + panel_sprite->w / 2 + 2, 16 + 30, 0, -1);
    textout_centre_ex(page, f, "12480", 16 + panel_sprite->w / 2, 16 + 28, -1, -1);
    draw_rle_sprite(page, pointer_sprite, 300, 300);
    draw_rle_sprite(page, busy_pointer_sprite, 330, 300);
    // save_bitmap returns 0 on success; the page is saved with the level palette so its indices
    // show true colours.
    EXPECT_EQ(save_bitmap(out, page, level_palette), 0);
    destroy_bitmap(page);
    unload_datafile(common);
}

}  // namespace
