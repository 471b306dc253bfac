// The level palette through the six brightness layers, the fades and the
// grey of the pause.
#pragma once

// Grey while paused, the level's own colours otherwise.
void set_pause_palette(int paused);
