#include "game/panel_drawing.h"

#include <allegro.h>
#include <cstdio>

#include "game/board.h"
#include "game/board_drawing.h"
#include "game/hex_geometry.h"
#include "level/tileset.h"
#include "shell/common_data.h"
#include "shell/pages.h"

enum {
    SCORE_CLOCKED_ABOVE = 9999999,
    START_GAUGE_LENGTH = 600,   // the countdowns a full gauge stands for
    END_GAUGE_LENGTH = 1800,
    PAGE_W = 640,
    PAGE_H = 480,
    FONT_COLOURS = -1,          // the font's own shades
    SHADOW_COLOUR = 0,
};

// Text with a shadow two pixels right and below, as every level text has.
static void shadowed_text_centre(const char* text, int x, int y, int colour)
{
    textout_centre_ex(back_page, common_font, text, x + 2, y + 2, SHADOW_COLOUR, -1);
    textout_centre_ex(back_page, common_font, text, x, y, colour, -1);
}

// ---- Score -----------------------------------------------------------------

void draw_score()
{
    char text[32];
    if (score > SCORE_CLOCKED_ABOVE)
        std::snprintf(text, sizeof text, "CLOCKED");
    else
        std::snprintf(text, sizeof text, "%d", score);
    int w = panel_sprite ? panel_sprite->w : 0;
    int colour = score > score_to_beat ? colour_red : FONT_COLOURS;
    textout_centre_ex(back_page, common_font, text, panel_x + w / 2 + 2, panel_y + 30,
                      SHADOW_COLOUR, -1);
    textout_centre_ex(back_page, common_font, text, panel_x + w / 2, panel_y + 28, colour, -1);
    record_dirty_rect(panel_x, panel_y + 28, w, 20);
}

// ---- Pause box -------------------------------------------------------------

void draw_pause_box()
{
    int cx = PAGE_W / 2, cy = PAGE_H / 2;
    if (pause_box > 0) {
        rectfill(back_page, cx - 64, cy - 32, cx + 64, cy + 32, 0);
        textout_centre_ex(back_page, common_font, "=PAUSED=", cx, cy - 10, FONT_COLOURS, -1);
    } else if (pause_box < 0) {
        // Four frames after resuming, two on each page, wipe the box.
        pause_box++;
        blit(board_picture, back_page, cx - 64, cy - 32, cx - 64, cy - 32, 130, 66);
    }
}

// ---- Start and end points --------------------------------------------------

int gauge_frame(int timer, int length)
{
    // timer x 256 / length rounded to the nearest, halves up.
    long long scaled = 2LL * timer * GAUGE_FRAMES + length;
    long long twice = 2LL * length;
    long long n = scaled >= 0 ? scaled / twice : -((-scaled + twice - 1) / twice);
    return static_cast<int>(n);
}

static void draw_gauge(const point_record& p, screen_point at, int length)
{
    if (p.timer > length - 1 || !timer_sprite || p.count <= 0)
        return;
    draw_rle_sprite(back_page, timer_sprite, at.x, at.y);
    int n = gauge_frame(p.timer, length);
    // Frame 256 would lie below the sheet: a full countdown shows no pie.
    if (n >= 0 && n < GAUGE_FRAMES)
        masked_blit(gauge_sheet, back_page, GAUGE_FRAME_SIZE * (n % 16),
                    GAUGE_FRAME_SIZE * (n / 16), at.x + 25, at.y + 25, 16, 16);
    record_dirty_rect(at.x + 12, at.y + 10, 40, 44);
}

static RLE_SPRITE* arrow_sprite(const point_record& p, bool start, int side)
{
    if (start) {
        if (p.count == 0)
            return nullptr;
        return side == p.launch_side ? sprite_for(arrout_yes, side) : sprite_for(arrout_no, side);
    }
    return p.count != 0 ? sprite_for(arrin_yes, side) : sprite_for(arrin_no, side);
}

// Arrows are not recorded: a start point's arrows stay on both pages after
// its last barrel until something else restores that area.
static void draw_arrows(const point_record& p, screen_point at, bool start)
{
    for (int side = 0; side < 6; side++) {
        if (!(p.side_mask & (1 << side)))
            continue;
        RLE_SPRITE* sprite = arrow_sprite(p, start, side);
        if (sprite)
            draw_rle_sprite(back_page, sprite, at.x, at.y);
    }
}

static void draw_count(const point_record& p, screen_point at, int length)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", p.count);
    bool running = p.timer <= length - 1;
    int dx = running ? 12 : 32;
    int dy = running ? 44 : 22;
    // A dark badge under the digits keeps them readable on any cell.
    int half = text_length(common_font, text) / 2 + 4, h = text_height(common_font);
    int left = at.x + dx - half, top = at.y + dy - 2, right = at.x + dx + half + 1, bottom = at.y + dy + h + 1;
    rectfill(back_page, left + 1, top, right - 1, bottom, SHADOW_COLOUR);
    rectfill(back_page, left, top + 1, right, bottom - 1, SHADOW_COLOUR);
    shadowed_text_centre(text, at.x + dx, at.y + dy, p.count == 0 ? colour_red : FONT_COLOURS);
    // One rectangle over the count's band and its badge (which sticks out
    // of the cell on the left when the count sits in the corner).
    int band_left = left < at.x ? left : at.x;
    record_dirty_rect(band_left, top, at.x + 64 - band_left, at.y + dy + 22 - top);
}

void draw_points()
{
    for (int i = 0; i < POINT_COUNT; i++) {
        const point_record& p = points[i];
        if (p.col == -1)
            continue;
        bool start = i < FIRST_END_POINT;
        int length = start ? START_GAUGE_LENGTH : END_GAUGE_LENGTH;
        screen_point at = cell_origin(p.col, p.row);
        draw_gauge(p, at, length);
        draw_arrows(p, at, start);
        draw_count(p, at, length);
    }
}

// ---- Floating texts and pointer --------------------------------------------

void draw_floating_texts()
{
    int height = text_height(common_font);
    for (const floating_text& t : floating_texts) {
        if (!t.text || t.text[0] == 0)
            continue;
        int len = text_length(common_font, t.text);
        if (t.mode != 0) {
            shadowed_text_centre(t.text, t.x, t.y, t.colour);
            record_dirty_rect(t.x - len / 2, t.y, len + 2, height + 2);
        } else {
            textout_ex(back_page, common_font, t.text, t.x + 2, t.y + 2, SHADOW_COLOUR, -1);
            textout_ex(back_page, common_font, t.text, t.x, t.y, t.colour, -1);
            record_dirty_rect(t.x, t.y, len + 2, height + 2);
        }
    }
}

void draw_pointer()
{
    RLE_SPRITE* sprite = swap_cooldown != 0 ? busy_pointer_sprite : pointer_sprite;
    if (!sprite)
        return;
    int x = frame_mouse_x - 3, y = frame_mouse_y - 3;
    draw_rle_sprite(back_page, sprite, x, y);
    record_dirty_rect(x, y, sprite->w, sprite->h);
}
