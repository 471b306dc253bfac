#include "shell/tick.h"

#include <allegro.h>

std::atomic<int32_t> tick_count{0};

void tick_handler()
{
    tick_count.fetch_add(1);
}
END_OF_FUNCTION(tick_handler)

void install_tick()
{
    tick_count.store(0);
    LOCK_VARIABLE(tick_count);
    LOCK_FUNCTION(tick_handler);
    install_int_ex(tick_handler, BPS_TO_TIMER(60));
}

void remove_tick()
{
    remove_int(tick_handler);
}
