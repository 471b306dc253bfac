/*
 * Shows the three how-to-play pages, drawn with the first tileset's cell, path and marker sprites,
 * and pages forward and back by key or mouse button until the last page is passed or ESC is
 * pressed. help_action_for_key and next_action turn input into an action, help_page_after turns an
 * action into a page number (-1 to leave), and draw_help_page draws that page. set_help_palette
 * must run before any page is drawn, since it finds red_ink and yellow_ink. The tileset is loaded
 * on entry and unloaded on exit.
 */
#include "frontend/how_to_play.h"

#include <allegro.h>
#include <cstdio>

#include "game/board.h"
#include "game/board_drawing.h"
#include "level/point_markers.h"
#include "level/tileset.h"
#include "shell/common_data.h"
#include "shell/input_gate.h"
#include "shell/pages.h"
#include "shell/sound.h"
#include "shell/waiting.h"

enum {
    PAGE_W = 640,
    FONT_COLOURS = -1,   // the font's own shades
    INK = 0,             // black in the tileset's palette
    TEXT_FIRST = 176,    // the font's shades, for the palette without a tileset
    TEXT_SHADES = 8,
    TITLE_Y = 18,
    FOOTER_Y = 446,
    CELL = 64,
    // Cells' paths as the level files number them.
    PATH_NORTH_SOUTH = 7,
    PATH_NORTH_SOUTHEAST = 3,
    PATH_NORTHEAST_SOUTHWEST = 8,
};

help_action help_action_for_key(int scancode)
{
    // Keys not listed here give HELP_NONE and are ignored.
    switch (scancode) {
    case KEY_SPACE: case KEY_ENTER: case KEY_ENTER_PAD: case KEY_RIGHT: case KEY_PGDN:
        return HELP_NEXT;
    case KEY_LEFT: case KEY_BACKSPACE: case KEY_PGUP:
        return HELP_BACK;
    case KEY_ESC:
        return HELP_LEAVE;
    default:
        return HELP_NONE;
    }
}

int help_page_after(int page, help_action action)
{
    // Next on the last page leaves, just like ESC. Back on the first page keeps the page, and
    // show_how_to_play then neither clicks nor redraws.
    switch (action) {
    case HELP_NEXT: return page + 1 < HOW_TO_PLAY_PAGES ? page + 1 : -1;
    case HELP_BACK: return page > 0 ? page - 1 : page;
    case HELP_LEAVE: return -1;
    default: return page;
    }
}

namespace {

// The tileset's red and yellow, found once its palette is set.
int red_ink = 0, yellow_ink = 0;

void sprite_at(BITMAP* page, RLE_SPRITE* sprite, int x, int y)
{
    // Missing sprites are skipped, so without a tileset the pages show only their text.
    if (sprite)
        draw_rle_sprite(page, sprite, x, y);
}

// One cell as the board shows it, its box corner at (x, y).
void cell_at(BITMAP* page, int x, int y, int back, int path, bool fixed = false)
{
    sprite_at(page, sprite_for(back_sprite, back), x, y);
    sprite_at(page, sprite_for(path_sprite, path), x, y);
    if (fixed)
        sprite_at(page, fixed_sprite, x, y);
}

void text_at(BITMAP* page, const char* text, int x, int y, int colour = FONT_COLOURS)
{
    textout_ex(page, common_font, text, x, y, colour, -1);
}

int line_step()
{
    // The font's height plus a 4-pixel gap.
    return text_height(common_font) + 4;
}

// Lines of text from y down, one line apart; returns the y below them.
int lines_at(BITMAP* page, const char* const* lines, int count, int x, int y)
{
    for (int i = 0; i < count; i++, y += line_step())
        text_at(page, lines[i], x, y);
    return y;
}

// A paragraph broken between words to fit between x and the page's right
// margin, whatever the font's widths; returns the y below it.
int paragraph_at(BITMAP* page, const char* text, int x, int y)
{
    // Leaves a 30-pixel right margin. For example, x = 50 gives a width of 560.
    const int width = PAGE_W - 30 - x;
    char line[256] = "";
    const char* word = text;
    while (*word) {
        const char* end = word;
        while (*end && *end != ' ')
            end++;
        char tried[256];
        std::snprintf(tried, sizeof tried, "%s%s%.*s", line, line[0] ? " " : "", int(end - word), word);
        // A word is moved to a new line only when the line already holds something. A single word
        // wider than the margin therefore stays whole on a line of its own. Lines are capped at
        // 255 characters by the buffers.
        if (line[0] && text_length(common_font, tried) > width) {
            text_at(page, line, x, y);
            y += line_step();
            std::snprintf(line, sizeof line, "%.*s", int(end - word), word);
        } else {
            std::snprintf(line, sizeof line, "%s", tried);
        }
        // Steps over the one space after the word; at the end of the text the loop stops.
        word = *end ? end + 1 : end;
    }
    if (line[0]) {
        text_at(page, line, x, y);
        y += line_step();
    }
    return y;
}

// A point's count on its dark badge, as the running level shows it.
void count_badge(BITMAP* page, const char* text, int x, int y)
{
    // Half the text's width plus 4 pixels of padding on each side. The box runs from 2 pixels
    // above the text to 1 pixel below it.
    int half = text_length(common_font, text) / 2 + 4;
    rectfill(page, x - half, y - 2, x + half + 1, y + text_height(common_font) + 1, INK);
    textout_centre_ex(page, common_font, text, x, y, FONT_COLOURS, -1);
}

void page_frame(BITMAP* page, int number, const char* title)
{
    clear_to_color(page, INK);
    char heading[96];
    // Pages are numbered from 0 but shown from 1.
    std::snprintf(heading, sizeof heading, "How to play %d/%d: %s", number + 1, HOW_TO_PLAY_PAGES, title);
    textout_centre_ex(page, common_font, heading, PAGE_W / 2, TITLE_Y, FONT_COLOURS, -1);
    hline(page, 40, TITLE_Y + text_height(common_font) + 8, PAGE_W - 41, yellow_ink);
    // The last page says "let's roll" because Next there leaves the pages.
    const char* footer = number + 1 < HOW_TO_PLAY_PAGES
                             ? "Click or Space: next page   Right click: back   ESC: leave"
                             : "Click or Space: let's roll   Right click: back";
    textout_centre_ex(page, common_font, footer, PAGE_W / 2, FOOTER_Y, FONT_COLOURS, -1);
}

void draw_swap_page(BITMAP* page)
{
    page_frame(page, 0, "one move, two clicks");
    // Before: a path held (yellow) and the cell it goes to; after: swapped.
    const int y = 70;
    cell_at(page, 50, y, 0, PATH_NORTH_SOUTH);
    sprite_at(page, outline_swap, 50, y);
    cell_at(page, 150, y, 0, PATH_NORTH_SOUTHEAST);
    sprite_at(page, outline_swap, 150, y);
    sprite_at(page, pointer_sprite, 150 + 30, y + 30);
    text_at(page, "1st click", 44, y + CELL + 6);
    text_at(page, "2nd click", 144, y + CELL + 6);
    // The yellow arrow between the before pair and the after pair.
    triangle(page, 246, y + 20, 246, y + 44, 270, y + 32, yellow_ink);
    cell_at(page, 300, y, 0, PATH_NORTH_SOUTHEAST);
    cell_at(page, 400, y, 0, PATH_NORTH_SOUTH);
    text_at(page, "swapped", 350, y + CELL + 6);
    int next = paragraph_at(page,
                            "Click a cell to pick up its path, then click another cell: the two cells "
                            "swap their paths. A path put on an empty cell simply moves there.",
                            50, 190);
    // The hourglass sits left of its paragraph, which starts 8 pixels below the one before it.
    sprite_at(page, busy_pointer_sprite, 60, next + 14);
    next = paragraph_at(page,
                        "After a swap the pointer wears an hourglass: wait until it is gone before "
                        "the next move.",
                        110, next + 8);
    cell_at(page, 46, next + 6, 0, PATH_NORTHEAST_SOUTHWEST, true);
    sprite_at(page, outline_no, 46, next + 6);
    paragraph_at(page, "Bolted cells stay as they are (red outline), and so does any cell with a barrel on it.",
                 130, next + 20);
}

void draw_route_page(BITMAP* page)
{
    page_frame(page, 1, "roll the barrels home");
    // A column of cells, rows two apart: start, two paths, end.
    const int x = 50, top = 58;
    cell_at(page, x, top, BACK_START_MARKER, 0);
    sprite_at(page, timer_sprite, x, top);
    sprite_at(page, sprite_for(arrout_yes, SIDE_S), x, top);
    cell_at(page, x, top + CELL, 0, PATH_NORTH_SOUTH);
    cell_at(page, x, top + 2 * CELL, 0, PATH_NORTH_SOUTH);
    cell_at(page, x, top + 3 * CELL, BACK_END_MARKER, 0);
    sprite_at(page, sprite_for(arrin_yes, SIDE_N), x, top + 3 * CELL);
    // Drawn directly rather than through sprite_at, hence its own null test. It is centred in the
    // second cell: x + 32 - w / 2.
    if (bara_sprite[0])
        draw_rle_sprite(page, bara_sprite[0], x + 32 - bara_sprite[0]->w / 2, top + CELL + 40 - bara_sprite[0]->h / 2);
    paragraph_at(page, "Start point: its barrels leave by the green arrow.", 140, top + 14);
    paragraph_at(page, "Barrels roll along the paths, one cell after the other.", 140, top + CELL + 30);
    paragraph_at(page, "End point: it takes barrels in through its yellow arrows.", 140, top + 3 * CELL + 14);
    paragraph_at(page,
                 "Every cell a barrel crosses doubles its value, up to 1000 and then 1000 more a cell: "
                 "long routes score most. A barrel that runs off its path, enters by a side without "
                 "an arrow or touches another barrel is lost: -50 points.",
                 50, top + 4 * CELL + 12);
}

void draw_clock_page(BITMAP* page)
{
    page_frame(page, 2, "mind the clocks");
    const int x = 50, y = 70;
    cell_at(page, x, y, BACK_END_MARKER, 0);
    sprite_at(page, timer_sprite, x, y);
    draw_gauge_pie(page, x + 32, y + 32, 100, yellow_ink);
    sprite_at(page, sprite_for(arrin_yes, SIDE_N), x, y);
    count_badge(page, "2", x + 12, y + 44);
    int next = paragraph_at(page,
                            "An end point's dial shows the time left for its next barrel, green to "
                            "yellow to red; the number is how many barrels it still needs. When a "
                            "dial runs out, the level is lost.",
                            140, y);
    textout_ex(page, common_font, "LOW TIME", 50, next + 16, red_ink, -1);
    // The paragraph starts just past the red words, on the same line.
    paragraph_at(page, "at the top warns that a dial is nearly out.",
                 50 + text_length(common_font, "LOW TIME ") + 4, next + 16);
    static const char* const key_names[] = {"F1", "A", "ESC"};
    static const char* const key_uses[] = {"pause, and go on", "hold to fast-forward", "give the level up"};
    // Names and uses start at the same y in two columns, so line i of each forms a pair. after is
    // the y below the uses column.
    lines_at(page, key_names, 3, 50, next + 70);
    int after = lines_at(page, key_uses, 3, 120, next + 70);
    paragraph_at(page, "F1 or H in the main menu shows these pages again.", 50, after + 20);
}

void draw_help_page(BITMAP* page, int number)
{
    switch (number) {
    case 0: draw_swap_page(page); break;
    case 1: draw_route_page(page); break;
    // Page 2, and any larger number, draws the clock page.
    default: draw_clock_page(page); break;
    }
}

// A still page goes on both pages, as every still screen does.
void show_help_page(int number)
{
    draw_help_page(back_page, number);
    present_page(0);
    draw_help_page(back_page, number);
}

// The tileset's palette, or greys for the text when there is no tileset.
void set_help_palette()
{
    // level_palette is null when the tileset could not be loaded.
    if (level_palette) {
        set_palette(level_palette);
    } else {
        PALETTE greys;
        // Everything black except the font's eight shades, running from 63 down to 63 - 3 * 7 =
        // 42, and entry 255 set to white.
        for (int i = 0; i < PAL_SIZE; i++)
            greys[i].r = greys[i].g = greys[i].b = greys[i].filler = 0;
        for (int i = 0; i < TEXT_SHADES; i++)
            greys[TEXT_FIRST + i].r = greys[TEXT_FIRST + i].g = greys[TEXT_FIRST + i].b =
                static_cast<unsigned char>(63 - 3 * i);
        greys[255].r = greys[255].g = greys[255].b = 63;
        set_palette(greys);
    }
    // Called after set_palette, because the index makecol finds depends on the palette in use.
    red_ink = makecol(255, 0, 0);
    yellow_ink = makecol(255, 255, 0);
}

// The next key's or click's action; HELP_NONE while nothing new happened.
help_action next_action(int& buttons_before)
{
    // A key wins over the buttons in the same pass. buttons_before is left unchanged then, so a
    // press in that pass is still seen on the next call.
    int scancode = 0;
    if (read_fresh_key(&scancode) >= 0)
        return help_action_for_key(scancode);
    int buttons = buttons_held();
    // Only newly pressed buttons count. Example: buttons_before 1 and buttons 3 give pressed = 2,
    // which is Back.
    int pressed = buttons & ~buttons_before;
    buttons_before = buttons;
    if (pressed & 1)
        return HELP_NEXT;
    if (pressed & 2)
        return HELP_BACK;
    return HELP_NONE;
}

}  // namespace

void show_how_to_play()
{
    // Without its tileset the pages still explain, in words alone.
    load_tileset(nullptr, 1);
    set_help_palette();
    // The key or click that opened the pages turns nothing.
    start_screen_input();
    int page = 0, buttons = 0;
    show_help_page(page);
    while (page >= 0) {
        help_action action = next_action(buttons);
        if (action == HELP_NONE) {
            yield_cpu();
            continue;
        }
        int next = help_page_after(page, action);
        // Nothing is drawn and no click plays when the page stays the same or the pages are left.
        if (next >= 0 && next != page) {
            play_effect(SFX_CLICK, 1000);
            show_help_page(next);
        }
        page = next;
    }
    // Waiting for both buttons and ESC to be released, and emptying the key buffer, keeps the
    // input that closed the pages from acting on the menu.
    wait_buttons_released(3);
    wait_key_released(KEY_ESC);
    clear_keybuf();
    // Both pages are cleared to black, as in show_help_page, before the tileset loaded on entry is
    // released.
    clear_bitmap(back_page);
    present_page(0);
    clear_bitmap(back_page);
    unload_tileset();
}
