/*
 * Shows how a level ended without touching the model: show_level_decided gets its lines from
 * level_decided_text (which asks why_level_lost for a loss), draws the board on both pages, draws
 * the banner on each, then steps a decided_wait once per tick until a click or the timeout.
 */
#include "game/level_decided.h"

#include <allegro.h>
#include <cstdio>

#include "game/board.h"
#include "game/board_drawing.h"
#include "shell/common_data.h"
#include "shell/pages.h"
#include "shell/tick.h"
#include "shell/waiting.h"

enum {
    PAGE_W = 640,
    BANNER_W = 400,
    BANNER_TOP = 184,
    BANNER_H = 112,
    BANNER_INK = 0,      // the shadow colour every level text is drawn on
    FONT_COLOURS = -1,
};

lost_reason why_level_lost()
{
    // The update tests the supply first, but a countdown that ran out ends
    // the level inside the step, before the supply is looked at.
    for (int k = FIRST_END_POINT; k < POINT_COUNT; k++) {
        // An end point lost on time is placed (col not -1), still expects barrels and has a timer
        // at or below zero; if none matches, the loss is put down to the barrel supply.
        const point_record& p = points[k];
        if (p.col != -1 && p.count != 0 && p.timer <= 0)
            return LOST_TIME;
    }
    return LOST_BARRELS;
}

decided_text level_decided_text(int result, int barrels, int points)
{
    decided_text t{};
    if (result == LEVEL_WON) {
        std::snprintf(t.title, sizeof t.title, "Level complete");
        std::snprintf(t.lines[0], sizeof t.lines[0], "%d barrel%s brought home", barrels,
                      barrels == 1 ? "" : "s");
        std::snprintf(t.lines[1], sizeof t.lines[1], "Points: %d", points);
    } else {
        std::snprintf(t.title, sizeof t.title, "Level lost");
        std::snprintf(t.lines[0], sizeof t.lines[0], "%s",
                      why_level_lost() == LOST_TIME ? "An end point ran out of time"
                                                    : "No barrels left to bring home");
    }
    return t;
}

bool decided_wait_over(decided_wait& wait, int buttons)
{
    // Ticks count before the test, so a fresh click ends the wait from the 11th tick and the
    // timeout comes at the 120th.
    wait.ticks++;
    // A button still held from play never ends the wait early, because a release must be seen
    // first.
    if (!(buttons & 1))
        wait.released = true;
    else if (wait.released && wait.ticks > DECIDED_CLICK_AFTER)
        return true;
    return wait.ticks >= DECIDED_TICKS;
}

static void draw_banner(BITMAP* page, const decided_text& t, int edge)
{
    // The banner spans x 120..519 and y 184..295; the two rectangles 3 and 4 pixels in make a
    // 2-pixel frame.
    int left = (PAGE_W - BANNER_W) / 2, right = left + BANNER_W - 1;
    int bottom = BANNER_TOP + BANNER_H - 1;
    rectfill(page, left, BANNER_TOP, right, bottom, BANNER_INK);
    rect(page, left + 3, BANNER_TOP + 3, right - 3, bottom - 3, edge);
    rect(page, left + 4, BANNER_TOP + 4, right - 4, bottom - 4, edge);
    int h = text_height(common_font);
    int y = BANNER_TOP + 16;
    textout_centre_ex(page, common_font, t.title, PAGE_W / 2, y, FONT_COLOURS, -1);
    y += h + 14;
    for (const char* line : t.lines) {
        // Empty lines are skipped, so a lost banner has the title and one line.
        if (!line[0])
            continue;
        textout_centre_ex(page, common_font, line, PAGE_W / 2, y, FONT_COLOURS, -1);
        y += h + 6;
    }
}

void show_level_decided(int result, int points)
{
    decided_text t = level_decided_text(result, barrels_home, points);
    int edge = result == LEVEL_WON ? colour_yellow : colour_red;
    // Two frames put the board as it was decided on both pages.
    draw_frame();
    draw_frame();
    draw_banner(back_page, t, edge);
    present_page(0);
    // The newly presented page already shows the banner; drawing it again puts it on the other
    // page too.
    draw_banner(back_page, t, edge);
    reset_ticks();
    decided_wait wait;
    for (;;) {
        while (tick_count.load() == 0)
            yield_cpu();
        consume_tick();
        if (decided_wait_over(wait, mouse_b))
            break;
    }
    reset_ticks();
}
