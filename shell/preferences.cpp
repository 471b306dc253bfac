#include "shell/preferences.h"

int modvol = 192;
int sndvol = 255;
int mousespeed = 2;
int backbrightness = 3;
int pathbrightness = 3;
int barrelsbrightness = 3;
int pointerbrightness = 3;
int panelbrightness = 3;
int textbrightness = 3;

// The file itself is read and written once the catalogue exists.
void load_preferences() {}
void save_preferences() {}
