#include "shell/waiting.h"

#include <allegro.h>

#include "shell/leaving.h"
#include "shell/tick.h"

static void (*wait_step)() = nullptr;

void set_wait_step(void (*step)())
{
    wait_step = step;
}

void yield_cpu()
{
    // Every screen passes here between frames, so this is where a close
    // request or a signal is carried out on the main thread.
    check_leave_request();
    if (wait_step) {
        wait_step();
        return;
    }
    // Nothing a wait looks at (the tick, keys, buttons) needs to be seen
    // sooner than the next frame; sleeping until the tick instead of a
    // millisecond at a time keeps still screens near no cost at all.
    if (!sleep_until_tick(17))
        rest(1);
}

void yield_cpu_briefly()
{
    check_leave_request();
    if (wait_step) {
        wait_step();
        return;
    }
    rest(1);
}

void wait_for_tick()
{
    int32_t seen = tick_count.load();
    while (tick_count.load() == seen)
        yield_cpu();
}

void wait_key_released(int scancode)
{
    while (key[scancode])
        yield_cpu();
}

void wait_buttons_released(int mask)
{
    while (mouse_b & mask)
        yield_cpu();
}
