/*
 * Sets a level up and runs its updates headless. Before each update, every event due by then is
 * written into Allegro's input variables. play_replay_events needs set_up_replay_level first, or
 * restart_replay_state once the caller has restored the model.
 */
#include "tools/replay/replay_run.h"

#include <allegro.h>
#include <cstring>

#include "game/board.h"
#include "game/level_logic.h"

long replay_current_update = 0;

bool set_up_replay_level(const char* path)
{
    reset_level();
    if (load_game_level(path) != 0)
        return false;
    restart_replay_state();
    return true;
}

void restart_replay_state()
{
    score = 0;
    run_level_number = -1;
    score_to_beat = 9999999;
    start_level_state();
}

int play_replay_events(const std::vector<replay_event>& events, long max_updates, long& updates,
                       void (*after_update)(long update))
{
    size_t next_event = 0;
    mouse_x = mouse_y = mouse_b = 0;
    // Clears every key so that nothing held in an earlier play carries over.
    std::memset(const_cast<char*>(key), 0, KEY_MAX);
    for (updates = 0; updates < max_updates;) {
        // Events numbered 0 apply before the first update; events sharing a number apply in list
        // order.
        while (next_event < events.size() && events[next_event].update <= updates)
            apply_replay_event(events[next_event++]);
        replay_current_update = updates;
        int result = update_level();
        // Counted before the result check, so a level that ends on its first update reports 1,
        // while after_update gets the 0-based number.
        updates++;
        if (result != LEVEL_GOES_ON)
            return result;
        if (after_update)
            after_update(updates - 1);
    }
    return LEVEL_GOES_ON;
}
