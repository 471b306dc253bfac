#include "shell/tick.h"

#include <allegro.h>
#include <cerrno>
#include <ctime>
#include <semaphore.h>

std::atomic<int32_t> tick_count{0};

// Wakes the main thread's waits at each tick (sem_post neither blocks nor
// allocates, so the handler stays as light as before). It counts at most
// one tick: waiters only want to know that one has come.
static sem_t tick_signal;
static std::atomic<bool> tick_running{false};

void tick_handler()
{
    tick_count.fetch_add(1);
    int pending = 0;
    sem_getvalue(&tick_signal, &pending);
    if (pending < 1)
        sem_post(&tick_signal);
}
END_OF_FUNCTION(tick_handler)

void install_tick()
{
    tick_count.store(0);
    sem_init(&tick_signal, 0, 0);
    LOCK_VARIABLE(tick_count);
    LOCK_FUNCTION(tick_handler);
    install_int_ex(tick_handler, BPS_TO_TIMER(60));
    tick_running.store(true);
}

void remove_tick()
{
    tick_running.store(false);
    remove_int(tick_handler);
}

bool sleep_until_tick(int most_ms)
{
    if (!tick_running.load())
        return false;
    timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_nsec += most_ms * 1000000L;
    until.tv_sec += until.tv_nsec / 1000000000L;
    until.tv_nsec %= 1000000000L;
    while (sem_timedwait(&tick_signal, &until) != 0 && errno == EINTR) {
    }
    return true;
}
