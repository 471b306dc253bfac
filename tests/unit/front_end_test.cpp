// The front end's logic on memory pages: the star field's projection and
// colours, the redraw lists, the menu's hit test, hover sound, credits and
// beat, and the options screen's stepping, row bounds and click latch.
#include <allegro.h>
#include <gtest/gtest.h>
#include <vector>

#include "frontend/front_end.h"
#include "frontend/main_menu.h"
#include "frontend/options_screen.h"
#include "frontend/star_field.h"
#include "shell/common_data.h"
#include "shell/music.h"
#include "shell/pages.h"
#include "shell/paths.h"
#include "shell/preferences.h"
#include "shell/sound.h"

namespace {

// A 640x480 memory page stands in for the back page.
struct page_fixture : ::testing::Test {
    // The global back_page is saved here and put back in TearDown, so the drawing code under test
    // draws into this private page.
    BITMAP* saved = nullptr;
    BITMAP* page = nullptr;
    void SetUp() override
    {
        saved = back_page;
        page = create_bitmap(640, 480);
        clear_bitmap(page);
        back_page = page;
    }
    void TearDown() override
    {
        back_page = saved;
        destroy_bitmap(page);
    }
};

// star{} zeroes every field these tests don't set.
star point(float x, float y, float z, int base = 96)
{
    star s{};
    s.x = x;
    s.y = y;
    s.z = z;
    s.colour_base = base;
    return s;
}

struct projection_case {
    float x, y, z;
    int tilt;
    int sx, sy;
};

TEST(star_field, projects_with_full_depth_and_onto_the_floor)
{
    // In the cases with tilt 0, sy is 240 + 30720 / z: that is 60 at z 512, 15 at z 2048 and 240
    // at z 128, which gives 300, 255 and 480.
    const projection_case cases[] = {
        {64, 48, 512, 100, 384, 288},       // full depth: plain perspective
        {-100, 0, 1000, 100, 268, 240},     // truncated towards zero
        {0, -400, 512, 0, 320, 300},        // tilt 0: every height on the floor
        {0, 400, 2048, 0, 320, 255},        // far floor near the horizon
        {0, 0, 128, 0, 320, 480},           // near floor at the page's bottom
        {0, 160, 512, 50, 320, 350},        // half tilt: (100 * 0.5 * 512 + 30720) / 512
        {0, 61, 512, 30, 320, 300},         // 1 x 0.3 rounds to 0 in fixed point
        {0, 62, 512, 30, 320, 301},         // 2 x 0.3 = 0.6 rounds to 1
    };
    // star_tilt is global: it is changed per case and restored afterwards.
    int saved_tilt = star_tilt;
    for (const projection_case& c : cases) {
        star_tilt = c.tilt;
        int sx, sy;
        project_star(point(c.x, c.y, c.z), &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.x << "," << c.y << "," << c.z << " tilt " << c.tilt;
        EXPECT_EQ(sy, c.sy) << c.x << "," << c.y << "," << c.z << " tilt " << c.tilt;
    }
    star_tilt = saved_tilt;
}

TEST(star_field, near_points_bright_far_points_dark)
{
    EXPECT_EQ(star_colour(point(0, 0, 100, 128)), 144);  // nearer than 128: past the blue ramp
    EXPECT_EQ(star_colour(point(0, 0, 100, 96)), 112);
    EXPECT_EQ(star_colour(point(0, 0, 128, 96)), 111);   // brightest of the ramp
    EXPECT_EQ(star_colour(point(0, 0, 2047, 112)), 113);
    EXPECT_EQ(star_colour(point(0, 0, 2097, 96)), 96);   // deeper than the wrap: black
}

TEST(star_field, groups_are_streaks_of_six_in_cycling_colours)
{
    // The field holds STAR_GROUPS groups of STARS_PER_GROUP stars, one after another, and it must
    // be released with free_star_field.
    star* stars = make_star_field();
    ASSERT_NE(stars, nullptr);
    for (int g = 0; g < STAR_GROUPS; g++) {
        const star* group = stars + g * STARS_PER_GROUP;
        ASSERT_GE(group[0].x, -640);
        ASSERT_LE(group[0].x, 639);
        ASSERT_GE(group[0].y, -480);
        ASSERT_LE(group[0].y, 479);
        ASSERT_GE(group[0].z, 2);
        ASSERT_LE(group[0].z, 2047);
        for (int i = 0; i < STARS_PER_GROUP; i++) {
            ASSERT_EQ(group[i].x, group[0].x);
            ASSERT_EQ(group[i].y, group[0].y);
            // Group g takes colour base 96, 112 or 128 in turn, from g % 3.
            ASSERT_EQ(group[i].colour_base, 96 + (g % 3) * 16);
            ASSERT_FLOAT_EQ(group[i].z, group[0].z + 10 * i);
        }
    }
    free_star_field(stars);
}

using star_drawing = page_fixture;

TEST_F(star_drawing, points_step_per_tick_wrap_and_erase_their_old_pixel)
{
    int saved_tilt = star_tilt;
    star_tilt = 100;
    star* stars = make_star_field();
    ASSERT_NE(stars, nullptr);
    // The first two stars are overwritten with known values, so their steps can be worked out by
    // hand.
    stars[0] = point(0, 0, 20, 128);
    stars[1] = point(64, 0, 512, 96);

    // Each tick moves a star 16 nearer. Star 0 passes the near end and jumps back by 2048 (4 - 16
    // + 2048 = 2036); star 1 ends at 512 - 3 * 16 = 464.
    draw_star_field(stars, 3); // 20 -> 4 -> 2036 -> 2020
    EXPECT_FLOAT_EQ(stars[0].z, 2020);
    EXPECT_FLOAT_EQ(stars[1].z, 464);
    int x1 = stars[1].screen_x, y1 = stars[1].screen_y;
    EXPECT_EQ(getpixel(page, x1, y1), star_colour(stars[1]));

    draw_star_field(stars, 0); // nothing moves: drawn again in place
    EXPECT_FLOAT_EQ(stars[1].z, 464);
    EXPECT_EQ(stars[1].screen_x, x1);

    // The old pixel is only blacked out once two more frames have been drawn, so both calls below
    // are needed.
    stars[1].z = 200; // jump nearer: the pixel of two frames ago goes black
    draw_star_field(stars, 0);
    draw_star_field(stars, 0);
    EXPECT_EQ(getpixel(page, x1, y1), 0);
    EXPECT_NE(getpixel(page, stars[1].screen_x, stars[1].screen_y), 0);
    free_star_field(stars);
    star_tilt = saved_tilt;
}

using redraw_lists = page_fixture;

TEST_F(redraw_lists, rectangles_are_blacked_out_two_frames_later)
{
    // A return of 0 means the lists were made; free_redraw_lists releases them at the end.
    ASSERT_EQ(make_redraw_lists(), 0);
    clear_to_color(page, 7);
    record_redraw_rect(10, 20, 5, 4);
    // A recorded rectangle goes onto the new list. Each erase blacks out the old list and then
    // swaps the two, so the rectangle is blacked out on the second call.
    erase_dirty_rects(); // the previous frame's list was empty: only the swap
    EXPECT_EQ(getpixel(page, 10, 20), 7);
    EXPECT_EQ(redraw_list_new->count, 0);
    erase_dirty_rects();
    EXPECT_EQ(getpixel(page, 10, 20), 0);
    // The 5x4 rectangle at (10,20) is cleared from x 10 to 15 and from y 20 to 24, which is one
    // column and one row past its width and height.
    EXPECT_EQ(getpixel(page, 15, 24), 0); // one pixel past the sprite on the far sides
    EXPECT_EQ(getpixel(page, 16, 24), 7);
    EXPECT_EQ(getpixel(page, 9, 20), 7);
    clear_to_color(page, 7);
    erase_dirty_rects(); // the rectangle is gone from both lists
    EXPECT_EQ(getpixel(page, 10, 20), 7);
    free_redraw_lists();
}

// The menu's tests read the real common datafile.
struct front_end_data : ::testing::Test {
    // The datafile is loaded once for the whole suite and shared by its tests. SetUp points
    // front_data at it, and TearDownTestSuite unloads it and clears front_data.
    static DATAFILE* data;
    static std::vector<int> heard;
    static void SetUpTestSuite() { data = load_datafile(to_host_path("KDATA\\COMMON.DAT").text); }
    static void TearDownTestSuite()
    {
        if (data)
            unload_datafile(data);
        data = nullptr;
        front_data = nullptr;
    }
    // The effect listener records each effect index played, so tests can check the sounds made.
    static void listen(int index) { heard.push_back(index); }
    int saved_sndvol = 0;
    void SetUp() override
    {
        ASSERT_NE(data, nullptr);
        front_data = data;
        heard.clear();
        set_effect_listener(listen);
        saved_sndvol = sndvol;
        // Volume is set to full because, at volume 0, effects are not heard.
        sndvol = 255;
    }
    void TearDown() override
    {
        set_effect_listener(nullptr);
        sndvol = saved_sndvol;
    }
};
DATAFILE* front_end_data::data = nullptr;
std::vector<int> front_end_data::heard;

TEST_F(front_end_data, hit_test_follows_the_lit_images_pixels)
{
    for (int i = 0; i < MENU_ITEMS; i++) {
        // Each item's lit image serves as its hit mask, and its centre must light that item. Items
        // are numbered from 1, and 0 means no item.
        BITMAP* mask = static_cast<BITMAP*>(data[menu_item_lit_objects[i]].dat);
        int left = menu_item_positions[i][0], top = menu_item_positions[i][1];
        EXPECT_EQ(menu_item_at(left + mask->w / 2, top + mask->h / 2), i + 1) << "item " << i + 1;
    }
    // A transparent pixel inside item 1's rectangle lights nothing.
    BITMAP* play = static_cast<BITMAP*>(data[COMMON_ITEM1_LIT].dat);
    int tx = -1, ty = -1;
    // The search starts at 1 because column 0 and row 0 of the rectangle count as outside anyway.
    for (int y = 1; y < play->h && tx < 0; y++)
        for (int x = 1; x < play->w && tx < 0; x++)
            if (getpixel(play, x, y) == 0) {
                tx = x;
                ty = y;
            }
    ASSERT_GE(tx, 0) << "item 1's mask has no transparent corner";
    // (226,245) is the top-left corner of item 1's rectangle in these checks.
    EXPECT_EQ(menu_item_at(226 + tx, 245 + ty), 0);
    // The rectangle's own left column and top line are outside.
    EXPECT_EQ(menu_item_at(226, 245 + play->h / 2), 0);
    EXPECT_EQ(menu_item_at(226 + play->w / 2, 245), 0);
    EXPECT_EQ(menu_item_at(5, 5), 0);
}

TEST_F(front_end_data, hover_sound_only_on_a_change_of_item)
{
    last_hover_item = 0;
    // Hovering nothing leaves last_hover_item alone. So 2 sounds, then 0 and the second 2 are
    // silent, 4 sounds, and the last 4 matches: two sounds in all.
    for (int hover : {2, 2, 0, 2, 4, 0, 0, 4})
        note_hover_item(hover);
    EXPECT_EQ(heard, (std::vector<int>{SFX_HOVER, SFX_HOVER}));
    EXPECT_EQ(last_hover_item, 4);
}

TEST(main_menu, credits_fade_in_hold_and_fade_out)
{
    // Pairs of timer and expected colour: at 300 and above nothing shows (0). The colour climbs
    // from 112 at 299 to 127 at 237, holds down to 63, and falls back to 112 by 3.
    const int table[][2] = {
        {310, 0}, {300, 0}, {299, 112}, {280, 116}, {237, 127}, {150, 127},
        {64, 127}, {63, 127}, {40, 122}, {3, 112}, {1, 112},
    };
    for (const auto& row : table)
        EXPECT_EQ(credit_colour(row[0]), row[1]) << "timer " << row[0];
}

TEST(main_menu, logo_bounces_once_per_beat_sample)
{
    int saved_y = logo_y;
    last_beat_sample = 0;
    logo_y = 0;
    // A new beat sample starts a bounce whose height depends on the sample: 14 for sample 5 and 8
    // for sample 4.
    follow_beat(5);
    EXPECT_EQ(logo_y, 14);
    logo_y = 0;
    follow_beat(5); // the same sample still sounding: no new bounce
    EXPECT_EQ(logo_y, 0);
    follow_beat(4);
    EXPECT_EQ(logo_y, 8);
    // A negative sample resets last_beat_sample to 0, so the next beat bounces again even if it is
    // the same sample.
    follow_beat(-1);
    EXPECT_EQ(last_beat_sample, 0);
    logo_y = saved_y;
}

TEST(main_menu, fade_to_black_takes_64_steps)
{
    for (int i = 0; i < PAL_SIZE; i++)
        work_palette[i] = RGB{63, 1, 0, 0};
    // Each step lowers every component by 1 towards 0: red goes from 63 to 62 and green from 1 to
    // 0. So 64 steps are enough to reach black from any component up to 63.
    fade_palette_step();
    EXPECT_EQ(work_palette[5].r, 62);
    EXPECT_EQ(work_palette[5].g, 0);
    for (int i = 1; i < 64; i++)
        fade_palette_step();
    EXPECT_EQ(work_palette[255].r, 0);
}

TEST(options_screen, settings_step_and_wrap)
{
    std::vector<int> volumes{192};
    for (int i = 0; i < 4; i++)
        volumes.push_back(step_volume(volumes.back()));
    EXPECT_EQ(volumes, (std::vector<int>{192, 224, 255, 0, 32}));
    EXPECT_EQ(step_mouse_speed(5), 1);
    EXPECT_EQ(step_mouse_speed(3), 4);
    EXPECT_EQ(step_brightness(7), 0);
    EXPECT_EQ(step_brightness(0), 1);
    // Hand-edited values outside the ranges come back to the bottom.
    EXPECT_EQ(step_volume(300), 0);
    // A value below the range is still stepped by 32: -20 gives 12.
    EXPECT_EQ(step_volume(-20), 12);
    EXPECT_EQ(step_mouse_speed(9), 1);
    EXPECT_EQ(step_mouse_speed(0), 1);
    EXPECT_EQ(step_brightness(9), 0);
    EXPECT_EQ(step_brightness(-3), 0);
}

TEST(options_screen, bars_show_the_value_within_the_strip)
{
    // Bars count in blocks of 32, rounded up and held within 0..8: 31 and 32 both give 1, 192
    // gives 6, 255 gives 8.
    const int volumes[][2] = {{0, 0}, {31, 1}, {32, 1}, {192, 6}, {255, 8}, {1000, 8}, {-40, 0}};
    for (const auto& v : volumes)
        EXPECT_EQ(volume_bars(v[0]), v[1]) << "volume " << v[0];
    EXPECT_EQ(brightness_bars(0), 1);
    EXPECT_EQ(brightness_bars(7), 8);
    EXPECT_EQ(brightness_bars(9), 8);
    EXPECT_EQ(mouse_speed_bars(5), 5);
    EXPECT_EQ(mouse_speed_bars(12), 5);
}

TEST(options_screen, row_bounds)
{
    // Rows span x 201 to 439. Row 1 covers y 135 to 164, the gap at y 450 belongs to no row, and y
    // 480 finds row 10.
    const int cases[][3] = {
        {200, 150, -1}, {201, 150, 1}, {439, 150, 1}, {440, 150, -1},
        {300, 134, -1}, {300, 135, 1}, {300, 164, 1}, {300, 165, -1},
        {300, 101, 0},  {300, 436, 9},  {300, 450, -1}, {300, 480, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(options_row_at(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

TEST_F(front_end_data, a_press_acts_once_until_every_button_is_let_go)
{
    const int backdrop_x = 300, backdrop_y = 250;
    int saved = backbrightness;
    backbrightness = 2;
    // Clears the latch from earlier tests, so the first press below is acted on.
    reset_options_latch();
    EXPECT_FALSE(options_input(1, false, backdrop_x, backdrop_y));
    // The button is held, so the latch is set and brightness stays at 3.
    EXPECT_FALSE(options_input(1, false, backdrop_x, backdrop_y));
    EXPECT_EQ(backbrightness, 3);
    EXPECT_FALSE(options_input(0, false, backdrop_x, backdrop_y));
    EXPECT_FALSE(options_input(1, false, backdrop_x, backdrop_y));
    EXPECT_EQ(backbrightness, 4);
    // The right button held while the left is let go keeps the latch.
    EXPECT_FALSE(options_input(3, false, backdrop_x, backdrop_y));
    EXPECT_FALSE(options_input(2, false, backdrop_x, backdrop_y));
    EXPECT_FALSE(options_input(3, false, backdrop_x, backdrop_y));
    EXPECT_EQ(backbrightness, 4);
    // A press on no row latches too: sliding onto a row does nothing.
    EXPECT_FALSE(options_input(0, false, 10, 10));
    EXPECT_FALSE(options_input(1, false, 10, 10));
    EXPECT_FALSE(options_input(1, false, backdrop_x, backdrop_y));
    EXPECT_EQ(backbrightness, 4);
    // Two clicks are heard, one for each change of brightness.
    EXPECT_EQ(heard, (std::vector<int>{SFX_CLICK, SFX_CLICK}));
    // OK and ESC leave.
    EXPECT_FALSE(options_input(0, false, 0, 0));
    // The press at (320,460) falls on OK and returns true.
    EXPECT_TRUE(options_input(1, false, 320, 460));
    // ESC leaves whatever the buttons are doing.
    EXPECT_TRUE(options_input(0, true, 0, 0));
    backbrightness = saved;
}

TEST_F(front_end_data, effects_volume_confirms_at_the_new_volume)
{
    reset_options_latch();
    sndvol = 255;
    // Full volume wraps to 0, and the confirming sound at volume 0 is silent. The next press
    // brings volume to 32, and that sound is heard.
    options_input(1, false, 300, 210);
    EXPECT_EQ(sndvol, 0);
    options_input(0, false, 300, 210);
    options_input(1, false, 300, 210);
    EXPECT_EQ(sndvol, 32);
    EXPECT_EQ(heard, (std::vector<int>{SFX_BARREL_SCORED})); // silent at 0
}

TEST_F(front_end_data, mouse_speed_wraps_to_one)
{
    int saved = mousespeed;
    mousespeed = 5;
    reset_options_latch();
    // y 150 lies in row 1, whose step wraps mouse speed 5 back to 1.
    options_input(1, false, 300, 150);
    EXPECT_EQ(mousespeed, 1);
    mousespeed = saved;
}

} // namespace
