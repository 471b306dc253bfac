#include "shell/mod_player.h"

// Silent player until the module layer is built.
int install_mod(int) { return 0; }
mod_tune* load_mod(const char*) { return nullptr; }
void play_mod(mod_tune*, int) {}
void stop_mod() {}
void pause_mod() {}
void resume_mod() {}
void destroy_mod(mod_tune*) {}
void set_mod_volume(int) {}
