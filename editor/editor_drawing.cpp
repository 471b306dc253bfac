/*
 * Draws the level editor's screen in layers: every cell's background and path, then the marks on
 * top (overlays, fixed-cell crosses, coordinates, point labels), then a hexagon round the cell
 * under the mouse, the pointer and the info overlay. The info overlay shows the picture the left
 * button would place and moves away from the pointer. A help box drawn on the back page waits for
 * F1 to be pressed and released before returning.
 */
#include "editor/editor_drawing.h"

#include <allegro.h>

#include "editor/editor_commands.h"
#include "editor/editor_tileset.h"
#include "game/hex_geometry.h"
#include "level/level_file.h"
#include "level/tileset.h"
#include "shell/common_data.h"
#include "shell/pages.h"
#include "shell/waiting.h"

namespace {

// The help box: wide and tall enough for a line on every key and the mouse.
enum { HELP_HALF_W = 184, HELP_HALF_H = 130 };

// makecol maps to the nearest colour of the current depth and palette, so these are looked up on
// every call.
int white() { return makecol(255, 255, 255); }
int black() { return makecol(0, 0, 0); }

// Odd rows sit half a column right, so one column fewer of them shows.
int drawn_columns(int row)
{
    // Even rows draw 9 columns, odd rows 8.
    return row % 2 ? 8 : 9;
}

void draw_if_any(BITMAP* bmp, RLE_SPRITE* sprite, int x, int y)
{
    if (sprite)
        draw_rle_sprite(bmp, sprite, x, y);
}

// Called only after every cell's background and path are down, so a neighbour's picture never
// covers an overlay or label.
void draw_cell_marks(BITMAP* bmp, const board_cell& cell, int col, int row)
{
    screen_point o = cell_origin(col, row);
    int x = o.x, y = o.y;
    if (cell.over != 0)
        draw_if_any(bmp, sprite_for(editor_over_sprite, cell.over), x, y);
    // A fixed cell is crossed by its two diagonals and a line across its middle.
    if (cell.flags & CELL_UNPLACEABLE) {
        line(bmp, x + 14, y, x + 48, y + 63, white());
        line(bmp, x + 48, y, x + 14, y + 63, white());
        line(bmp, x, y + 32, x + 63, y + 32, white());
    }
    // Background -1 draws the text with no box behind it.
    textprintf_ex(bmp, font, x + 20, y + 28, black(), -1, "%d,%d", col, row);
    // Several points may share a cell: their labels take turns below and
    // above the coordinates, so that each stays readable.
    static const int label_y[POINT_COUNT] = {18, 38, 8, 48, -2, 58, -12, 68};
    // shown counts labels drawn so far; with at most eight point flags, label_y's eight places
    // never run out. The places alternate above and below the coordinates at y + 28.
    int shown = 0;
    for (int k = 0; k < 4; k++)
        if (cell.flags & (CELL_START1 << k))
            textprintf_ex(bmp, font, x + 8, y + label_y[shown++], white(), -1, "START%d", k + 1);
    for (int k = 0; k < 4; k++)
        if (cell.flags & (CELL_END1 << k))
            textprintf_ex(bmp, font, x + 16, y + label_y[shown++], white(), -1, "END%d", k + 1);
}

// The picture of the value placed now, or "N/A!" when the tileset lacks it.
void draw_overlay_picture(BITMAP* bmp, int ox, int oy)
{
    static const char* const labels[3] = {"BACK %d", "PATH %d", "OVER %d"};
    RLE_SPRITE* const* tables[3] = {editor_back_sprite, editor_path_sprite, editor_over_sprite};
    int v = current_place_value();
    // A path or overlay of 0 means erase: only the label is drawn, with no picture and no "N/A!".
    bool picture = place_mode == PLACE_BACK || v != 0;
    if (picture) {
        // Values outside 0..15 have no table entry and show as missing.
        RLE_SPRITE* s = v >= 0 && v < 16 ? tables[place_mode][v] : nullptr;
        if (s)
            draw_rle_sprite(bmp, s, ox, oy);
        else
            textout_ex(bmp, font, "N/A!", ox + 16, oy + 28, white(), -1);
    }
    textprintf_ex(bmp, font, ox, oy, white(), -1, labels[place_mode], v);
}

// The pointer of a tileset without one: an "X" with a dark rim, which shows
// on light and dark pictures alike.
void draw_outlined_cross(BITMAP* bmp, int x, int y)
{
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (dx || dy)
                textout_ex(bmp, font, "X", x + dx, y + dy, black(), -1);
    textout_ex(bmp, font, "X", x, y, 50, -1);
}

void wait_key_pressed(int scancode)
{
    // Gives the processor away between looks at the key state.
    while (!key[scancode])
        yield_cpu();
}

}  // namespace

void draw_editor_board(BITMAP* bmp)
{
    for (int r = 0; r < BOARD_ROWS; r++)
        for (int c = 0; c < drawn_columns(r); c++) {
            const board_cell& cell = editor_board[r][c];
            screen_point o = cell_origin(c, r);
            // A loaded level may hold values the tileset has no picture for.
            draw_if_any(bmp, sprite_for(editor_back_sprite, cell.back), o.x, o.y);
            if (cell.path != 0)
                draw_if_any(bmp, sprite_for(editor_path_sprite, cell.path), o.x, o.y);
        }
}

void draw_editor_marks(BITMAP* bmp)
{
    for (int r = 0; r < BOARD_ROWS; r++)
        for (int c = 0; c < drawn_columns(r); c++)
            draw_cell_marks(bmp, editor_board[r][c], c, r);
}

void draw_cursor_outline(BITMAP* bmp, int mouse_x, int mouse_y)
{
    // The outline traces the hexagon inside the cell's 64x64 box, through corners at (14, 0), (48,
    // 0), (63, 31), (48, 63), (14, 63) and (0, 32).
    cell_coord cell = pixel_to_cell(mouse_x, mouse_y);
    screen_point o = cell_origin(cell.col, cell.row);
    int x = o.x, y = o.y, w = white();
    line(bmp, x + 14, y, x + 48, y, w);
    line(bmp, x + 48, y, x + 63, y + 31, w);
    line(bmp, x + 63, y + 32, x + 48, y + 63, w);
    line(bmp, x + 48, y + 63, x + 14, y + 63, w);
    line(bmp, x + 14, y + 63, x, y + 32, w);
    line(bmp, x, y + 31, x + 14, y, w);
}

void draw_editor_pointer(BITMAP* bmp, int mouse_x, int mouse_y)
{
    if (editor_pointer_sprite)
        draw_rle_sprite(bmp, editor_pointer_sprite, mouse_x - 2, mouse_y - 2);
    else
        draw_outlined_cross(bmp, mouse_x - 2, mouse_y - 2);
}

void move_info_overlay(int mouse_x, int mouse_y, int screen_w, int screen_h)
{
    // The overlay jumps to the far side when the pointer comes within 100 pixels of an edge;
    // between those bands it stays put. On a 640-wide screen, x = 560 moves it to 16, and x = 50
    // moves it to 560.
    if (mouse_x <= 99)
        overlay_x = screen_w - 80;
    if (mouse_x > screen_w - 100)
        overlay_x = 16;
    if (mouse_y <= 99)
        overlay_y = screen_h - 80;
    if (mouse_y > screen_h - 100)
        overlay_y = 16;
}

void draw_info_overlay(BITMAP* bmp, int mouse_x, int mouse_y)
{
    move_info_overlay(mouse_x, mouse_y, SCREEN_W, SCREEN_H);
    int ox = overlay_x, oy = overlay_y;
    // A 68x68 black box with a white rim holds the 64x64 picture.
    rectfill(bmp, ox - 2, oy - 2, ox + 65, oy + 65, black());
    rect(bmp, ox - 2, oy - 2, ox + 65, oy + 65, white());
    draw_overlay_picture(bmp, ox, oy);
}

// The order is the stacking order: each step draws over the ones before it.
void draw_editor_frame(BITMAP* bmp, int mouse_x, int mouse_y)
{
    draw_editor_board(bmp);
    draw_editor_marks(bmp);
    draw_cursor_outline(bmp, mouse_x, mouse_y);
    draw_editor_pointer(bmp, mouse_x, mouse_y);
    // Only exactly 1 shows the overlay.
    if (info_overlay_on == 1)
        draw_info_overlay(bmp, mouse_x, mouse_y);
}

void show_editor_help()
{
    // Every key and the mouse, in groups: files and texts, painting, points
    // and fixed cells, the rest.
    static const struct {
        int offset;
        const char* text;
    } lines[] = {
        {-94, "F1 = Show help screen"},
        {-84, "F3 = Load level tileset"},
        {-74, "F4 = Load level"},
        {-64, "F5 = Save level"},
        {-54, "F6 = Edit level properties"},
        {-44, "F7 = Edit level name"},
        {-34, "F8 = Edit author name"},
        {-19, "Left button = Paint the cell under it"},
        {-9, "Up/Down     = Backgrounds, paths, overlays"},
        {1, "Left/Right  = Choose the picture to paint"},
        {11, "(path or overlay 0 paints none: erases)"},
        {26, "1 to 4= Toggle Start (up to 4 starts)"},
        {36, "5 to 8= Toggle End (up to 4 ends)"},
        {46, "9 = Toggle placeable/unplaceable"},
        {56, "0 = Toggle placeable/unplaceable frame"},
        {71, "SPACE = Toggle info overlay"},
        {81, "T     = Playtest level"},
        {91, "ESC   = Exit level editor"},
    };
    // The help box is drawn on the back page and presented, covering the editor's frame until the
    // next redraw.
    BITMAP* bmp = back_page;
    int cx = SCREEN_W / 2, cy = SCREEN_H / 2;
    rectfill(bmp, cx - HELP_HALF_W, cy - HELP_HALF_H, cx + HELP_HALF_W - 1, cy + HELP_HALF_H - 1, white());
    rect(bmp, cx - HELP_HALF_W, cy - HELP_HALF_H, cx + HELP_HALF_W - 1, cy + HELP_HALF_H - 1, black());
    int title_y = cy - HELP_HALF_H + 4;
    // A black copy 2 pixels down and right gives a shadow; colour -1 then draws the font in its
    // own colours.
    textout_centre_ex(bmp, common_font, "Kegton Level Editor Help", cx + 2, title_y + 2, black(), -1);
    textout_centre_ex(bmp, common_font, "Kegton Level Editor Help", cx, title_y, -1, -1);
    for (const auto& l : lines)
        textout_ex(bmp, font, l.text, cx - HELP_HALF_W + 16, cy + l.offset, black(), -1);
    textout_centre_ex(bmp, font, "=== Press F1 to exit help ===", cx, cy + HELP_HALF_H - 18, black(), -1);
    present_page(0);
    // The F1 that opened the help is let go first, then a new press closes it. Waiting for that
    // press to end keeps it from reaching the editor as a further F1.
    wait_key_released(KEY_F1);
    wait_key_pressed(KEY_F1);
    wait_key_released(KEY_F1);
}
