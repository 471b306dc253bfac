// The editor's tileset loader: smaller than the game's, it only wants the
// cell pictures, the pointer, the palette and the font.
#include "editor/editor_tileset.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "level/level_file.h"
#include "level/tileset.h"
#include "shell/common_data.h"
#include "shell/paths.h"

// Owned here: editor_load_tileset replaces it and editor_unload_tileset frees it. While it is
// null, every table entry is null as well.
DATAFILE* editor_tileset_datafile = nullptr;
RLE_SPRITE* editor_back_sprite[16];
RLE_SPRITE* editor_path_sprite[16];
RLE_SPRITE* editor_over_sprite[16];
RLE_SPRITE* editor_pointer_sprite = nullptr;
BITMAP* editor_pointer_bitmap = nullptr;

namespace {

font_loan tileset_font;

bool name_begins_with(const char* name, const char* pattern, size_t length)
{
    // A nameless object (null name) never matches. Only the first length characters are compared,
    // so "BACK003X" counts as BACK003 too.
    return name && std::strncmp(name, pattern, length) == 0;
}

const char* name_of(const DATAFILE& object)
{
    return get_datafile_property(&object, DAT_NAME);
}

// Only nulls the table entries. The pointer bitmap is a separate copy, left to
// drop_pointer_bitmap. It is called after the datafile is freed, so no entry keeps pointing into
// it.
void empty_tables()
{
    for (int i = 0; i < 16; i++)
        editor_back_sprite[i] = editor_path_sprite[i] = editor_over_sprite[i] = nullptr;
    editor_pointer_sprite = nullptr;
}

// The library must stop drawing a pointer bitmap before it goes.
void drop_pointer_bitmap()
{
    if (!editor_pointer_bitmap)
        return;
    set_mouse_sprite(nullptr);
    destroy_bitmap(editor_pointer_bitmap);
    editor_pointer_bitmap = nullptr;
}

// The library's mouse sprite must be a BITMAP, so the RLE sprite is drawn onto a cleared copy. If
// the bitmap cannot be made, editor_pointer_sprite is still set but the library keeps its own
// arrow. A later MOUSEPTR1 replaces an earlier one.
void take_pointer(RLE_SPRITE* sprite)
{
    editor_pointer_sprite = sprite;
    drop_pointer_bitmap();
    BITMAP* b = create_bitmap(sprite->w, sprite->h);
    if (!b)
        return;
    clear_bitmap(b);
    draw_rle_sprite(b, sprite, 0, 0);
    editor_pointer_bitmap = b;
    set_mouse_sprite(b);
}

// Example: "BACK015" goes to editor_back_sprite[15] and "PATH000" to editor_path_sprite[1]. The
// loop stops at n == 15 before testing PATH and OVER, so their indices stay within 1..15. Names
// that match no pattern, such as MOUSEPTR1, change nothing.
void take_cell_sprite(const char* name, RLE_SPRITE* sprite)
{
    char pattern[16];
    for (int n = 0; n < 16; n++) {
        std::snprintf(pattern, sizeof pattern, "BACK%03d", n);
        if (name_begins_with(name, pattern, 7))
            editor_back_sprite[n] = sprite;
        if (n == 15)
            break;
        std::snprintf(pattern, sizeof pattern, "PATH%03d", n);
        if (name_begins_with(name, pattern, 7))
            editor_path_sprite[n + 1] = sprite;
        std::snprintf(pattern, sizeof pattern, "OVER%03d", n);
        if (name_begins_with(name, pattern, 7))
            editor_over_sprite[n + 1] = sprite;
    }
}

// Objects of any other type are ignored. A later palette, font or matching sprite replaces an
// earlier one.
void take_object(const DATAFILE& object)
{
    if (object.type == DAT_PALETTE) {
        set_palette(static_cast<RGB*>(object.dat));
    } else if (object.type == DAT_FONT) {
        lend_common_font(tileset_font, static_cast<FONT*>(object.dat));
    } else if (object.type == DAT_RLE_SPRITE) {
        const char* name = name_of(object);
        RLE_SPRITE* sprite = static_cast<RLE_SPRITE*>(object.dat);
        if (name_begins_with(name, "MOUSEPTR1", 9))
            take_pointer(sprite);
        take_cell_sprite(name, sprite);
    }
}

// The library's own arrow takes its colours from the palette set when it
// is made: after a palette change it is made again.
void refresh_default_pointer()
{
    if (!editor_pointer_bitmap)
        set_mouse_sprite(nullptr);
}

// This is the test for a level graphics set: a datafile without a BARA000 sprite is rejected.
bool has_barrel_sprite(const DATAFILE* d)
{
    for (; d->type != DAT_END; d++)
        if (name_begins_with(name_of(*d), "BARA000", 7))
            return true;
    return false;
}

}  // namespace

// The lent font lives inside the datafile, so common_font is given back before the datafile is
// freed.
void editor_unload_tileset()
{
    drop_pointer_bitmap();
    end_font_loan(tileset_font);
    if (editor_tileset_datafile)
        unload_datafile(editor_tileset_datafile);
    editor_tileset_datafile = nullptr;
    empty_tables();
}

int editor_load_tileset(const char* path, int number)
{
    // The old tileset goes first, even if the new one then fails, which leaves the tables empty.
    editor_unload_tileset();
    editor_tileset_datafile = load_tileset_datafile(path, number);
    if (!editor_tileset_datafile || !has_barrel_sprite(editor_tileset_datafile))
        return -1;
    for (const DATAFILE* d = editor_tileset_datafile; d->type != DAT_END; d++)
        take_object(*d);
    refresh_default_pointer();
    return 0;
}

void editor_set_tileset_palette()
{
    if (!editor_tileset_datafile)
        return;
    for (const DATAFILE* d = editor_tileset_datafile; d->type != DAT_END; d++)
        if (d->type == DAT_PALETTE)
            set_palette(static_cast<RGB*>(d->dat));
    // The palette has just changed, so the library's default arrow is made again.
    refresh_default_pointer();
}

void editor_clear_for_tileset()
{
    for (auto& row : editor_board)
        for (board_cell& c : row)
            c.back = c.over = 0;
    editor_tileset_name[0] = '\0';
}
