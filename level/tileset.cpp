// The game's tileset loader: sprites are found by the first characters of
// their NAME property, so a tileset may hold anything else besides.
#include "level/tileset.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "shell/common_data.h"
#include "shell/datafile_check.h"

DATAFILE* tileset_datafile = nullptr;
RGB* level_palette = nullptr;

RLE_SPRITE* pointer_sprite = nullptr;
RLE_SPRITE* busy_pointer_sprite = nullptr;
RLE_SPRITE* outline_no = nullptr;
RLE_SPRITE* outline_yes = nullptr;
RLE_SPRITE* outline_swap = nullptr;
RLE_SPRITE* panel_sprite = nullptr;
RLE_SPRITE* timer_sprite = nullptr;
RLE_SPRITE* fixed_sprite = nullptr;
RLE_SPRITE* back_sprite[16];
RLE_SPRITE* path_sprite[16];
RLE_SPRITE* over_sprite[16];
RLE_SPRITE* bara_sprite[16];
RLE_SPRITE* barb_sprite[16];
RLE_SPRITE* barc_sprite[16];
RLE_SPRITE* barx_sprite[16];
RLE_SPRITE* arrin_no[6];
RLE_SPRITE* arrin_yes[6];
RLE_SPRITE* arrout_no[6];
RLE_SPRITE* arrout_yes[6];
int barrel_picture_w = 0;
int barrel_picture_h = 0;

namespace {

font_loan tileset_font;
bool pictures_wanted = true;
const char BARREL_PREFIX[] = "BARA";   // north-south barrel frames; frame 0 sizes every barrel

struct single_slot {
    const char* name;  // compared over its whole length
    RLE_SPRITE** slot;
};

const single_slot single_slots[] = {
    {"MOUSEPTR1", &pointer_sprite}, {"MOUSEPTR2", &busy_pointer_sprite},
    {"OUTLNO", &outline_no},        {"OUTLYES", &outline_yes},
    {"OUTLSWAP", &outline_swap},    {"PANEL1", &panel_sprite},
    {"TIMER", &timer_sprite},       {"FIXED", &fixed_sprite},
};

struct numbered_slots {
    const char* prefix;  // followed by the number in three digits ("BACK007")
    int count;           // numbers 0..count-1 are taken
    int first_entry;     // number n fills table[n + first_entry]
    RLE_SPRITE** table;
};

const numbered_slots numbered[] = {
    {"BACK", 16, 0, back_sprite},  {"PATH", 15, 1, path_sprite},
    {"OVER", 15, 1, over_sprite},  {BARREL_PREFIX, 16, 0, bara_sprite},
    {"BARB", 16, 0, barb_sprite},  {"BARC", 16, 0, barc_sprite},
    {"BARX", 16, 0, barx_sprite},  {"ARRINN", 6, 0, arrin_no},
    {"ARRINY", 6, 0, arrin_yes},   {"ARROUTN", 6, 0, arrout_no},
    {"ARROUTY", 6, 0, arrout_yes},
};

bool name_begins_with(const char* name, const char* pattern)
{
    return std::strncmp(name, pattern, std::strlen(pattern)) == 0;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The number of a name that begins with prefix and three digits (anything
// may follow them), else -1.
int slot_number(const char* name, const char* prefix)
{
    if (!name_begins_with(name, prefix))
        return -1;
    const char* d = name + std::strlen(prefix);
    if (!is_digit(d[0]) || !is_digit(d[1]) || !is_digit(d[2]))
        return -1;
    return (d[0] - '0') * 100 + (d[1] - '0') * 10 + (d[2] - '0');
}

void clear_slots()
{
    for (const single_slot& s : single_slots)
        *s.slot = nullptr;
    for (const numbered_slots& n : numbered)
        for (int i = 0; i < n.count + n.first_entry; i++)
            n.table[i] = nullptr;
    level_palette = nullptr;
    barrel_picture_w = barrel_picture_h = 0;
}

void fill_sprite_slots(const char* name, RLE_SPRITE* sprite)
{
    for (const single_slot& s : single_slots)
        if (name_begins_with(name, s.name))
            *s.slot = sprite;
    for (const numbered_slots& n : numbered) {
        int i = slot_number(name, n.prefix);
        if (i >= 0 && i < n.count)
            n.table[i + n.first_entry] = sprite;
    }
}

void take_object(const DATAFILE& object)
{
    if (object.type == DAT_PALETTE) {
        level_palette = static_cast<RGB*>(object.dat);
    } else if (object.type == DAT_FONT) {
        lend_common_font(tileset_font, static_cast<FONT*>(object.dat));
    } else if (object.type == DAT_RLE_SPRITE) {
        const char* name = get_datafile_property(&object, DAT_NAME);
        if (name && name[0])
            fill_sprite_slots(name, static_cast<RLE_SPRITE*>(object.dat));
    }
}

// What a load without pictures keeps: the size of the object that would
// fill bara_sprite[0], the last run-length sprite whose name gives frame 0.
void take_barrel_size(const datafile_object_view& object, void* size)
{
    if (object.type != DAT_RLE_SPRITE || slot_number(object.name, BARREL_PREFIX) != 0)
        return;
    // A checked sprite's body begins with its depth, width and height, two
    // bytes each, the most significant first.
    const unsigned char* b = object.body;
    int* w_h = static_cast<int*>(size);
    w_h[0] = (b[2] << 8) | b[3];
    w_h[1] = (b[4] << 8) | b[5];
}

// The datafile path of a tileset: "KDATA\LEVSET%02d.DAT" for a number >= 0.
const char* tileset_path(const char* path, int number, char (&numbered_path)[32])
{
    if (number >= 0) {
        std::snprintf(numbered_path, sizeof numbered_path, "KDATA\\LEVSET%02d.DAT", number);
        return numbered_path;
    }
    return path;
}

int load_barrel_size(const char* path, int number)
{
    char numbered_path[32];
    path = tileset_path(path, number, numbered_path);
    int w_h[2] = {0, 0};
    if (!path || !visit_checked_datafile(path, nullptr, take_barrel_size, w_h))
        return -1;
    barrel_picture_w = w_h[0];
    barrel_picture_h = w_h[1];
    return 0;
}

}  // namespace

void set_tileset_pictures(bool wanted)
{
    pictures_wanted = wanted;
}

void lend_common_font(font_loan& loan, FONT* f)
{
    if (!loan.lent)
        loan.before = common_font;
    loan.lent = f;
    common_font = f;
}

void end_font_loan(font_loan& loan)
{
    if (loan.lent && common_font == loan.lent)
        common_font = loan.before;
    loan = font_loan{};
}

DATAFILE* load_tileset_datafile(const char* path, int number)
{
    char numbered_path[32];
    path = tileset_path(path, number, numbered_path);
    // Read without a password, as the library would be asked to.
    return path ? load_checked_datafile(path, nullptr) : nullptr;
}

void unload_tileset()
{
    end_font_loan(tileset_font);
    if (tileset_datafile)
        unload_datafile(tileset_datafile);
    tileset_datafile = nullptr;
    clear_slots();
}

int load_tileset(const char* path, int number)
{
    unload_tileset();
    if (!pictures_wanted)
        return load_barrel_size(path, number);
    tileset_datafile = load_tileset_datafile(path, number);
    if (!tileset_datafile)
        return -1;
    for (DATAFILE* d = tileset_datafile; d->type != DAT_END; d++)
        take_object(*d);
    return 0;
}
