// The cost of one level frame on memory pages: restoring what the frame
// before last drew, then barrels, overlays, score, points, texts and
// pointer, and the present. Run from the build folder:
//   ./bench/draw_frame_bench
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <cerrno>

#include "game/board.h"
#include "game/board_drawing.h"
#include "level/tileset.h"
#include "shell/common_data.h"
#include "shell/pages.h"

namespace {

// Draws one rectangle of colour on a cleared bitmap and turns it into an RLE sprite, whose
// colour-0 parts are transparent. The RLE sprite keeps its own copy of the pixels, so the bitmap
// can be destroyed at once.
RLE_SPRITE* solid_sprite(int w, int h, int colour, int x0, int y0, int x1, int y1)
{
    BITMAP* b = create_bitmap(w, h);
    clear_bitmap(b);
    rectfill(b, x0, y0, x1, y1, colour);
    RLE_SPRITE* s = get_rle_sprite(b);
    destroy_bitmap(b);
    return s;
}

// Sprites of the sizes a tileset has: 64x64 cell pictures, 20x20 barrels.
void make_tileset()
{
    // level_palette is given this all-zero array. It is static so that it still exists while
    // frames are drawn after this function returns.
    static PALETTE palette;
    level_palette = palette;
    pointer_sprite = solid_sprite(12, 12, 185, 0, 0, 11, 11);
    busy_pointer_sprite = pointer_sprite;
    // The three outlines share one sprite: a 3-pixel strip along the cell's top.
    outline_no = outline_yes = outline_swap = solid_sprite(64, 64, 190, 0, 0, 63, 2);
    panel_sprite = solid_sprite(128, 64, 200, 0, 0, 127, 63);
    timer_sprite = solid_sprite(64, 64, 210, 12, 10, 51, 53);
    for (int i = 0; i < 16; i++) {
        back_sprite[i] = solid_sprite(64, 64, 20 + i, 15, 0, 48, 63);
        path_sprite[i] = solid_sprite(64, 64, 130, 28, 0, 35, 63);
        over_sprite[i] = solid_sprite(64, 64, 100, 20, 20, 43, 43);
        bara_sprite[i] = barb_sprite[i] = barc_sprite[i] = barx_sprite[i] =
            solid_sprite(20, 20, 165, 2, 2, 17, 17);
    }
    for (int s = 0; s < 6; s++)
        arrin_no[s] = arrin_yes[s] = arrout_no[s] = arrout_yes[s] =
            solid_sprite(64, 64, 220, 30, 0, 33, 8);
}

// A board like a real level: every visible cell with a picture, a path on
// most, a few overlays, two start and two end points.
void make_level(int barrels)
{
    // Gives each cell a varied but fixed look. The first value cycles 0..3 and the second 1..9.
    // The third is 2 only where row*col % 7 == 1. For example, row 1, col 1 gives {2, 5, 2, 0}.
    for (int row = 0; row < BOARD_ROWS; row++)
        for (int col = 0; col < BOARD_COLS; col++)
            board[row][col] = {(row + col) % 4, 1 + (row * 3 + col) % 9, (row * col) % 7 == 1 ? 2 : 0, 0};
    // Every point starts off the board at (-1, -1), so only the four set below are drawn.
    for (point_record& p : points)
        p = {-1, -1, 0, 0, 0, 0, 0, 0, 0};
    points[0] = {1, 4, 300, 0, 0, 5, 5, 9, 0};
    points[1] = {5, 4, 700, 0, 0, 5, 5, 36, 2};
    points[4] = {2, 14, 900, 0, 0, 3, 3, 1, 0};
    points[5] = {6, 13, 1500, 0, 0, 3, 3, 8, 0};
    barrel_list = nullptr;
    // Each barrel is pushed on the front of the doubly linked list: its next is the old head, and
    // the old head's previous becomes it. The list ends up newest first.
    for (int i = 0; i < barrels; i++) {
        barrel* b = new barrel{nullptr, barrel_list, i % 6, (i + 3) % 6, i % 7, 2 + i % 15,
                               (i * 13) % 64, 0, 1};
        if (barrel_list)
            barrel_list->previous = b;
        barrel_list = b;
    }
    // The text record keeps a pointer to these characters, so they are in a static array that
    // outlives the call.
    static char status[] = "LOW TIME";
    floating_texts[STATUS_TEXT] = {status, 320, 10, -1, 1, 100};
    score = 12345;
    score_to_beat = 10000;
    frame_mouse_x = 320;
    frame_mouse_y = 240;
}

void free_barrels()
{
    // Takes next before deleting the head, because the deleted barrel can no longer be read.
    while (barrel_list) {
        barrel* next = barrel_list->next;
        delete barrel_list;
        barrel_list = next;
    }
}

void draw_frame_with_barrels(benchmark::State& state)
{
    // The benchmark's argument is the number of barrels.
    make_level(static_cast<int>(state.range(0)));
    draw_gauge_frames();
    recolour_gauge_sheet();
    // The board picture is drawn once and copied to both pages. The timed frames then only restore
    // and redraw what changes. Clearing the dirty rectangles keeps setup drawing from counting as
    // work for the first timed frame.
    draw_board_picture(board_picture);
    blit(board_picture, back_page, 0, 0, 0, 0, 640, 480);
    blit(board_picture, spare_page, 0, 0, 0, 0, 640, 480);
    clear_dirty_rects();
    // Only draw_frame is timed; level setup and freeing lie outside the loop.
    for (auto _ : state)
        draw_frame();
    free_barrels();
}
BENCHMARK(draw_frame_with_barrels)->Arg(0)->Arg(10)->Arg(100);

}  // namespace

int main(int argc, char** argv)
{
    // SYSTEM_NONE installs no display or input drivers, so the benchmark needs no window.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    // The depth is set before any bitmap is made, so every page and sprite is 8-bit.
    set_color_depth(8);
    DATAFILE* common = load_common_datafile();
    // Without the common datafile, Allegro's built-in font stands in.
    common_font = common ? static_cast<FONT*>(common[COMMON_FONT].dat) : font;
    flip_type = 3;
    // The pages are built on a memory bitmap, so presenting never touches a real screen.
    static BITMAP* display = create_bitmap(640, 480);
    if (create_pages(display) != 0)
        return 1;
    board_picture = create_bitmap(640, 480);
    gauge_sheet = create_bitmap(256, 256);
    colour_red = 1;
    colour_yellow = 2;
    colour_green = 3;
    // The sprites must exist before any benchmark runs, because draw_frame draws with them.
    make_tileset();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
