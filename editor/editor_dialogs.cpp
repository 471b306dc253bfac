#include "editor/editor_dialogs.h"

#include <allegro.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "level/level_file.h"
#include "shell/pages.h"
#include "shell/text_file.h"

// The fields hold times and counts: only digits may be typed into them.
int d_digits_edit_proc(int msg, DIALOG* d, int c)
{
    if (msg == MSG_UCHAR && c >= ' ' && (c < '0' || c > '9'))
        return D_USED_CHAR;
    return d_edit_proc(msg, d, c);
}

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
    PROPERTIES_CANCEL = 114,
    TEXT_OK = 2,
    TEXT_FIELD = 4,
    // The properties dialog's own space, wider than the text dialogs' to
    // give the sides named buttons.
    PROPERTIES_W = 436,
    PROPERTIES_H = 208,
    SIDES_X = 280,
    SIDE_PITCH = 24,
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
#define ROW_FIELDS(k)                                                                                        \
    {d_digits_edit_proc, 78, 40 + 16 * (k), 58, 8, 0, 0, 0, 0, 6, 0, field_texts[k][0], nullptr, nullptr},  \
    {d_digits_edit_proc, 146, 40 + 16 * (k), 58, 8, 0, 0, 0, 0, 6, 0, field_texts[k][1], nullptr, nullptr}, \
    {d_digits_edit_proc, 214, 40 + 16 * (k), 28, 8, 0, 0, 0, 0, 2, 0, field_texts[k][2], nullptr, nullptr}
// One button a side, named by its compass direction, from north clockwise.
#define SIDE_BUTTON(k, s, name)                                                                     \
    {d_button_proc, SIDES_X + SIDE_PITCH * (s), 37 + 16 * (k), SIDE_PITCH - 2, 12, 0, 0, 0, 0, 0, 0, \
     (void*)(name), nullptr, nullptr}
#define ROW_SIDES(k)                                                                                  \
    SIDE_BUTTON(k, 0, "N"), SIDE_BUTTON(k, 1, "NE"), SIDE_BUTTON(k, 2, "SE"), SIDE_BUTTON(k, 3, "S"), \
        SIDE_BUTTON(k, 4, "SW"), SIDE_BUTTON(k, 5, "NW")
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

// Runs a dialog laid out in a w x h space in the middle of the screen; take
// runs unless the dialog closed through the record that cancels it (or ESC,
// when there is one).
void run_dialog(DIALOG* table, int w, int h, int focus, int cancel, void (*fill)(), void (*take)())
{
    present_page(1);
    clear_keybuf();
    gui_bg_color = makecol(255, 255, 255);
    gui_mg_color = makecol(127, 127, 127);
    gui_fg_color = makecol(0, 0, 0);
    int dx = SCREEN_W / 2 - w / 2, dy = SCREEN_H / 2 - h / 2;
    move_dialog(table, dx, dy);
    colour_dialog(table);
    if (fill)
        fill();
    show_mouse(screen);
    int closed_by = do_dialog(table, focus);
    show_mouse(nullptr);
    move_dialog(table, -dx, -dy);
    bool cancelled = cancel >= 0 && (closed_by == cancel || closed_by < 0);
    if (take && !cancelled)
        take();
}

}  // namespace

DIALOG level_properties_dialog[] = {
    {d_box_proc, 0, 0, PROPERTIES_W - 1, PROPERTIES_H - 1, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {ok_button_proc, 248, 186, 64, 16, 0, 0, 'o', D_EXIT, 0, 0, (void*)"&OK", nullptr, nullptr},
    TEXT(12, 5, 288, 8, "Level Properties:"),
    TEXT(72, 18, 72, 8, "1st Delay"),
    TEXT(152, 18, 56, 8, "Delay"),
    TEXT(212, 18, 56, 8, "Barrels"),
    TEXT(SIDES_X, 18, 6 * SIDE_PITCH, 8, "Sides open"),
    ROW_LABEL(0, "START1"), ROW_LABEL(1, "START2"), ROW_LABEL(2, "START3"), ROW_LABEL(3, "START4"),
    ROW_LABEL(4, "END1"), ROW_LABEL(5, "END2"), ROW_LABEL(6, "END3"), ROW_LABEL(7, "END4"),
    TEXT(12, 172, 96, 8, "Barrel speed"),
    ROW_FRAMES(0), ROW_FRAMES(1), ROW_FRAMES(2), ROW_FRAMES(3),
    ROW_FRAMES(4), ROW_FRAMES(5), ROW_FRAMES(6), ROW_FRAMES(7),
    {d_box_proc, 144, 169, 32, 12, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    ROW_FIELDS(0), ROW_FIELDS(1), ROW_FIELDS(2), ROW_FIELDS(3),
    ROW_FIELDS(4), ROW_FIELDS(5), ROW_FIELDS(6), ROW_FIELDS(7),
    {d_digits_edit_proc, 146, 172, 28, 8, 0, 0, 0, 0, 2, 0, speed_field, nullptr, nullptr},
    ROW_SIDES(0), ROW_SIDES(1), ROW_SIDES(2), ROW_SIDES(3),
    ROW_SIDES(4), ROW_SIDES(5), ROW_SIDES(6), ROW_SIDES(7),
    {d_button_proc, 328, 186, 64, 16, 0, 0, 'c', D_EXIT, 0, 0, (void*)"&Cancel", nullptr, nullptr},
    // What the numbers count.
    TEXT(12, 28, 48, 8, "Point"),
    TEXT(76, 28, 64, 8, "ticks"),
    TEXT(152, 28, 56, 8, "ticks"),
    TEXT(184, 172, 80, 8, "higher = slower"),
    TEXT(12, 190, 160, 8, "60 ticks = 1 second"),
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
    run_dialog(level_properties_dialog, PROPERTIES_W, PROPERTIES_H, PROPERTIES_OK, PROPERTIES_CANCEL,
               fill_level_properties, take_level_properties);
}

void edit_level_name()
{
    text_target = editor_level_name;
    run_dialog(level_name_dialog, 320, 200, TEXT_FIELD, -1, fill_text_field, take_text_field);
}

void edit_level_author()
{
    text_target = editor_level_author;
    run_dialog(level_author_dialog, 320, 200, TEXT_FIELD, -1, fill_text_field, take_text_field);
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
