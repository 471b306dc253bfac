#include "shell/leaving.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include "shell/preferences.h"

static std::atomic<int> pending{LEAVE_NONE};
static std::atomic<bool> taken{false};
static std::atomic<bool> close_guard{false};
static std::atomic<bool> preferences_written{false};
static sem_t wake_watchdog;
static void (*program_shut_down)() = nullptr;

void request_leave(int reason)
{
    int none = LEAVE_NONE;
    // A signal outranks a close request that a screen is still holding.
    if (!pending.compare_exchange_strong(none, reason) && reason == LEAVE_SIGNAL)
        pending.store(LEAVE_SIGNAL);
    sem_post(&wake_watchdog);
}

int pending_leave()
{
    return pending.load();
}

void cancel_leave_request()
{
    pending.store(LEAVE_NONE);
}

void set_close_guard(bool on)
{
    close_guard.store(on);
}

static bool held_by_guard(int reason)
{
    return reason == LEAVE_CLOSE && close_guard.load();
}

void check_leave_request()
{
    int reason = pending.load();
    if (reason == LEAVE_NONE || held_by_guard(reason))
        return;
    leave_program_now(0);
}

static void write_preferences_once()
{
    if (!preferences_written.exchange(true))
        save_preferences();
}

void leave_program_now(int status)
{
    taken.store(true);
    if (program_shut_down) {
        // The shutdown writes the preferences itself, last of all.
        preferences_written.store(true);
        program_shut_down();
    } else {
        write_preferences_once();
    }
    std::exit(status);
}

void leave_after_display_lost(const char* why)
{
    std::fprintf(stderr, "kegton: %s; leaving\n", why);
    write_preferences_once();
    _exit(1);
}

static void sleep_ms(int ms)
{
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

// Sleeps until a request comes. The main thread normally takes it within a
// frame; if it has not after 700 ms (busy, or inside one of the library's
// own dialogs), or has taken it but not finished within two seconds more,
// the watchdog leaves in its place.
static void* watchdog(void*)
{
    for (;;) {
        while (sem_wait(&wake_watchdog) != 0) {
        }
        int waited = 0;
        while (waited < 700 && !taken.load()) {
            if (pending.load() == LEAVE_NONE || held_by_guard(pending.load()))
                break;
            sleep_ms(20);
            waited += 20;
        }
        int reason = pending.load();
        if (reason == LEAVE_NONE || (held_by_guard(reason) && !taken.load()))
            continue;
        if (taken.load())
            sleep_ms(2000);
        write_preferences_once();
        _exit(0);
    }
    return nullptr;
}

static void on_signal(int)
{
    request_leave(LEAVE_SIGNAL);
}

void install_leave_handlers(void (*shut_down)())
{
    program_shut_down = shut_down;
    sem_init(&wake_watchdog, 0, 0);
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &action, nullptr);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, watchdog, nullptr) == 0)
        pthread_detach(thread);
}
