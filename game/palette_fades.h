// The level palette through the six brightness layers, the fades and the
// grey of the pause.
#pragma once

struct RGB;

// The factor of a brightness preference in quarters: levels 0..7 give
// 1..8 quarters (0.25 to 2.0); anything else counts as the default, 4.
int brightness_quarters(int level);

// The palette as the player sees it: every entry scaled by its layer's
// brightness preference, truncated and limited to 0..63. `scaled` may not
// alias `palette`.
void scale_palette(const RGB* palette, RGB* scaled);

// Scales a copy of the palette given and sets it; the palette is unchanged.
void apply_brightness(const RGB* palette);

// From black to the level palette in 64 ticks (level set-up).
void fade_in_level();
// From the level palette to black in 64 ticks (level end).
void fade_out_level();

// Grey while paused, the level's own colours otherwise.
void set_pause_palette(int paused);
