#include "shell/input_gate.h"

#include <allegro.h>
#include <chrono>

namespace {

// A held key that auto-repeats is, for the library, a release and a press
// in quick succession, and its character may reach the buffer a moment
// before key[] shows it down again. So a key counts as let go only once it
// has been seen up for this long: the gap in auto-repeat is a fraction of a
// millisecond, while even a quick double letter ("ll" typed fast) leaves
// the key up for some 30 ms.
const long RELEASE_MS = 8;
const long NOT_SEEN_UP = -1;

bool stale_key[KEY_MAX];
long up_since[KEY_MAX];
// False while no key is stale, which is nearly always: then there is nothing
// to refresh, and the level's logic (which asks for keys on every update)
// neither reads the clock nor scans the table.
bool any_stale;
int stale_buttons;

long now_ms()
{
    using namespace std::chrono;
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void make_stale(int scancode)
{
    stale_key[scancode] = true;
    up_since[scancode] = NOT_SEEN_UP;
    any_stale = true;
}

// Frees every stale key that has stayed up long enough.
void refresh()
{
    if (!any_stale)
        return;
    long now = now_ms();
    any_stale = false;
    for (int k = 1; k < KEY_MAX; k++) {
        if (!stale_key[k])
            continue;
        any_stale = true;
        if (key[k])
            up_since[k] = NOT_SEEN_UP;
        else if (up_since[k] == NOT_SEEN_UP)
            up_since[k] = now;
        else if (now - up_since[k] >= RELEASE_MS)
            stale_key[k] = false;
    }
}

bool valid_scancode(int scancode)
{
    return scancode > 0 && scancode < KEY_MAX;
}

}  // namespace

void start_screen_input()
{
    for (int k = 1; k < KEY_MAX; k++) {
        stale_key[k] = false;
        if (key[k])
            make_stale(k);
    }
    stale_buttons = mouse_b;
    clear_keybuf();
}

bool key_held(int scancode)
{
    if (!valid_scancode(scancode))
        return false;
    refresh();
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
    refresh();
    while (keypressed()) {
        int code = 0;
        int c = ureadkey(&code);
        *scancode = code;
        if (!valid_scancode(code))
            return c;
        if (stale_key[code])
            continue;
        // Whatever this key sends until it has been let go is repeat.
        make_stale(code);
        return c;
    }
    return -1;
}

bool keys_awaiting_release()
{
    refresh();
    return any_stale;
}
