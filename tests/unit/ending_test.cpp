// The ending's text: which lines of the control record it shows and where.
#include <allegro.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/ending.h"

namespace {

// Copies the record into a static buffer one byte longer than ENDING_TEXT_BUFFER, so the text
// still ends in a zero when the record is cut at that size. ending_text_lines fills lines with
// pointers into that buffer and returns how many it found. Those lines are copied into strings
// here, because the next call overwrites the buffer.
std::vector<std::string> lines_of(const std::string& record)
{
    static char buffer[ENDING_TEXT_BUFFER + 1];
    static const char* lines[ENDING_MAX_LINES];
    // Zeroing first keeps the tail of a longer earlier record from showing through behind a
    // shorter one.
    std::memset(buffer, 0, sizeof buffer);
    std::memcpy(buffer, record.data(), std::min(record.size(), size_t(ENDING_TEXT_BUFFER)));
    int n = ending_text_lines(buffer, lines);
    return std::vector<std::string>(lines, lines + n);
}

TEST(ending_text, lines_after_the_first_without_empty_ones)
{
    using v = std::vector<std::string>;
    EXPECT_EQ(lines_of("D5 2 Title"), v{});
    EXPECT_EQ(lines_of("D5 2 Title\r\n"), v{});
    // Empty lines are dropped, while spaces inside a line are kept; the CR of each line end never
    // reaches the text.
    EXPECT_EQ(lines_of("3 1 T\r\nOne\r\n\r\n\r\n  Two  \r\nThree"), (v{"One", "  Two  ", "Three"}));
    EXPECT_EQ(lines_of("3 1 T\nOne\n\nTwo\n"), (v{"One", "Two"}));
    // Besides line breaks, a byte above 127 and a tab also split a line here.
    EXPECT_EQ(lines_of("3 1 T\r\nA\xe9" "B\tC"), (v{"A", "B", "C"}));
    // A record that fills the buffer: the last line ends with it.
    std::string full = "3 1 T\n" + std::string(ENDING_TEXT_BUFFER, 'x');
    v got = lines_of(full);
    ASSERT_EQ(got.size(), 1u);
    // The record is cut at ENDING_TEXT_BUFFER bytes, and the 6 bytes of "3 1 T\n" come off that,
    // leaving ENDING_TEXT_BUFFER - 6 for the one line.
    EXPECT_EQ(got[0].size(), size_t(ENDING_TEXT_BUFFER - 6));
}

// Bounding box of the pixels of one colour in a band of rows.
struct extent {
    // These start values mean "nothing found": 10000 lies beyond any x, so the first hit always
    // sets left.
    int top = -1, bottom = -1, left = 10000, right = -1;
};
// Scans the rows from y0 up to, but not including, y1.
extent extent_of(BITMAP* b, int colour, int y0, int y1)
{
    extent e;
    for (int y = y0; y < y1; y++)
        for (int x = 0; x < b->w; x++)
            if (getpixel(b, x, y) == colour) {
                if (e.top < 0)
                    e.top = y;
                e.bottom = y;
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
            }
    return e;
}

TEST(ending_text, block_is_centred_left_aligned_with_a_shadow)
{
    PALETTE p;
    for (int i = 0; i < PAL_SIZE; i++)
        p[i] = RGB{20, 20, 40, 0};
    // Colour 1 is looked for as the shadow and colour 2 as the text; every other entry shares one
    // dull colour.
    p[1] = RGB{0, 0, 0, 0};
    p[2] = RGB{63, 63, 63, 0};
    set_palette(p);
    BITMAP* page = create_bitmap(640, 480);
    clear_to_color(page, 5);
    const char* lines[] = {"HH", "HHHHHHHH", "H"};
    draw_ending_text(page, font, lines, 3);
    int widest = text_length(font, "HHHHHHHH");
    // Lines are 30 pixels apart: three lines make a block 90 high, and centring it on row 240 puts
    // the first top at 240 - 45 = 195.
    const int tops[] = {195, 225, 255};
    for (int i = 0; i < 3; i++) {
        extent white = extent_of(page, 2, tops[i], tops[i] + 30);
        extent black = extent_of(page, 1, tops[i], tops[i] + 30);
        EXPECT_EQ(white.top, tops[i]) << "line " << i;
        // Every line starts at the same x, the one that centres the widest line on column 320.
        EXPECT_EQ(white.left, 320 - widest / 2) << "line " << i;
        // The shadow sits 2 pixels right of and 2 pixels below the text.
        EXPECT_EQ(black.right, white.right + 2) << "shadow of line " << i;
        EXPECT_EQ(black.bottom, white.bottom + 2) << "shadow of line " << i;
    }
    destroy_bitmap(page);
}

}  // namespace
