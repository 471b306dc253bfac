/*
 * Reads a replay input file into events, puts events into Allegro's input variables and writes
 * them back as lines. Each line is cut at '#' and split on whitespace. The first word is the
 * update number, and parse_event picks the event form from the first remaining word and the word
 * count, then calls the small parsers. replay_keys serves both reading and formatting, so a key
 * name is read back as the same index it was written from.
 */
#include "tools/replay/replay_input.h"

#include <allegro.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

// strtol stops at the first character it cannot use, so checking *end refuses "12x", and errno
// catches values beyond long. The empty check is needed because strtol would leave end on the '\0'
// and the empty word would pass as 0.
static bool parse_long(const std::string& word, long& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(word.c_str(), &end, 10);
    return *end == '\0' && errno == 0;
}

static bool parse_coordinate(const std::string& word, int& value)
{
    long v;
    // Only values from INT_MIN/2 to INT_MAX/2 are taken, so "2000000000" is refused even though it
    // fits an int.
    if (!parse_long(word, v) || v < INT_MIN / 2 || v > INT_MAX / 2)
        return false;
    value = static_cast<int>(v);
    return true;
}

static bool parse_state(const std::string& word, bool& down)
{
    if (word == "down" || word == "up") {
        down = word == "down";
        return true;
    }
    return false;
}

// A key index missing from this table is formatted as "N # unknown event". Reading that line back
// fails, because only the update number is left before the '#'.
static const struct { const char* name; int index; } replay_keys[] = {
    {"A", KEY_A}, {"F1", KEY_F1}, {"ESC", KEY_ESC},
};

static bool parse_key(const std::string& word, int& key_index)
{
    for (const auto& k : replay_keys) {
        if (word == k.name) {
            key_index = k.index;
            return true;
        }
    }
    return false;
}

// The event words after the update number.
static bool parse_event(const std::vector<std::string>& w, replay_event& e)
{
    if (w.empty())
        return false;
    // Each form needs an exact word count, so "move 5" or "down now" are refused.
    if (w[0] == "move" && w.size() == 3) {
        e.kind = EVENT_MOVE;
        return parse_coordinate(w[1], e.x) && parse_coordinate(w[2], e.y);
    }
    if ((w[0] == "down" || w[0] == "up") && w.size() == 1) {
        e.kind = EVENT_BUTTON;
        return parse_state(w[0], e.down);
    }
    if (w[0] == "key" && w.size() == 3) {
        e.kind = EVENT_KEY;
        return parse_key(w[1], e.key) && parse_state(w[2], e.down);
    }
    return false;
}

static std::string trimmed(const std::string& line)
{
    // Only trailing whitespace is cut, for the error message. A line of nothing but whitespace
    // gives an empty string.
    size_t end = line.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

bool read_replay_input(const char* path, std::vector<replay_event>& events, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = std::string("cannot read the input file ") + path;
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        // Text after the first '#' is dropped before splitting. A comment-only or blank line gives
        // no words and is skipped, but it still counts toward the line numbers in messages.
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        replay_event e{};
        long update;
        bool ok = parse_long(w[0], update) && update >= 0 &&
                  parse_event(std::vector<std::string>(w.begin() + 1, w.end()), e);
        // Equal update numbers are allowed, so several events can share one update and keep their
        // file order. Only a strictly smaller number stops the read.
        if (ok && !events.empty() && update < events.back().update) {
            error = "input line " + std::to_string(number) + ": update numbers must not decrease";
            return false;
        }
        if (!ok) {
            error = "input line " + std::to_string(number) + ": cannot read \"" + trimmed(line) + "\"";
            return false;
        }
        // Events from earlier lines stay in `events` when a later line fails and false is
        // returned.
        e.update = update;
        events.push_back(e);
    }
    return true;
}

void apply_replay_event(const replay_event& e)
{
    switch (e.kind) {
    case EVENT_MOVE:
        mouse_x = e.x;
        mouse_y = e.y;
        break;
    case EVENT_BUTTON:
        // Only bit 0 changes; any other button bits already set are kept.
        mouse_b = e.down ? (mouse_b | 1) : (mouse_b & ~1);
        break;
    case EVENT_KEY:
        key[e.key] = e.down ? 1 : 0;
        break;
    }
}

std::string format_replay_event(const replay_event& e)
{
    // Words come in the order read_replay_input expects, e.g. update 120 with a button press gives
    // "120 down".
    std::string line = std::to_string(e.update) + " ";
    const char* state = e.down ? "down" : "up";
    switch (e.kind) {
    case EVENT_MOVE:
        return line + "move " + std::to_string(e.x) + " " + std::to_string(e.y);
    case EVENT_BUTTON:
        return line + state;
    case EVENT_KEY:
        for (const auto& k : replay_keys)
            if (k.index == e.key)
                return line + "key " + k.name + " " + state;
        break;
    }
    return line + "# unknown event";
}
