// The game's music, composed in code: a bank of synthesised instruments
// shared by the three tunes, and the tunes themselves.
#pragma once

#include <vector>

#include "tools/gendata/xm_writer.h"

// Instrument numbers as the patterns use them (1-based, as in the tracker).
// libxmp reports the sample of instrument i as i - 1: the title tune's beat
// channel plays SNARE (sample 4) and KICK (sample 5), which the main menu's
// logo follows.
enum music_instrument {
    INS_BASS = 1,
    INS_LEAD = 2,
    INS_PAD = 3,
    INS_HAT = 4,
    INS_SNARE = 5,
    INS_KICK = 6,
    INS_BELL = 7,
    INS_BRASS = 8,
    INS_CRASH = 9,
};

// Pitched instruments hold a C-4 at 4 * 8363 Hz (relative note +24), so
// note C-4 plays them at their own pitch; drums play at C-4 as recorded.
std::vector<xm_instrument> music_instruments();

xm_module intro_tune();
xm_module ingame_tune();
xm_module highsc_tune();
