// A game: the levels of the current list, played in turn.
#pragma once

void run_game_sequence();
