#include <allegro.h>
#include <gtest/gtest.h>
#include <vector>

#include "shell/pages.h"

namespace {

std::vector<int> scrolls;
void record_scroll(int y) { scrolls.push_back(y); }

// A 640x960 memory "screen" stands in for the display.
struct pages_fixture : ::testing::TestWithParam<int> {
    BITMAP* display = nullptr;
    void SetUp() override
    {
        scrolls.clear();
        set_page_scroller(record_scroll);
        flip_type = GetParam();
        display = create_bitmap(640, 960);
        clear_bitmap(display);
        ASSERT_EQ(create_pages(display), 0);
        present_page(0);   // as start-up does
        present_page(1);
    }
    void TearDown() override
    {
        destroy_pages();
        destroy_bitmap(display);
        set_page_scroller(nullptr);
        flip_type = 0;
    }
    // What a viewer sees: with page flipping, the half chosen by the last
    // scroll; with memory pages, the top of the display.
    int shown_pixel() const
    {
        int top = flip_type == 3 ? 0 : scrolls.back();
        return getpixel(display, 10, top + 10);
    }
};

TEST_P(pages_fixture, presents_alternate_and_back_page_holds_frame_before_last)
{
    BITMAP* first_back = back_page;
    for (int n = 1; n <= 6; n++) {
        clear_to_color(back_page, n);
        present_page(0);
        EXPECT_EQ(shown_pixel(), n) << "present " << n;
        // The new back page holds the frame on view before this present.
        EXPECT_EQ(getpixel(back_page, 10, 10), n == 1 ? 0 : n - 1);
        EXPECT_EQ(back_page == first_back, n % 2 == 0);
    }
}

TEST_P(pages_fixture, two_presents_without_drawing_show_both_pages_in_turn)
{
    clear_to_color(back_page, 7);
    present_page(0);
    clear_to_color(back_page, 9);
    present_page(0);
    present_page(0);
    EXPECT_EQ(shown_pixel(), 7);
    present_page(0);
    EXPECT_EQ(shown_pixel(), 9);
}

TEST(pages, show_upper_twice_keeps_upper_on_view_and_lower_as_back)
{
    scrolls.clear();
    set_page_scroller(record_scroll);
    flip_type = 0;
    BITMAP* display = create_bitmap(640, 960);
    ASSERT_EQ(create_pages(display), 0);
    present_page(0);
    present_page(0);  // lower page on view now
    EXPECT_EQ(scrolls.back(), 480);
    present_page(1);
    EXPECT_EQ(scrolls.back(), 0);
    EXPECT_EQ(back_page, lower_page);
    present_page(1);
    EXPECT_EQ(scrolls.back(), 0);
    EXPECT_EQ(back_page, lower_page);
    // The next ordinary present shows the lower page, just drawn.
    present_page(0);
    EXPECT_EQ(scrolls.back(), 480);
    EXPECT_EQ(back_page, upper_page);
    destroy_pages();
    destroy_bitmap(display);
    set_page_scroller(nullptr);
}

TEST(pages, memory_pages_ignore_show_upper)
{
    flip_type = 3;
    BITMAP* display = create_bitmap(640, 480);
    ASSERT_EQ(create_pages(display), 0);
    BITMAP* a = back_page;
    clear_to_color(back_page, 5);
    present_page(1);
    EXPECT_EQ(getpixel(display, 0, 0), 5);
    EXPECT_NE(back_page, a);
    EXPECT_EQ(spare_page, a);
    destroy_pages();
    destroy_bitmap(display);
    flip_type = 0;
}

// The display's copier where there is no window: it declines, and the
// page is blitted to the page on view instead.
int copier_calls = 0;
bool declining_copier(BITMAP*)
{
    copier_calls++;
    return false;
}

TEST(pages, memory_drawing_keeps_the_frame_before_last_when_switched_on_and_off)
{
    scrolls.clear();
    set_page_scroller(record_scroll);
    flip_type = 0;
    BITMAP* display = create_bitmap(640, 960);
    clear_bitmap(display);
    ASSERT_EQ(create_pages(display), 0);
    present_page(0);
    present_page(1);
    auto shown = [&] { return getpixel(display, 10, scrolls.back() + 10); };
    auto draw_and_present = [](int colour) {
        clear_to_color(back_page, colour);
        present_page(0);
    };

    // Without a copier nothing changes.
    EXPECT_EQ(use_memory_pages(true), 0);
    EXPECT_TRUE(back_page == upper_page || back_page == lower_page);

    draw_and_present(1);
    draw_and_present(2);
    set_page_copier(declining_copier);
    copier_calls = 0;
    ASSERT_EQ(use_memory_pages(true), 0);
    EXPECT_TRUE(is_memory_bitmap(back_page));
    EXPECT_EQ(getpixel(back_page, 10, 10), 1);
    size_t scrolled = scrolls.size();
    for (int colour = 3; colour <= 4; colour++) {
        draw_and_present(colour);
        EXPECT_EQ(shown(), colour);
        EXPECT_EQ(getpixel(back_page, 10, 10), colour - 1);
    }
    EXPECT_EQ(scrolls.size(), scrolled) << "the page on view stays on view";
    EXPECT_EQ(copier_calls, 2);

    ASSERT_EQ(use_memory_pages(false), 0);
    EXPECT_TRUE(back_page == upper_page || back_page == lower_page);
    EXPECT_EQ(getpixel(back_page, 10, 10), 3);
    present_page(0);  // nothing drawn: the frame before last comes back
    EXPECT_EQ(shown(), 3);
    draw_and_present(5);
    EXPECT_EQ(shown(), 5);
    EXPECT_EQ(getpixel(back_page, 10, 10), 3);

    set_page_copier(nullptr);
    destroy_pages();
    destroy_bitmap(display);
    set_page_scroller(nullptr);
}

INSTANTIATE_TEST_SUITE_P(flip_types, pages_fixture, ::testing::Values(0, 3, 4));

}  // namespace
