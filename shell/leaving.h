// Every way out of the program other than the menu's leave item: the
// window's close button, the signals a desktop or a terminal sends
// (SIGTERM, SIGINT, SIGHUP) and a lost connection to the display.
//
// Requests are only recorded where they arrive (a signal handler or the
// library's input thread); the main thread acts on them at its next wait
// (yield_cpu), where it shuts down exactly as the leave item does and exits
// with status 0. A watchdog thread makes sure a request is carried out
// within about a second even if the main thread is busy elsewhere: it then
// writes the preferences itself and ends the process.
#pragma once

enum leave_reason {
    LEAVE_NONE = 0,
    LEAVE_CLOSE = 1,  // the window manager's close request
    LEAVE_SIGNAL = 2, // SIGTERM, SIGINT or SIGHUP
};

// Installs the signal handlers and starts the watchdog. Called once after
// the library is installed (it sets handlers of its own for these signals).
void install_leave_handlers(void (*shut_down)());

// Safe from signal handlers and other threads.
void request_leave(int reason);
int pending_leave();
void cancel_leave_request();

// While set, a close request waits for the screen that set it (the level
// editor asks before throwing away unsaved changes); signals still leave.
void set_close_guard(bool on);

// Main thread: leaves if a request is pending and nothing holds it.
void check_leave_request();

// Main thread: shuts down as the leave item does and ends the process.
[[noreturn]] void leave_program_now(int status);

// Any thread, when the display is gone: writes the preferences and ends the
// process at once with status 1 (the library cannot be shut down cleanly
// without its display).
[[noreturn]] void leave_after_display_lost(const char* why);
