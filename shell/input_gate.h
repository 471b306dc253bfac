// Every screen starts with keys and buttons released. A key or button that
// is still held when a screen opens (the ESC that abandoned a level, the
// click that closed the ending) belongs to the screen before; it is ignored
// here until it has been let go, and so are the characters it keeps
// sending by auto-repeat. Screens read keys and buttons through this gate
// instead of the library's key[] and mouse_b.
#pragma once

// Called when a screen opens (and again after anything that may leave keys
// held, such as a dialog): whatever is held now is ignored until released,
// and the keyboard buffer is emptied.
void start_screen_input();

// key[scancode], unless it has been held since the screen opened.
bool key_held(int scancode);

// mouse_b without the buttons held since the screen opened.
int buttons_held();

// The next character typed on this screen, as ureadkey gives it (Unicode
// code point, scan code in *scancode), or -1 when none is waiting.
// Characters of a key held since the screen opened are dropped, and a key
// gives one character per press: its auto-repeat is dropped too.
int read_fresh_key(int* scancode);

// True while a key typed on this screen (or held when it opened) has not yet
// been seen let go: only then does telling a quick second press from
// auto-repeat need the keyboard looked at more often than once a frame.
bool keys_awaiting_release();
