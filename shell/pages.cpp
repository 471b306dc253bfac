#include "shell/pages.h"

#include <allegro.h>

int flip_type = 0;
BITMAP* back_page = nullptr;
BITMAP* upper_page = nullptr;
BITMAP* lower_page = nullptr;
BITMAP* spare_page = nullptr;
int scroll_offset = 0;

static BITMAP* display_bitmap = nullptr;

static void hardware_scroll(int y)
{
    scroll_screen(0, y);
}

static void (*page_scroller)(int y) = hardware_scroll;

void set_page_scroller(void (*scroller)(int y))
{
    page_scroller = scroller ? scroller : hardware_scroll;
}

int create_pages(BITMAP* display)
{
    display_bitmap = display;
    if (flip_type == 3) {
        back_page = create_bitmap(640, 480);
        spare_page = create_bitmap(640, 480);
        if (!back_page || !spare_page) {
            destroy_pages();
            return -1;
        }
        // Fresh memory holds anything; the first present must not show it.
        clear_bitmap(back_page);
        clear_bitmap(spare_page);
        return 0;
    }
    back_page = nullptr;
    upper_page = create_sub_bitmap(display, 0, 0, 640, 480);
    lower_page = create_sub_bitmap(display, 0, 480, 640, 480);
    scroll_offset = 0;
    return 0;
}

void destroy_pages()
{
    if (flip_type == 3) {
        if (back_page)
            destroy_bitmap(back_page);
        if (spare_page)
            destroy_bitmap(spare_page);
        spare_page = nullptr;
    } else {
        if (upper_page)
            destroy_bitmap(upper_page);
        if (lower_page)
            destroy_bitmap(lower_page);
        upper_page = lower_page = nullptr;
    }
    back_page = nullptr;
}

void present_page(int show_upper)
{
    if (flip_type == 3) {
        blit(back_page, display_bitmap, 0, 0, 0, 0, back_page->w, back_page->h);
        BITMAP* shown = back_page;
        back_page = spare_page;
        spare_page = shown;
        return;
    }
    if (show_upper == 1)
        scroll_offset = 0;
    page_scroller(scroll_offset);
    back_page = scroll_offset != 0 ? upper_page : lower_page;
    scroll_offset = 480 - scroll_offset;
}
