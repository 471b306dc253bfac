// The player's settings, read from KDATA\KPREFS.TXT at start-up and written
// back at the end of the program and when the options screen closes.
#pragma once

extern int modvol;            // music volume 0..255, 0 = no music
extern int sndvol;            // effects volume 0..255, 0 = no effects
extern int mousespeed;        // 1..5
extern int backbrightness;    // the six brightness layers, 0..7
extern int pathbrightness;
extern int barrelsbrightness;
extern int pointerbrightness;
extern int panelbrightness;
extern int textbrightness;

void load_preferences();
void save_preferences();
