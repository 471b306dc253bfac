// The moment a level is decided: the board stays on the screen for about two
// seconds under a banner that says how it went ("Level complete" with the
// barrels brought home and the points, or why it was lost), then the level
// run fades out as usual. The logic update has already returned its result;
// nothing here changes the level, so replays are unaffected.
#pragma once

#include "game/level_logic.h"

enum {
    DECIDED_TICKS = 120,       // the banner stays two seconds ...
    DECIDED_CLICK_AFTER = 10,  // ... unless clicked, but not in its first ticks
};

// Why a lost level was lost, read from the model once it is decided.
enum lost_reason { LOST_TIME, LOST_BARRELS };
lost_reason why_level_lost();

// The banner's lines for a result (LEVEL_WON or LEVEL_LOST): a title and up
// to two lines under it (empty when unused). points is what the level added
// to the score.
struct decided_text {
    char title[32];
    char lines[2][64];
};
decided_text level_decided_text(int result, int barrels, int points);

// The banner's wait, stepped once per tick with that tick's mouse buttons.
// A click ends it early: a press that began after the banner appeared, and
// not within its first ticks, so that the last click of play skips nothing.
struct decided_wait {
    int ticks = 0;
    bool released = false;
};
bool decided_wait_over(decided_wait& wait, int buttons);

// Shows the banner over the board on both pages and waits it out. Called by
// the level run for a won or lost level, before the fade.
void show_level_decided(int result, int points);
