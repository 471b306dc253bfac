#include "game/palette_fades.h"

void set_pause_palette(int) {}
