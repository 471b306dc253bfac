// Sound effects: samples of the common datafile, played at the effects volume.
#pragma once

// Sample objects of KDATA\COMMON.DAT and the events that play them.
enum sound_effect {
    SFX_BARREL_LOST = 23,
    SFX_BARREL_SCORED = 24,   // also the options screen's volume test
    SFX_FANFARE = 25,         // name entry begins; the ending picture
    SFX_LEVEL_WON = 26,
    SFX_LEAVE = 27,           // the main menu's leave item
    SFX_REFUSED = 28,
    SFX_HOVER = 29,           // pointer onto another cell or menu item
    SFX_BARREL_RELEASED = 30,
    SFX_CLICK = 31,
    SFX_LEVEL_LOST = 32
};

// Plays sample `index` of the common datafile at sndvol, centred, once.
// Nothing at all happens when sndvol is 0. Every caller passes 1000.
void play_effect(int index, int frequency);

// Tests and the replay tool hear every effect that is started.
void set_effect_listener(void (*listener)(int index));
