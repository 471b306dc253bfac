// The how-to-play screen: three pages drawn with the first tileset's own
// sprites (the two-click swap and its lock-out, a barrel's route from start
// to end, the end points' dials and LOW TIME, scoring and the level's keys).
// Shown once before the menu on the very first start, and from the main
// menu with F1 or H.
#pragma once

enum { HOW_TO_PLAY_PAGES = 3 };

// What a key or a click asks of the screen.
enum help_action { HELP_NONE, HELP_NEXT, HELP_BACK, HELP_LEAVE };

// Space, Enter, Right and Page Down go on; Left, Backspace and Page Up go
// back; ESC leaves. Any other key does nothing.
help_action help_action_for_key(int scancode);

// The page shown after an action on page (0 .. HOW_TO_PLAY_PAGES - 1), or -1
// when the screen is left: ESC, or going on from the last page.
int help_page_after(int page, help_action action);

// Shows the pages from the first until the player leaves, then waits until
// the button or key that left is released. The caller sets its own palette
// and redraws its screen afterwards.
void show_how_to_play();
