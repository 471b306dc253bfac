// The table screen drawn headless on memory pages: palette bands, every
// text in its band, both pages alike, and name entry fed with keys.
#include <allegro.h>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <string>

#include "level/level_lists.h"
#include "scores/high_score_file.h"
#include "scores/high_score_screen.h"
#include "shell/common_data.h"
#include "shell/pages.h"
#include "shell/paths.h"
#include "scratch_kdata.h"

namespace {

// Keys queued by a test for name entry, taken front first by next_fed_key; SetUp empties it, so no
// test sees another test's leftover keys.
std::deque<int> fed_keys;
int next_fed_key()
{
    // Running dry fails the test but still hands back Enter, so an entry loop that asks for more
    // keys ends instead of waiting for ever.
    if (fed_keys.empty()) {
        ADD_FAILURE() << "name entry asked for more keys than were fed";
        return KEY_ENTER << 8 | 13;
    }
    int k = fed_keys.front();
    fed_keys.pop_front();
    return k;
}

// Packs a key as the fed key source returns it: scancode in the high byte, character in the low
// byte. Lower-case letters map onto KEY_A onward, so 'c' gives (KEY_A + 2) << 8 | 'c'; every other
// character is sent with the space scancode.
int char_key(char c) { return (c >= 'a' && c <= 'z' ? KEY_A + c - 'a' : KEY_SPACE) << 8 | c; }
const int enter_key = KEY_ENTER << 8 | 13;
const int backspace_key = KEY_BACKSPACE << 8 | 8;
const int escape_key = KEY_ESC << 8 | 27;
// F1 carries no character, so its low byte is zero.
const int f1_key = KEY_F1 << 8;

struct table_screen : ::testing::Test {
    BITMAP* display = nullptr;
    FONT* saved_font = nullptr;
    // Loaded once for the whole suite and shared by every test; each SetUp checks that it loaded.
    static DATAFILE* font_object;

    static void SetUpTestSuite()
    {
        font_object = load_datafile_object(to_host_path("KDATA\\COMMON.DAT").text, "FONT");
    }
    static void TearDownTestSuite()
    {
        if (font_object)
            unload_datafile_object(font_object);
        font_object = nullptr;
    }
    void SetUp() override
    {
        // Without the font every later drawing and text width would go through a null pointer, so
        // the test stops here.
        ASSERT_NE(font_object, nullptr) << "KDATA/COMMON.DAT has no font";
        // The global font is swapped for the suite's font and put back in TearDown.
        saved_font = common_font;
        common_font = static_cast<FONT*>(font_object->dat);
        // Set before create_pages and set back to 0 in TearDown, so the page set-up of other tests
        // is not affected.
        flip_type = 3;
        display = create_bitmap(640, 480);
        clear_bitmap(display);
        // back_page and spare_page, which every test checks, exist only once this returns 0.
        ASSERT_EQ(create_pages(display), 0);
        // Each test starts from the reset table, so the default rows checked below are the same in
        // every test.
        reset_high_scores();
        std::strcpy(score_title, "A Title");
        // Name entry reads keys from fed_keys instead of the keyboard; TearDown removes the source
        // again before the pages go.
        set_name_key_source(next_fed_key);
        fed_keys.clear();
    }
    void TearDown() override
    {
        set_name_key_source(nullptr);
        destroy_pages();
        destroy_bitmap(display);
        flip_type = 0;
        common_font = saved_font;
    }

    // What the area of a text shows: its glyph pixels, each in the band
    // (colour - 176 + band), and nothing else.
    ::testing::AssertionResult shows_text(BITMAP* page, const char* text, int x, int y, int band,
                                          int height = 30)
    {
        // A reference drawing: the text goes onto a cleared bitmap with colour -1, so its glyph
        // pixels keep the font's own colours.
        BITMAP* expected = create_bitmap(640, 480);
        clear_bitmap(expected);
        textout_ex(expected, common_font, text, x, y, -1, -1);
        int w = text_length(common_font, text);
        // Only the text's own width and the given height (30 by default) are compared; pixels
        // beside the text are not checked here.
        for (int yy = y; yy < y + height; yy++)
            for (int xx = x; xx < x + w; xx++) {
                int e = getpixel(expected, xx, yy), got = getpixel(page, xx, yy);
                // Font colours from 176 up are moved into the band: a font pixel of 180 drawn in
                // band 96 must read 100; background must stay 0.
                int want = e == 0 ? 0 : e - 176 + band;
                if (got != want) {
                    // The reference bitmap is freed before the failure is returned, so a failing
                    // check does not leak it.
                    destroy_bitmap(expected);
                    return ::testing::AssertionFailure() << '"' << text << "\" at " << xx << ","
                                                         << yy << ": " << got << ", not " << want;
                }
            }
        destroy_bitmap(expected);
        return ::testing::AssertionSuccess();
    }

    // Compares every pixel of the 640x480 area and stops at the first one that differs.
    static bool same_pages(BITMAP* a, BITMAP* b)
    {
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                if (getpixel(a, x, y) != getpixel(b, x, y))
                    return false;
        return true;
    }
};
DATAFILE* table_screen::font_object = nullptr;

TEST(high_score_palette, bands)
{
    PALETTE p;
    // Fills the whole palette; the table below checks entries at the start of each band and a few
    // inside them, with components in the 0 to 63 range.
    make_high_score_palette(p);
    const struct {
        int entry, r, g, b;
    } cases[] = {
        {0, 0, 0, 0},      {7, 0, 0, 0},       {8, 63, 63, 63},   {15, 42, 42, 42},
        {16, 63, 63, 63},  {23, 63, 21, 21},   {31, 63, 42, 21},  {39, 63, 63, 21},
        {47, 42, 63, 21},  {55, 21, 63, 21},   {63, 21, 63, 42},  {71, 21, 63, 63},
        {79, 21, 42, 63},  {87, 21, 21, 63},   {95, 42, 21, 63},  {103, 63, 21, 63},
        {104, 63, 63, 16}, {111, 21, 21, 16},  {112, 63, 0, 0},
    };
    for (const auto& c : cases) {
        // Each component is checked on its own, and the message names the entry, so one failure
        // points at one colour.
        EXPECT_EQ(p[c.entry].r, c.r) << c.entry;
        EXPECT_EQ(p[c.entry].g, c.g) << c.entry;
        EXPECT_EQ(p[c.entry].b, c.b) << c.entry;
    }
}

TEST_F(table_screen, every_text_in_its_band_on_both_pages)
{
    // Rank 0 is the first row; the list level HIGH_SCORE_LIST_DONE is what the table shows as
    // "end" below.
    insert_high_score(0, 5000, HIGH_SCORE_LIST_DONE);
    std::strcpy(high_score_table[0].name, "Finisher");
    draw_high_score_table();
    // One drawing has to reach both pages, so every text is checked on each of them.
    for (BITMAP* page : {back_page, spare_page}) {
        EXPECT_TRUE(shows_text(page, "Rank", 24, 62, 96));
        EXPECT_TRUE(shows_text(page, "Level", 530, 62, 96));
        EXPECT_TRUE(shows_text(page, "Finisher", 96, 94, 16));
        EXPECT_TRUE(shows_text(page, "5000", 440, 94, 8));
        EXPECT_TRUE(shows_text(page, "end", 550, 94, 8));
        // Rows lie 30 pixels apart: the first at y 94, the tenth at 94 + 9 * 30 = 364, still
        // holding the reset table's last entry.
        EXPECT_TRUE(shows_text(page, "10", 42, 94 + 270, 104));
        EXPECT_TRUE(shows_text(page, "Kegton", 96, 94 + 270, 88));
        EXPECT_TRUE(shows_text(page, "200", 440, 94 + 270, 8));
        EXPECT_TRUE(shows_text(page, "1", 550, 94 + 270, 8));
        // Centred on x 320: the left edge is half the text width left of the middle.
        int centre = 320 - text_length(common_font, "A Title") / 2;
        EXPECT_TRUE(shows_text(page, "A Title", centre, 28, 8));
        centre = 320 - text_length(common_font, "Boldest, Best Barrel Barons") / 2;
        // The heading starts at y 0, and only 28 rows are compared for it instead of the default
        // 30.
        EXPECT_TRUE(shows_text(page, "Boldest, Best Barrel Barons", centre, 0, 104, 28));
    }
    EXPECT_TRUE(same_pages(back_page, spare_page));
    // The display is compared too, so the finished table has reached the screen as well as both
    // pages.
    EXPECT_TRUE(same_pages(back_page, display));
    // Nothing is left in the font's own colours.
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            ASSERT_LT(getpixel(display, x, y), 112) << x << "," << y;
}

// Each case starts from its own name, copied into a buffer of HIGH_SCORE_NAME_SIZE, and applies
// one key.
TEST(name_keys, rules)
{
    const struct {
        const char* before;
        int key;
        name_key_result result;
        const char* after;
    } cases[] = {
        {"", enter_key, NAME_KEY_ENTERED, "Mr Enterkey"},
        {"Al", enter_key, NAME_KEY_ENTERED, "Al"},
        {"", backspace_key, NAME_KEY_IGNORED, ""},
        {"Al", backspace_key, NAME_KEY_ERASED, "A"},
        {"Al", char_key(' '), NAME_KEY_TYPED, "Al "},
        {"Al", KEY_TILDE << 8 | '~', NAME_KEY_TYPED, "Al~"},
        {"Al", escape_key, NAME_KEY_IGNORED, "Al"},
        {"Al", f1_key, NAME_KEY_IGNORED, "Al"},
        // Latin-1 letters are kept in their one-byte form; Delete and the
        // control characters of either half are not letters.
        {"Al", KEY_A << 8 | 0xe9, NAME_KEY_TYPED, "Al\xe9"},
        {"Al", KEY_A << 8 | 0xa0, NAME_KEY_TYPED, "Al\xa0"},
        {"Al", KEY_DEL << 8 | 127, NAME_KEY_IGNORED, "Al"},
        {"Al", KEY_A << 8 | 0x85, NAME_KEY_IGNORED, "Al"},
        {"Al", KEY_TAB << 8 | '\t', NAME_KEY_IGNORED, "Al"},
        {"Al", KEY_A << 8 | 0, NAME_KEY_IGNORED, "Al"},
    };
    for (const auto& c : cases) {
        char name[HIGH_SCORE_NAME_SIZE];
        std::strcpy(name, c.before);
        // Both the kind of result and the name after the key are checked, with the starting name
        // and key in the message.
        EXPECT_EQ(apply_name_key(name, c.key), c.result) << c.before << " + " << c.key;
        EXPECT_STREQ(name, c.after) << c.before << " + " << c.key;
    }
}

TEST_F(table_screen, enter_at_once_stores_mr_enterkey_and_removes_the_frame)
{
    // Rank 3 is the fourth row, whose text starts at y 94 + 3 * 30 = 184.
    insert_high_score(3, 777, 2);
    draw_high_score_table();
    fed_keys = {enter_key};
    enter_high_score_name(3);
    EXPECT_STREQ(high_score_table[3].name, "Mr Enterkey");
    // After entry the stored name is drawn in white, which the scan below looks for.
    int white = makecol(255, 255, 255);
    for (BITMAP* page : {back_page, spare_page}) {
        // x 92 lies just left of the name column at 96; a zero there on both pages shows that the
        // entry frame was erased.
        EXPECT_EQ(getpixel(page, 92, 90 + 90), 0) << "frame erased";
        EXPECT_EQ(getpixel(page, 420, 90 + 116), 0) << "frame erased";
        bool name_drawn = false;
        // Scans the width of the stored name over y 184 to 199 for at least one white pixel.
        for (int x = 96; x < 96 + text_length(common_font, "Mr Enterkey"); x++)
            for (int y = 184; y < 200; y++)
                name_drawn |= getpixel(page, x, y) == white;
        EXPECT_TRUE(name_drawn);
    }
    EXPECT_TRUE(same_pages(back_page, spare_page));
}

TEST_F(table_screen, typing_edits_and_the_28th_character_ends_entry)
{
    insert_high_score(0, 9999, 4);
    draw_high_score_table();
    // 'a' and 'b' are typed, backspace erases 'b', escape is ignored, 'c' is typed and Enter ends
    // entry, leaving "ac".
    fed_keys = {char_key('a'), char_key('b'), backspace_key, escape_key, char_key('c'), enter_key};
    enter_high_score_name(0);
    EXPECT_STREQ(high_score_table[0].name, "ac");
    // Every key is used, including the Enter.
    EXPECT_TRUE(fed_keys.empty());

    // Redrawn before the second entry, at rank 1.
    draw_high_score_table();
    // Thirty keys are fed; entry stops after the 28th, leaving two in the queue.
    for (int i = 0; i < 30; i++)
        fed_keys.push_back(char_key('z'));
    enter_high_score_name(1);
    EXPECT_EQ(std::string(high_score_table[1].name), std::string(28, 'z'));
    EXPECT_EQ(fed_keys.size(), 2u) << "entry ends without waiting for Enter";
    for (BITMAP* page : {back_page, spare_page})
        EXPECT_EQ(getpixel(page, 92, 30 + 100), 112) << "the red frame stays";
}

TEST_F(table_screen, accented_letters_typed_in_a_name_show_in_the_table)
{
    insert_high_score(0, 9999, 4);
    draw_high_score_table();
    // Each accented key carries its one-byte character in the low byte, the same as the plain
    // letters.
    fed_keys = {char_key('z'), char_key('o'), KEY_E << 8 | 0xeb, char_key(' '), KEY_A << 8 | 0xc5,
                char_key('s'), KEY_A << 8 | 0xe5, enter_key};
    enter_high_score_name(0);
    // The name is stored one byte per letter, as typed.
    ASSERT_STREQ(high_score_table[0].name, "zo\xeb \xc5s\xe5");
    draw_high_score_table();
    // The library draws UTF-8: the letters, not its mark for a missing glyph.
    EXPECT_TRUE(shows_text(back_page, "zo\xc3\xab \xc3\x85s\xc3\xa5", 96, 94, 16));
    // The same row with '^' in each accented letter's place must not match, so a drawing that
    // shows those marks fails.
    EXPECT_FALSE(shows_text(back_page, "zo^ ^s^", 96, 94, 16));
}

TEST_F(table_screen, skipped_for_an_unreadable_list)
{
    // Files written during the test go to a scratch folder that this object reads back.
    scratch_kdata kdata;
    // The list number and the catalogue entry are changed below and put back at the end, so later
    // tests see the real list.
    int saved_list = levlistnum;
    char saved_entry[CATALOGUE_NAME_MAX + 1];
    std::strcpy(saved_entry, level_catalogue[1]);
    levlistnum = 1;

    // Each case returns without waiting for input: it would hang otherwise.
    std::strcpy(level_catalogue[1], "NOLIST.DAT");
    // The list file named here does not exist; the call has to return without showing the table or
    // saving scores.
    show_high_scores("KDATA\\NOLIST.DAT#", 5000, 3);
    // No score file was written for the list.
    EXPECT_EQ(kdata.read("NOLIST.HIS"), "");

    // The display stays fully black, so nothing was drawn or flipped to it.
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            ASSERT_EQ(getpixel(display, x, y), 0) << "nothing is shown";
    std::strcpy(level_catalogue[1], saved_entry);
    levlistnum = saved_list;
}

}  // namespace
