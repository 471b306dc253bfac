// The level run's set-up and release: refusals before anything is shown,
// the checks of the tileset, and the intro screen, on memory pages.
#include <allegro.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "game/level_run.h"
#include "level/level_lists.h"
#include "level_drawing_fixture.h"

namespace {

using namespace level_drawing;

struct level_run : fixture {
    // The display shows this until something is presented.
    void mark_display() { putpixel(display, 5, 5, 77); }
    bool display_untouched() { return getpixel(display, 5, 5) == 77; }
};

// A level of plain cells drawn with the tileset named, written in the
// working folder.
std::string write_level(const char* name, const char* tileset)
{
    std::string text = "KEGTON V1.X LEVEL FILE\r\nGRIDXSIZE=10\r\nGRIDYSIZE=18\r\n"
                       "LEVELNAME=Test\r\nLEVELAUTHOR=Tests\r\n";
    if (tileset)
        text += std::string("LEVELTILESET=") + tileset + "\r\n";
    text += "BARRELSPEED=3\r\n";
    for (int r = 0; r < 18; r++) {
        char row[16];
        std::snprintf(row, sizeof row, "ROW%03d\r\n", r);
        text += row;
        for (int c = 0; c < 10; c++)
            text += "B001,P007,O000,F000000,Z\r\n";
        text += ";\r\n";
    }
    text += "ENDOOFFILE\r\n";
    FILE* f = std::fopen(name, "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return name;
}

TEST_F(level_run, a_level_that_cannot_be_read_returns_at_once_without_intro)
{
    free_tileset();  // the run empties the slots on its way out
    step_clock clock;
    mark_display();
    FONT* font_before = common_font;
    EXPECT_EQ(run_level("KDATA\\NO_SUCH_LEVEL.KGT", 1, 0), -1);
    EXPECT_TRUE(display_untouched());
    EXPECT_EQ(board_picture, nullptr);
    EXPECT_EQ(gauge_sheet, nullptr);
    EXPECT_EQ(common_font, font_before);
}

TEST_F(level_run, a_tileset_lacking_what_the_level_draws_is_refused_cleanly)
{
    // The common datafile loads as a tileset (it has palettes and a font)
    // but holds none of the level's pictures.
    free_tileset();
    std::string path = write_level("TESTINCOMPLETE.KGT", "KDATA\\COMMON.DAT");
    step_clock clock;
    mark_display();
    FONT* font_before = common_font;
    EXPECT_EQ(run_level(path.c_str(), 1, 0), -1);
    EXPECT_TRUE(display_untouched()) << "no intro for a level that cannot be shown";
    EXPECT_EQ(tileset_datafile, nullptr);
    EXPECT_EQ(level_palette, nullptr);
    EXPECT_EQ(common_font, font_before) << "the font never points into a released tileset";
    EXPECT_EQ(board_picture, nullptr);
    std::remove("TESTINCOMPLETE.KGT");
}

TEST_F(level_run, a_level_runs_until_esc_and_f10_saves_the_back_page_meanwhile)
{
    free_tileset();
    std::remove("KTNSS3.BMP");
    FONT* font_before = common_font;
    score = 0;
    key[KEY_F10] = 0;
    key[KEY_ESC] = 0;
    // Well into play (the intro takes 400 ticks, the fade a few more; the
    // level is lost only after some 2500) the player presses F10, lets go
    // of it once the picture is saved, then abandons. (A key held since
    // before the level would be ignored until let go.)
    static long pressed_at;
    pressed_at = 0;
    step_clock clock([](long tick) {
        if (tick == 1000) {
            key[KEY_F10] = 1;
            pressed_at = tick;
        } else if (pressed_at && key[KEY_F10] && exists("KTNSS3.BMP")) {
            key[KEY_F10] = 0;
            key[KEY_ESC] = 1;
        }
    });
    int result = run_level("KDATA\\DEFLEVS.DAT#LEVEL01", 1, 0);
    key[KEY_ESC] = 0;
    key[KEY_F10] = 0;
    EXPECT_EQ(result, 3);
    EXPECT_GE(pressed_at, 1000) << "F10 came during play";
    EXPECT_EQ(board_picture, nullptr);
    EXPECT_EQ(gauge_sheet, nullptr);
    EXPECT_EQ(tileset_datafile, nullptr);
    EXPECT_EQ(barrel_list, nullptr);
    EXPECT_EQ(common_font, font_before);

    PALETTE saved_palette;
    BITMAP* shot = load_bitmap("KTNSS3.BMP", saved_palette);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 640);
    EXPECT_EQ(shot->h, 480);
    EXPECT_LT(count_colour(shot, 0, 0, 640, 480, 0), 640 * 480 / 2) << "the board, not a black page";
    destroy_bitmap(shot);
    std::remove("KTNSS3.BMP");
}

TEST_F(level_run, tileset_check_names_every_object_drawn_without_a_test)
{
    for (auto& row : board)
        for (board_cell& c : row)
            c = {1, 7, 0, 0};
    board[17][9] = {5, 12, 3, 0};  // off the page, but barrels may pass under it
    board[2][2] = {40, -3, 16, 0};  // out of range: nothing to draw, nothing needed
    EXPECT_TRUE(tileset_can_draw_level());

    RLE_SPRITE** const required[] = {
        &pointer_sprite, &busy_pointer_sprite, &outline_no,  &outline_yes,
        &outline_swap,   &panel_sprite,        &bara_sprite[0], &barb_sprite[0],
        &barc_sprite[0], &barx_sprite[0],      &barx_sprite[7], &back_sprite[1],
        &back_sprite[5], &path_sprite[7],      &path_sprite[12], &over_sprite[3],
    };
    for (RLE_SPRITE** slot : required) {
        RLE_SPRITE* kept = *slot;
        *slot = nullptr;
        EXPECT_FALSE(tileset_can_draw_level()) << "slot " << slot - &pointer_sprite;
        *slot = kept;
    }
    // Optional pictures and those of unused values may be missing.
    free_slot(timer_sprite);
    free_slot(back_sprite[9]);
    free_slot(path_sprite[9]);
    EXPECT_TRUE(tileset_can_draw_level());
    RGB* palette_kept = level_palette;
    level_palette = nullptr;
    EXPECT_FALSE(tileset_can_draw_level());
    level_palette = palette_kept;
}

TEST(level_intro, lasts_400_ticks_and_a_click_ends_it_only_after_20)
{
    struct intro_case {
        int ticks, buttons;
        bool over;
    } cases[] = {
        {0, 0, false},   {399, 0, false}, {400, 0, true}, {20, 1, false},
        {21, 1, true},   {21, 2, false},  {5, 1, false},  {401, 1, true},
    };
    for (const intro_case& c : cases)
        EXPECT_EQ(intro_finished(c.ticks, c.buttons), c.over) << c.ticks << " " << c.buttons;
}

TEST_F(level_run, intro_names_list_and_level_or_says_playtesting)
{
    std::snprintf(list_title, sizeof list_title, "Some Levels");
    level_count = 12;
    std::snprintf(level_name, sizeof level_name, "A Name");
    std::snprintf(level_author, sizeof level_author, "Someone");
    step_clock clock;
    // Text lands in rows 100 (title), 160 (level or play-test), 200 and 340.
    auto ink_in_row = [&](int y) {
        int n = 0;
        for (int x = 0; x < 640; x++)
            for (int dy = 0; dy < 12; dy++)
                n += getpixel(display, x, y + dy) != 0;
        return n;
    };
    show_level_intro(3);
    EXPECT_GT(ink_in_row(100), 0);
    EXPECT_GT(ink_in_row(160), 0);
    EXPECT_GT(ink_in_row(200), 0);
    EXPECT_GT(ink_in_row(340), 0);
    int level_line = ink_in_row(160);
    show_level_intro(-1);
    EXPECT_EQ(ink_in_row(100), 0) << "a play-test shows no list title";
    EXPECT_NE(ink_in_row(160), level_line);
    PALETTE p;
    get_palette(p);
    EXPECT_EQ(p[176].r, 63);
    EXPECT_EQ(p[183].g, 42);
    EXPECT_EQ(p[175].b, 0);
    EXPECT_EQ(p[184].r, 0);
}

}  // namespace
