#include "shell/input_gate.h"

#include <allegro.h>

namespace {

bool stale_key[KEY_MAX];
int stale_buttons;

void refresh(int scancode)
{
    if (stale_key[scancode] && !key[scancode])
        stale_key[scancode] = false;
}

bool valid_scancode(int scancode)
{
    return scancode > 0 && scancode < KEY_MAX;
}

}  // namespace

void start_screen_input()
{
    for (int k = 1; k < KEY_MAX; k++)
        stale_key[k] = key[k] != 0;
    stale_buttons = mouse_b;
    clear_keybuf();
}

bool key_held(int scancode)
{
    if (!valid_scancode(scancode))
        return false;
    refresh(scancode);
    return key[scancode] && !stale_key[scancode];
}

int buttons_held()
{
    int now = mouse_b;
    stale_buttons &= now;
    return now & ~stale_buttons;
}

int read_fresh_key(int* scancode)
{
    while (keypressed()) {
        int code = 0;
        int c = ureadkey(&code);
        if (!valid_scancode(code)) {
            *scancode = code;
            return c;
        }
        refresh(code);
        if (stale_key[code])
            continue;
        // Still down: whatever this key sends until it is let go is repeat.
        if (key[code])
            stale_key[code] = true;
        *scancode = code;
        return c;
    }
    return -1;
}

void reset_input_gate()
{
    for (bool& k : stale_key)
        k = false;
    stale_buttons = 0;
}
