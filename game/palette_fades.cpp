/*
 * Builds the palettes a level is shown with: every entry is scaled by the brightness preference of
 * the layer its index falls in, then set. The fades and the pause grey first make a working copy
 * from the tileset palette, or from black when none is loaded. They pass that copy through
 * apply_brightness, so the preferences hold at every fade step too. Each fade step waits for one
 * timer tick.
 */
#include "game/palette_fades.h"

#include <allegro.h>

#include "level/tileset.h"
#include "shell/preferences.h"
#include "shell/tick.h"
#include "shell/waiting.h"

// 64 steps span the 0..63 component range: fading in reaches full colour at step 63, and fading
// out brings 63 down to 0.
enum { FADE_STEPS = 64, MAX_COMPONENT = 63 };

int brightness_quarters(int level)
{
    // For example, level 3 gives 4 quarters, a factor of 1.0.
    if (level < 0 || level > 7)
        return 4;
    return level + 1;
}

// The layers of the tileset palette, each with the preference that scales it.
static int layer_quarters(int entry)
{
    // Layers by index: 0..127 backgrounds, 128..159 paths, 160..175 barrels, 176..183 text,
    // 184..191 pointer, the rest the panel.
    if (entry < 128)
        return brightness_quarters(backbrightness);
    if (entry < 160)
        return brightness_quarters(pathbrightness);
    if (entry < 176)
        return brightness_quarters(barrelsbrightness);
    if (entry < 184)
        return brightness_quarters(textbrightness);
    if (entry < 192)
        return brightness_quarters(pointerbrightness);
    return brightness_quarters(panelbrightness);
}

static unsigned char scale_component(int value, int quarters)
{
    // For example, 50 at 6 quarters gives 300 / 4 = 75, which is limited to 63.
    int scaled = value * quarters / 4;
    if (scaled < 0)
        scaled = 0;
    if (scaled > MAX_COMPONENT)
        scaled = MAX_COMPONENT;
    return static_cast<unsigned char>(scaled);
}

void scale_palette(const RGB* palette, RGB* scaled)
{
    for (int i = 0; i < PAL_SIZE; i++) {
        int quarters = layer_quarters(i);
        scaled[i].r = scale_component(palette[i].r, quarters);
        scaled[i].g = scale_component(palette[i].g, quarters);
        scaled[i].b = scale_component(palette[i].b, quarters);
        scaled[i].filler = 0;
    }
}

void apply_brightness(const RGB* palette)
{
    PALETTE scaled;
    scale_palette(palette, scaled);
    set_palette(scaled);
}

// Without a tileset palette the level has nothing to show; black is the
// harmless stand-in (the level run refuses such a tileset before drawing).
static const RGB* reference_palette()
{
    return level_palette ? level_palette : black_palette;
}

static void take_one_tick()
{
    while (tick_count.load() == 0)
        yield_cpu();
    // Resetting the count makes each step wait for a fresh tick, so a backlog of ticks cannot rush
    // the fade.
    reset_ticks();
}

void fade_in_level()
{
    const RGB* target = reference_palette();
    PALETTE working;
    for (int step = 0; step < FADE_STEPS; step++) {
        take_one_tick();
        unsigned char limit = static_cast<unsigned char>(step);
        for (int i = 0; i < PAL_SIZE; i++) {
            // Each component is min(target, step), so bright colours keep rising after dim ones
            // have stopped.
            working[i].r = target[i].r < limit ? target[i].r : limit;
            working[i].g = target[i].g < limit ? target[i].g : limit;
            working[i].b = target[i].b < limit ? target[i].b : limit;
            working[i].filler = 0;
        }
        apply_brightness(working);
    }
}

static void darken(unsigned char& component)
{
    if (component > 0)
        component--;
}

void fade_out_level()
{
    PALETTE working;
    const RGB* source = reference_palette();
    for (int i = 0; i < PAL_SIZE; i++)
        working[i] = source[i];
    for (int step = 0; step < FADE_STEPS; step++) {
        take_one_tick();
        for (int i = 0; i < PAL_SIZE; i++) {
            darken(working[i].r);
            darken(working[i].g);
            darken(working[i].b);
        }
        apply_brightness(working);
    }
}

void set_pause_palette(int paused)
{
    const RGB* source = reference_palette();
    if (!paused) {
        apply_brightness(source);
        return;
    }
    PALETTE grey;
    for (int i = 0; i < PAL_SIZE; i++) {
        // Dividing by 5 rather than 3 also darkens the grey: white (63, 63, 63) becomes 37.
        int shade = (source[i].r + source[i].g + source[i].b) / 5;
        grey[i].r = grey[i].g = grey[i].b = static_cast<unsigned char>(shade);
        grey[i].filler = 0;
    }
    apply_brightness(grey);
}
