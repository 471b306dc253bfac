// The input of a replay: mouse and key events, each due before a numbered
// update of the level.
#pragma once

#include <string>
#include <vector>

enum replay_event_kind { EVENT_MOVE, EVENT_BUTTON, EVENT_KEY };

struct replay_event {
    long update;             // 0-based update before which it applies
    replay_event_kind kind;
    int x, y;                // EVENT_MOVE
    int key;                 // EVENT_KEY: Allegro key index
    bool down;               // EVENT_BUTTON, EVENT_KEY
};

// Reads "<update> <event>" lines: "move X Y", "down", "up", "key A|F1|ESC
// down|up"; blank lines and text after '#' are ignored and the update
// numbers never decrease. False with a message naming the line otherwise.
bool read_replay_input(const char* path, std::vector<replay_event>& events, std::string& error);

// Puts one event into Allegro's mouse and key variables, where the game
// reads its input.
void apply_replay_event(const replay_event& e);

// One event as an input line reads it ("120 move 320 240"), without the
// line end: the replay tool reads back what the solver writes.
std::string format_replay_event(const replay_event& e);
