// Brightness layers, the pause grey and the fades, observed through the
// palette the library holds (get_palette works without a display).
#include <allegro.h>
#include <gtest/gtest.h>

#include "game/palette_fades.h"
#include "level/tileset.h"
#include "level_drawing_fixture.h"
#include "shell/preferences.h"
#include "shell/tick.h"

namespace {

// The six brightness preferences. SetUp and TearDown reset each one to 3, and each test changes
// one and reads the result back through get_palette.
int* const preferences[6] = {&backbrightness, &pathbrightness, &barrelsbrightness,
                             &textbrightness, &pointerbrightness, &panelbrightness};

struct palette_fixture : ::testing::Test {
    PALETTE level;
    void SetUp() override
    {
        for (int* p : preferences)
            *p = 3;
        // The pattern gives neighbouring entries different colours, so reading the wrong entry or
        // layer shows up. The fourth field is left 0.
        for (int i = 0; i < PAL_SIZE; i++)
            level[i] = {static_cast<unsigned char>(i % 64), static_cast<unsigned char>((i * 7) % 64),
                        static_cast<unsigned char>(63 - i % 64), 0};
        // level_palette points into this fixture's array. TearDown clears it so that no pointer
        // outlives the fixture.
        level_palette = level;
        reset_ticks();
    }
    void TearDown() override
    {
        for (int* p : preferences)
            *p = 3;
        level_palette = nullptr;
    }
    static RGB shown(int entry)
    {
        PALETTE p;
        get_palette(p);
        return p[entry];
    }
};

TEST_F(palette_fixture, all_layers_at_default_show_the_level_palette)
{
    apply_brightness(level);
    PALETTE p;
    get_palette(p);
    for (int i = 0; i < PAL_SIZE; i++) {
        ASSERT_EQ(p[i].r, level[i].r) << i;
        ASSERT_EQ(p[i].g, level[i].g) << i;
        ASSERT_EQ(p[i].b, level[i].b) << i;
    }
}

struct brightness_case {
    int* preference;
    int level;
    int entry;      // an entry of the preference's layer
    int component;  // its red component before scaling
    int expected;
};

TEST_F(palette_fixture, each_layer_is_scaled_by_its_own_preference)
{
    // The cases fit a factor of (level+1)/4, truncated and capped at 63. Level 0 turns 63 into 15,
    // level 2 turns 41 into 30, level 6 turns 20 into 35, and level 7 turns 40 into 80 and then
    // 63.
    const brightness_case cases[] = {
        {&pathbrightness, 7, 140, 40, 63},   // 80, limited
        {&backbrightness, 0, 5, 63, 15},
        {&backbrightness, 0, 6, 3, 0},
        {&backbrightness, 9, 7, 50, 50},     // out of range acts as 3
        {&backbrightness, -1, 7, 50, 50},
        {&barrelsbrightness, 5, 170, 10, 15},
        {&textbrightness, 1, 180, 63, 31},
        {&pointerbrightness, 2, 190, 41, 30},
        {&panelbrightness, 6, 255, 20, 35},
    };
    for (const brightness_case& c : cases) {
        // SetUp runs again for each case, so the previous case's preference and edited entry do
        // not carry over.
        SetUp();
        *c.preference = c.level;
        level[c.entry].r = static_cast<unsigned char>(c.component);
        apply_brightness(level);
        EXPECT_EQ(shown(c.entry).r, c.expected) << "entry " << c.entry << " level " << c.level;
        EXPECT_EQ(level[c.entry].r, c.component) << "the palette given stays unchanged";
    }
}

TEST_F(palette_fixture, layer_boundaries_follow_the_tileset_layers)
{
    // Only the text layer doubled: 175 and 184 keep their value, 176 and 183 double.
    textbrightness = 7;
    for (int e : {175, 176, 183, 184})
        level[e].r = 10;
    apply_brightness(level);
    EXPECT_EQ(shown(175).r, 10);
    EXPECT_EQ(shown(176).r, 20);
    EXPECT_EQ(shown(183).r, 20);
    EXPECT_EQ(shown(184).r, 10);
}

TEST_F(palette_fixture, pause_shows_grey_of_the_level_palette_and_resume_restores_it)
{
    level[1] = {63, 63, 63, 0};
    level[2] = {63, 0, 0, 0};
    set_pause_palette(1);
    // White becomes grey 37 and pure red becomes grey 12, with the same value in all three
    // components.
    EXPECT_EQ(shown(1).r, 37);
    EXPECT_EQ(shown(1).b, 37);
    EXPECT_EQ(shown(2).r, 12);
    EXPECT_EQ(shown(2).g, 12);
    EXPECT_EQ(shown(2).b, 12);
    backbrightness = 7;  // the grey goes through the brightness too
    set_pause_palette(1);
    // Entry 2 is scaled by backbrightness, so level 7 doubles its grey from 12 to 24.
    EXPECT_EQ(shown(2).g, 24);
    set_pause_palette(0);
    EXPECT_EQ(shown(2).r, 63);
    EXPECT_EQ(shown(2).g, 0);
}

TEST_F(palette_fixture, fade_in_ends_on_the_scaled_level_palette_and_fade_out_on_black)
{
    pathbrightness = 7;
    panelbrightness = 0;
    PALETTE expected;
    // scale_palette gives the colours the fade must end on, with the path layer doubled and the
    // panel layer quartered.
    scale_palette(level, expected);
    // The step clock from the level drawing fixture stays alive through both fades, and its tick
    // count is read at the end.
    level_drawing::step_clock clock;
    fade_in_level();
    PALETTE p;
    get_palette(p);
    for (int i = 0; i < PAL_SIZE; i++) {
        ASSERT_EQ(p[i].r, expected[i].r) << i;
        ASSERT_EQ(p[i].g, expected[i].g) << i;
        ASSERT_EQ(p[i].b, expected[i].b) << i;
    }
    fade_out_level();
    get_palette(p);
    for (int i = 0; i < PAL_SIZE; i++)
        ASSERT_TRUE(p[i].r == 0 && p[i].g == 0 && p[i].b == 0) << i;
    EXPECT_GE(level_drawing::step_clock::ticks, 128) << "each of the 128 steps waits for a tick";
}

}  // namespace
