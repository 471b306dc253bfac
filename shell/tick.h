// The 60 Hz tick. The timer thread only raises tick_count; every screen that
// keeps time consumes it on the main thread. Both sides are atomic so that a
// tick arriving while a consumer lowers or resets the counter is never lost.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> tick_count;

// Timer callback, installed at BPS_TO_TIMER(60).
void tick_handler();

// Start-up and shutdown of the tick (tick_count is reset to 0 on install).
void install_tick();
void remove_tick();

// Sleeps until the next tick (or at most the given time); false, at once,
// when the tick is not running (tools and tests without a timer).
bool sleep_until_tick(int most_ms);

// Consumer side.
inline void consume_tick() { tick_count.fetch_sub(1); }
inline int32_t take_ticks() { return tick_count.exchange(0); }
inline void reset_ticks() { tick_count.store(0); }
