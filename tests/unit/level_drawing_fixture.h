// A level ready to draw without a display: two 640x480 memory pages, a small
// tileset of solid-coloured sprites in the slots, the common font, and a
// clock the test steps for the waits of fades, intros and levels.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include "game/board.h"
#include "game/board_drawing.h"
#include "level/tileset.h"
#include "shell/common_data.h"
#include "shell/pages.h"
#include "shell/paths.h"
#include "shell/tick.h"
#include "shell/waiting.h"

namespace level_drawing {

// Colours of the test tileset, one per kind of picture, so that a pixel
// tells what was drawn there.
enum {
    // Background index 0 to 15 gives colours 20 to 35, apart from every other test colour.
    BACK_COLOUR = 20,   // + background index
    PATH_COLOUR = 130,
    OVER_COLOUR = 100,
    BARREL_COLOUR = 165,
    DYING_COLOUR = 170,
    POINTER_COLOUR = 185,
    BUSY_COLOUR = 186,
    OUTLINE_COLOUR = 190,
    PANEL_COLOUR = 200,
    TIMER_COLOUR = 210,
    ARROW_COLOUR = 220,
    // SetUp hands these to colour_red, colour_yellow and colour_green, so pixels drawn in them can
    // be counted.
    RED = 240, YELLOW = 241, GREEN = 242,
};

// A w by h sprite, transparent (0) except for one filled rectangle; with x1 left at -1 the
// rectangle is the whole sprite. solid_sprite(64, 64, TIMER_COLOUR, 12, 10, 51, 53) fills only
// that inner area.
inline RLE_SPRITE* solid_sprite(int w, int h, int colour, int x0 = 0, int y0 = 0, int x1 = -1,
                                int y1 = -1)
{
    BITMAP* b = create_bitmap(w, h);
    clear_bitmap(b);
    // Only x1 is tested, so y1 is replaced along with it even if it was given.
    if (x1 < 0) {
        x1 = w - 1;
        y1 = h - 1;
    }
    rectfill(b, x0, y0, x1, y1, colour);
    RLE_SPRITE* s = get_rle_sprite(b);
    // The bitmap is only needed to build the RLE sprite and is freed at once.
    destroy_bitmap(b);
    return s;
}

// Time stepped by the test on the main thread: every wait of the code under
// test raises the tick once, then runs the test's script with the number of
// ticks so far, which may press and release keys at exactly that moment.
// Nothing depends on how fast the machine is.
struct step_clock {
    // Static, so the plain function pointer step can reach the count and the script; only one
    // clock can be in use at a time.
    static inline long ticks = 0;
    static inline void (*script)(long tick) = nullptr;
    explicit step_clock(void (*s)(long tick) = nullptr)
    {
        ticks = 0;
        script = s;
        // Every wait of the code under test now calls step; the destructor removes the hook again.
        set_wait_step(step);
    }
    ~step_clock()
    {
        set_wait_step(nullptr);
        script = nullptr;
    }
    static void step()
    {
        ticks++;
        // tick_count is raised too, so code that reads it sees time pass in step with ticks.
        tick_count.fetch_add(1);
        // The script gets the count after raising it, so its first call sees tick 1.
        if (script)
            script(ticks);
    }
};

struct fixture : ::testing::Test {
    // Loaded once for the suite; TearDownTestSuite also clears common_font, which points into it.
    static DATAFILE* common;
    static PALETTE palette;
    BITMAP* display = nullptr;

    static void SetUpTestSuite()
    {
        common = load_datafile(to_host_path("KDATA\\COMMON.DAT").text);
        // Entry i gets r = i % 64, g = i / 4, b = 63 - i % 64; entry 130, for instance, is 2, 32,
        // 61.
        for (int i = 0; i < PAL_SIZE; i++)
            palette[i] = {static_cast<unsigned char>(i % 64), static_cast<unsigned char>(i / 4),
                          static_cast<unsigned char>(63 - i % 64), 0};
    }
    static void TearDownTestSuite()
    {
        if (common)
            unload_datafile(common);
        common = nullptr;
        common_font = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(common, nullptr);
        // The font comes out of the datafile loaded for the suite.
        common_font = static_cast<FONT*>(common[COMMON_FONT].dat);
        flip_type = 3;
        display = create_bitmap(640, 480);
        clear_bitmap(display);
        ASSERT_EQ(create_pages(display), 0);
        // Both pages are cleared after creation, so any pixel found later was drawn by the test.
        clear_bitmap(back_page);
        clear_bitmap(spare_page);
        make_tileset();
        clear_model();
        colour_red = RED;
        colour_yellow = YELLOW;
        colour_green = GREEN;
        // Ticks start from zero in every test and are reset again in TearDown.
        reset_ticks();
    }

    void TearDown() override
    {
        free_tileset();
        free_barrels();
        if (board_picture)
            destroy_bitmap(board_picture);
        if (gauge_sheet)
            destroy_bitmap(gauge_sheet);
        // Both set to null, so a later TearDown does not free them a second time.
        board_picture = gauge_sheet = nullptr;
        clear_dirty_rects();
        destroy_pages();
        destroy_bitmap(display);
        flip_type = 0;
        reset_ticks();
    }

    static void make_tileset()
    {
        // Points at the suite's static palette; free_tileset sets it back to null.
        level_palette = palette;
        pointer_sprite = solid_sprite(8, 8, POINTER_COLOUR);
        busy_pointer_sprite = solid_sprite(8, 8, BUSY_COLOUR);
        // The three outlines colour only their top two rows, 0 and 1.
        outline_no = solid_sprite(64, 64, OUTLINE_COLOUR, 0, 0, 63, 1);
        outline_yes = solid_sprite(64, 64, OUTLINE_COLOUR, 0, 0, 63, 1);
        outline_swap = solid_sprite(64, 64, OUTLINE_COLOUR, 0, 0, 63, 1);
        panel_sprite = solid_sprite(100, 60, PANEL_COLOUR);
        timer_sprite = solid_sprite(64, 64, TIMER_COLOUR, 12, 10, 51, 53);
        for (int i = 0; i < 16; i++) {
            // Backgrounds fill columns 15 to 48 and leave the edges transparent.
            back_sprite[i] = solid_sprite(64, 64, BACK_COLOUR + i, 15, 0, 48, 63);
            // Slot 0 of the path and overlay tables stays empty.
            path_sprite[i] = i == 0 ? nullptr : solid_sprite(64, 64, PATH_COLOUR, 28, 0, 35, 63);
            over_sprite[i] = i == 0 ? nullptr : solid_sprite(64, 64, OVER_COLOUR, 16, 0, 47, 63);
        }
        bara_sprite[0] = solid_sprite(16, 16, BARREL_COLOUR);
        barb_sprite[0] = solid_sprite(16, 16, BARREL_COLOUR);
        barc_sprite[0] = solid_sprite(16, 16, BARREL_COLOUR);
        for (int i = 0; i < 8; i++)
            barx_sprite[i] = solid_sprite(16, 16, DYING_COLOUR);
        for (int s = 0; s < 6; s++) {
            arrin_no[s] = arrin_yes[s] = nullptr;
            arrout_no[s] = arrout_yes[s] = nullptr;
        }
    }

    static void free_slot(RLE_SPRITE*& s)
    {
        // Empty slots are skipped, so slots the tileset never filled free without harm, and each
        // slot is null afterwards.
        if (s)
            destroy_rle_sprite(s);
        s = nullptr;
    }

    static void free_tileset()
    {
        level_palette = nullptr;
        for (RLE_SPRITE** s : {&pointer_sprite, &busy_pointer_sprite, &outline_no, &outline_yes,
                               &outline_swap, &panel_sprite, &timer_sprite, &fixed_sprite})
            free_slot(*s);
        for (int i = 0; i < 16; i++)
            for (RLE_SPRITE** table : {back_sprite, path_sprite, over_sprite, bara_sprite,
                                       barb_sprite, barc_sprite, barx_sprite})
                free_slot(table[i]);
        for (int s = 0; s < 6; s++)
            for (RLE_SPRITE** table : {arrin_no, arrin_yes, arrout_no, arrout_yes})
                free_slot(table[s]);
    }

    static void clear_model()
    {
        for (auto& row : board)
            for (board_cell& c : row)
                c = {};
        for (point_record& p : points)
            p = {-1, -1, 0, 0, 0, 0, 0, 0, 0};
        for (floating_text& t : floating_texts)
            t = {};
        barrel_list = nullptr;
        panel_x = panel_y = 16;
        score = 0;
        score_to_beat = 0;
        swap_cooldown = 0;
        held_path = 0;
        pause_box = 0;
        // A fixed pointer position, so the pointer lands in the same place in every test.
        frame_mouse_x = 600;
        frame_mouse_y = 440;
    }

    static barrel* add_test_barrel(int col, int row, int entry_side, int heading, int progress)
    {
        // Pushed onto the front of the list: no previous barrel, and the old head as next.
        barrel* b = new barrel{nullptr, barrel_list, entry_side, heading, col, row, progress, 0, 1};
        if (barrel_list)
            barrel_list->previous = b;
        // The old head, if any, now points back at the new barrel before the head moves.
        barrel_list = b;
        return b;
    }

    static void free_barrels()
    {
        // Frees every barrel and leaves the list empty.
        while (barrel_list) {
            barrel* next = barrel_list->next;
            delete barrel_list;
            barrel_list = next;
        }
    }

    // The board picture made as the level set-up makes it.
    void make_board_picture()
    {
        board_picture = create_bitmap(640, 480);
        gauge_sheet = create_bitmap(256, 256);
        clear_bitmap(board_picture);
        draw_gauge_frames();
        recolour_gauge_sheet();
        draw_board_picture(board_picture);
        // Copied to both pages so they start alike, then dirty areas are cleared so later checks
        // see only what drawing after this marks.
        blit(board_picture, back_page, 0, 0, 0, 0, 640, 480);
        blit(board_picture, spare_page, 0, 0, 0, 0, 640, 480);
        clear_dirty_rects();
    }
};

inline DATAFILE* fixture::common = nullptr;
inline PALETTE fixture::palette;

// How many pixels of the colour lie in the area.
inline int count_colour(BITMAP* b, int x, int y, int w, int h, int colour)
{
    // getpixel gives -1 outside the bitmap, so an area that runs past the edge counts none of
    // those pixels.
    int n = 0;
    for (int yy = y; yy < y + h; yy++)
        for (int xx = x; xx < x + w; xx++)
            if (getpixel(b, xx, yy) == colour)
                n++;
    return n;
}

}  // namespace level_drawing
