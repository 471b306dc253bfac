#include "game/game_sequence.h"

// Levels are not playable yet: the menu comes straight back.
void run_game_sequence() {}
