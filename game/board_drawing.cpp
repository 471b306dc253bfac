#include "game/board_drawing.h"

#include <allegro.h>

BITMAP* board_picture = nullptr;
BITMAP* gauge_sheet = nullptr;
int colour_red = 0, colour_yellow = 0, colour_green = 0;

enum { DIRTY_MAX = 2000 };
static dirty_rect dirty_lists[2][DIRTY_MAX];
static int dirty_counts[2];
static int current_list = 0;

void record_dirty_rect(int x, int y, int w, int h)
{
    if (dirty_counts[current_list] >= DIRTY_MAX)
        return;
    dirty_lists[current_list][dirty_counts[current_list]++] = {x, y, w, h};
}

void clear_dirty_rects()
{
    dirty_counts[0] = dirty_counts[1] = 0;
}
