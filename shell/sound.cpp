/*
 * Starts effect samples from the common datafile at the effects volume; a set listener hears each
 * started index, except when sndvol is 0.
 */
#include "shell/sound.h"

#include <allegro.h>

#include "shell/common_data.h"
#include "shell/preferences.h"

static void (*effect_listener)(int index) = nullptr;

void set_effect_listener(void (*listener)(int index))
{
    effect_listener = listener;
}

void play_effect(int index, int frequency)
{
    if (sndvol == 0)
        return;
    if (effect_listener)
        effect_listener(index);
    if (common_datafile)
        play_sample(static_cast<SAMPLE*>(common_datafile[index].dat), MID(0, sndvol, 255), 127, frequency, 0);
}
