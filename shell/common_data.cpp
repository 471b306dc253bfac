/*
 * Checks, before the game uses it, that each index of the common datafile holds an object of the
 * expected kind and size. The loader unloads a refused file, so callers get a checked datafile or
 * null.
 */
#include "shell/common_data.h"

#include <allegro.h>
#include <cstdio>

#include "shell/datafile_check.h"

namespace {

// The kind the program takes each object of the common datafile as.
int expected_kind(int index)
{
    switch (index) {
    case COMMON_PAL_LOGO_A:
    case COMMON_PAL_LOGO_B:
    case COMMON_PAL_MENU:
    case COMMON_PAL_TITLE_BARREL: return DAT_PALETTE;
    case COMMON_FONT: return DAT_FONT;
    case COMMON_BARREL:
    case COMMON_ITEM5_LIT:
    case COMMON_ITEM3_LIT:
    case COMMON_ITEM2_LIT:
    case COMMON_ITEM4_LIT:
    case COMMON_ITEM1_LIT: return DAT_BITMAP;
    // Indices from COMMON_FIRST_SAMPLE upward are samples. Any lower index not named above is an
    // RLE sprite.
    default: return index >= COMMON_FIRST_SAMPLE ? DAT_SAMPLE : DAT_RLE_SPRITE;
    }
}

// The front end places and turns its pictures by their sizes: none is
// larger than the 640x480 screen it is drawn on.
bool fits_screen(const DATAFILE& object)
{
    int w = 0, h = 0;
    if (object.type == DAT_RLE_SPRITE) {
        w = static_cast<RLE_SPRITE*>(object.dat)->w;
        h = static_cast<RLE_SPRITE*>(object.dat)->h;
    } else if (object.type == DAT_BITMAP) {
        w = static_cast<BITMAP*>(object.dat)->w;
        h = static_cast<BITMAP*>(object.dat)->h;
    }
    // Fonts, palettes and samples leave w and h at 0, so they always pass.
    return w <= 640 && h <= 480;
}

}  // namespace

bool common_datafile_usable(const DATAFILE* data, char* why, size_t why_size)
{
    for (int i = 0; i < COMMON_OBJECT_COUNT; i++) {
        if (data[i].type == DAT_END) {
            // A datafile that ends after, say, 20 objects is refused with "it holds 20 objects of
            // 33". Objects past index 32 are never looked at.
            std::snprintf(why, why_size, "it holds %d objects of %d", i, COMMON_OBJECT_COUNT);
            return false;
        }
        // A palette shorter than a whole PALETTE is refused, just like a wrong kind or a null
        // object.
        if (data[i].type != expected_kind(i) || !data[i].dat ||
            (data[i].type == DAT_PALETTE && data[i].size < static_cast<long>(sizeof(PALETTE)))) {
            std::snprintf(why, why_size, "object %d is not of the kind the game uses there", i);
            return false;
        }
        if (!fits_screen(data[i])) {
            std::snprintf(why, why_size, "picture %d is larger than the screen", i);
            return false;
        }
    }
    return true;
}

DATAFILE* load_common_datafile()
{
    DATAFILE* data = load_checked_datafile("KDATA\\COMMON.DAT", nullptr);
    char why[96];
    if (data && !common_datafile_usable(data, why, sizeof why)) {
        std::fprintf(stderr, "kegton: KDATA/COMMON.DAT cannot be used (%s)\n", why);
        // The refused file is freed here, so it never reaches the caller.
        unload_datafile(data);
        data = nullptr;
    }
    return data;
}
