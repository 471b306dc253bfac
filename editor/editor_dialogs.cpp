#include "editor/editor_dialogs.h"

#include <allegro.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "level/level_file.h"
#include "shell/pages.h"
#include "shell/text_file.h"

namespace {

enum {
    // Typed characters may take up to four bytes each: the fields are sized
    // for their character limits in bytes, and any int fits whole.
    FIELD_TEXT_SIZE = 32,
    // A loaded name of 255 bytes plus up to 100 typed characters.
    TEXT_FIELD_SIZE = LEVEL_TEXT_MAX + 1 + 100 * 4 + 8,
    FIRST_FIELD = 41,
    FIRST_SIDE_BUTTON = 66,
    PROPERTIES_OK = 1,
    TEXT_OK = 2,
    TEXT_FIELD = 4,
};

// F, D and B texts of each point.
char field_texts[POINT_COUNT][3][FIELD_TEXT_SIZE];
// The name or author being edited; copied back into the level's 256 bytes
// when the dialog closes.
char text_field[TEXT_FIELD_SIZE];
char speed_field[EDITOR_SPEED_TEXT_MAX + 1 + 2 * 4 + 8];

// OK closes on a click, Enter, its letter o or ESC, but not on a space: with
// the pointer over OK, a space typed into a name would close the dialog and
// the rest of the name would reach the editor as commands.
int ok_button_proc(int msg, DIALOG* d, int c)
{
    if (msg == MSG_KEY && (c & 0xff) == ' ')
        return D_O_K;
    return d_button_proc(msg, d, c);
}

#define ROW_LABEL(k, text) {d_text_proc, 12, 40 + 16 * (k), 48, 8, 0, 0, 0, 0, 0, 0, (void*)(text), nullptr, nullptr}
#define ROW_FRAMES(k)                                                                      \
    {d_box_proc, 76, 37 + 16 * (k), 64, 12, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},  \
    {d_box_proc, 144, 37 + 16 * (k), 64, 12, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr}, \
    {d_box_proc, 212, 37 + 16 * (k), 32, 12, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr}
#define ROW_FIELDS(k)                                                                                 \
    {d_edit_proc, 78, 40 + 16 * (k), 58, 8, 0, 0, 0, 0, 6, 0, field_texts[k][0], nullptr, nullptr},  \
    {d_edit_proc, 146, 40 + 16 * (k), 58, 8, 0, 0, 0, 0, 6, 0, field_texts[k][1], nullptr, nullptr}, \
    {d_edit_proc, 214, 40 + 16 * (k), 28, 8, 0, 0, 0, 0, 2, 0, field_texts[k][2], nullptr, nullptr}
// Six buttons placed like the sides of a hexagon; rows alternate between two
// positions so that neighbouring rows do not crowd.
#define SIDE_BUTTON(bx, by, dx, dy, w, h) \
    {d_button_proc, (bx) + (dx), (by) + (dy), w, h, 0, 0, 0, 0, 0, 0, (void*)"", nullptr, nullptr}
#define ROW_SIDES(k, bx)                                                                              \
    SIDE_BUTTON(bx, 36 + 16 * (k), 14, 0, 10, 6), SIDE_BUTTON(bx, 36 + 16 * (k), 28, 2, 10, 5),       \
        SIDE_BUTTON(bx, 36 + 16 * (k), 28, 8, 10, 5), SIDE_BUTTON(bx, 36 + 16 * (k), 14, 8, 10, 6), \
        SIDE_BUTTON(bx, 36 + 16 * (k), 0, 8, 10, 5), SIDE_BUTTON(bx, 36 + 16 * (k), 0, 2, 10, 5)
#define TEXT(x, y, w, h, text) {d_text_proc, x, y, w, h, 0, 0, 0, 0, 0, 0, (void*)(text), nullptr, nullptr}
// do_dialog never gives the processor away by itself.
#define YIELD {d_yield_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr}
#define END {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr}

// The name and author dialogs differ only in their title and buffer.
#define TEXT_DIALOG(title, buffer)                                                                    \
    {                                                                                                 \
        {d_box_proc, 0, 0, 319, 63, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},                     \
        {d_box_proc, 8, 18, 302, 12, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},                    \
        {ok_button_proc, 250, 40, 64, 16, 0, 0, 'o', D_EXIT, 0, 0, (void*)"&OK", nullptr, nullptr},   \
        TEXT(12, 5, 288, 8, title),                                                                   \
        {d_edit_proc, 10, 20, 298, 8, 0, 0, 0, D_EXIT, 100, 0, buffer, nullptr, nullptr},            \
        YIELD,                                                                                        \
        END,                                                                                          \
    }

DIALOG level_name_dialog[] = TEXT_DIALOG("Name of level:", text_field);
DIALOG level_author_dialog[] = TEXT_DIALOG("Author:", text_field);

char* text_target = nullptr;

void fill_text_field()
{
    std::snprintf(text_field, sizeof text_field, "%s", text_target);
}

void take_text_field()
{
    copy_field_text(text_target, LEVEL_TEXT_MAX + 1, text_field);
}

void move_dialog(DIALOG* d, int dx, int dy)
{
    for (; d->proc; d++) {
        d->x += dx;
        d->y += dy;
    }
}

void colour_dialog(DIALOG* d)
{
    for (; d->proc; d++) {
        d->fg = makecol(0, 0, 0);
        d->bg = makecol(255, 255, 255);
    }
}

// The side buttons: from record 4 on, the first button starts row 0, and
// rows of six follow while the next group starts with a button again.
DIALOG* side_button(int k, int s)
{
    static DIALOG* first = nullptr;
    if (!first)
        for (DIALOG* d = level_properties_dialog + 4; d->proc; d++)
            if (d->proc == d_button_proc) {
                first = d;
                break;
            }
    return first + 6 * k + s;
}

void run_dialog(DIALOG* table, int focus, void (*fill)(), void (*take)())
{
    present_page(1);
    clear_keybuf();
    gui_bg_color = makecol(255, 255, 255);
    gui_mg_color = makecol(127, 127, 127);
    gui_fg_color = makecol(0, 0, 0);
    int dx = SCREEN_W / 2 - 160, dy = SCREEN_H / 2 - 100;
    move_dialog(table, dx, dy);
    colour_dialog(table);
    if (fill)
        fill();
    show_mouse(screen);
    do_dialog(table, focus);
    show_mouse(nullptr);
    move_dialog(table, -dx, -dy);
    if (take)
        take();
}

}  // namespace

DIALOG level_properties_dialog[] = {
    {d_box_proc, 0, 0, 319, 199, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {ok_button_proc, 250, 174, 64, 16, 0, 0, 'o', D_EXIT, 0, 0, (void*)"&OK", nullptr, nullptr},
    TEXT(12, 5, 288, 8, "Level Properties:"),
    TEXT(72, 24, 80, 8, "1st Delay"),
    TEXT(156, 24, 80, 8, "Delay"),
    TEXT(202, 24, 80, 8, "Barrels"),
    TEXT(260, 16, 40, 8, "Angle"),
    ROW_LABEL(0, "START1"), ROW_LABEL(1, "START2"), ROW_LABEL(2, "START3"), ROW_LABEL(3, "START4"),
    ROW_LABEL(4, "END1"), ROW_LABEL(5, "END2"), ROW_LABEL(6, "END3"), ROW_LABEL(7, "END4"),
    TEXT(12, 172, 96, 8, "Barrel speed"),
    ROW_FRAMES(0), ROW_FRAMES(1), ROW_FRAMES(2), ROW_FRAMES(3),
    ROW_FRAMES(4), ROW_FRAMES(5), ROW_FRAMES(6), ROW_FRAMES(7),
    {d_box_proc, 144, 169, 32, 12, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    ROW_FIELDS(0), ROW_FIELDS(1), ROW_FIELDS(2), ROW_FIELDS(3),
    ROW_FIELDS(4), ROW_FIELDS(5), ROW_FIELDS(6), ROW_FIELDS(7),
    {d_edit_proc, 146, 172, 28, 8, 0, 0, 0, 0, 2, 0, speed_field, nullptr, nullptr},
    ROW_SIDES(0, 249), ROW_SIDES(1, 279), ROW_SIDES(2, 249), ROW_SIDES(3, 279),
    ROW_SIDES(4, 249), ROW_SIDES(5, 279), ROW_SIDES(6, 249), ROW_SIDES(7, 279),
    YIELD,
    END,
};

int field_number(const char* text)
{
    return decimal_value(text);
}

void fill_level_properties()
{
    std::snprintf(speed_field, sizeof speed_field, "%s", editor_speed_text);
    for (int k = 0; k < POINT_COUNT; k++) {
        const point_record& p = editor_points[k];
        std::snprintf(field_texts[k][0], FIELD_TEXT_SIZE, "%d", p.first_time);
        std::snprintf(field_texts[k][1], FIELD_TEXT_SIZE, "%d", p.next_time);
        std::snprintf(field_texts[k][2], FIELD_TEXT_SIZE, "%d", p.initial_count);
        for (int s = 0; s < 6; s++)
            side_button(k, s)->flags = (p.side_mask >> s) & 1 ? D_SELECTED : 0;
    }
}

void take_level_properties()
{
    // The speed stays text: the level file gets it back unchanged.
    copy_field_text(editor_speed_text, EDITOR_SPEED_TEXT_MAX + 1, speed_field);
    for (int k = 0; k < POINT_COUNT; k++) {
        point_record& p = editor_points[k];
        p.first_time = field_number(field_texts[k][0]);
        p.next_time = field_number(field_texts[k][1]);
        p.initial_count = field_number(field_texts[k][2]);
        p.side_mask = 0;
        for (int s = 0; s < 6; s++)
            // The selected bit alone: a focus bit left on a button must
            // not clear its side.
            if (side_button(k, s)->flags & D_SELECTED)
                p.side_mask |= 1 << s;
    }
}

void edit_level_properties()
{
    run_dialog(level_properties_dialog, PROPERTIES_OK, fill_level_properties, take_level_properties);
}

void edit_level_name()
{
    text_target = editor_level_name;
    run_dialog(level_name_dialog, TEXT_FIELD, fill_text_field, take_text_field);
}

void edit_level_author()
{
    text_target = editor_level_author;
    run_dialog(level_author_dialog, TEXT_FIELD, fill_text_field, take_text_field);
}

void copy_field_text(char* out, int size, const char* text)
{
    int n = static_cast<int>(std::strlen(text));
    if (n > size - 1) {
        n = size - 1;
        // Never end on half a character.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xc0) == 0x80)
            n--;
    }
    std::memcpy(out, text, n);
    out[n] = '\0';
}
