#include "shell/pages.h"

#include <allegro.h>

int flip_type = 0;
BITMAP* back_page = nullptr;
BITMAP* upper_page = nullptr;
BITMAP* lower_page = nullptr;
BITMAP* spare_page = nullptr;
int scroll_offset = 0;

static BITMAP* display_bitmap = nullptr;

// Memory drawing over page flipping: the two memory pages drawn in turn,
// and the video page kept off view meanwhile.
static BITMAP* memory_pages[2] = {nullptr, nullptr};
static BITMAP* video_back = nullptr;
static bool (*page_copier)(BITMAP* page) = nullptr;

void set_page_copier(bool (*copier)(BITMAP* page))
{
    page_copier = copier;
}

static bool drawing_in_memory()
{
    return memory_pages[0] != nullptr;
}

static void free_memory_pages()
{
    for (BITMAP*& page : memory_pages) {
        if (page)
            destroy_bitmap(page);
        page = nullptr;
    }
}

// Shows `page` (memory) on the display's page on view: only what changed
// where the display can do that, else the whole page.
static void copy_to_view(BITMAP* page, BITMAP* on_view)
{
    if (!page_copier || !page_copier(page))
        blit(page, on_view, 0, 0, 0, 0, page->w, page->h);
}

int use_memory_pages(bool on)
{
    if (flip_type == 3 || !page_copier || !back_page || on == drawing_in_memory())
        return 0;
    if (on) {
        memory_pages[0] = create_bitmap(640, 480);
        memory_pages[1] = create_bitmap(640, 480);
        if (!memory_pages[0] || !memory_pages[1]) {
            free_memory_pages();
            return -1;
        }
        // Each takes what its video page holds, so the frame before last
        // is still where the screens expect it.
        video_back = back_page;
        BITMAP* on_view = back_page == upper_page ? lower_page : upper_page;
        blit(back_page, memory_pages[0], 0, 0, 0, 0, 640, 480);
        blit(on_view, memory_pages[1], 0, 0, 0, 0, 640, 480);
        back_page = memory_pages[0];
        return 0;
    }
    blit(back_page, video_back, 0, 0, 0, 0, 640, 480);
    back_page = video_back;
    // The next present shows the back page, as after an ordinary flip.
    scroll_offset = back_page == upper_page ? 0 : 480;
    free_memory_pages();
    return 0;
}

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
    free_memory_pages();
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
        copy_to_view(back_page, display_bitmap);
        BITMAP* shown = back_page;
        back_page = spare_page;
        spare_page = shown;
        return;
    }
    if (drawing_in_memory()) {
        if (show_upper == 1 && video_back == upper_page) {
            page_scroller(0);
            video_back = lower_page;
            scroll_offset = 480;
        }
        copy_to_view(back_page, video_back == upper_page ? lower_page : upper_page);
        back_page = back_page == memory_pages[0] ? memory_pages[1] : memory_pages[0];
        return;
    }
    if (show_upper == 1)
        scroll_offset = 0;
    page_scroller(scroll_offset);
    back_page = scroll_offset != 0 ? upper_page : lower_page;
    scroll_offset = 480 - scroll_offset;
}
