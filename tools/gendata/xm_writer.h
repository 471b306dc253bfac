// A small writer of FastTracker 2 extended modules (XM): the game's music is
// composed in code (tools/gendata/music_*.cpp) and saved in this format,
// which the module player reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum { XM_KEY_OFF = 97, XM_MAX_ENVELOPE_POINTS = 12 };

// One cell of a pattern. note: 0 none, 1 = C-0 .. 96, XM_KEY_OFF;
// instrument 1-based (0 none); volume the volume column (0 none,
// 0x10 + 0..64 sets the volume); effect and param as in the tracker.
struct xm_cell {
    uint8_t note = 0;
    uint8_t instrument = 0;
    uint8_t volume = 0;
    uint8_t effect = 0;
    uint8_t param = 0;
};

struct xm_pattern {
    int rows = 64;
    int channels = 0;
    std::vector<xm_cell> cells;   // row-major
    xm_pattern(int rows_, int channels_) : rows(rows_), channels(channels_), cells(rows_ * channels_) {}
    xm_cell& at(int row, int channel) { return cells[row * channels + channel]; }
};

// A volume envelope: points of (tick, volume 0..64); sustain is the index
// of the point held until key-off, or -1.
struct xm_envelope {
    std::vector<std::pair<int, int>> points;
    int sustain = -1;
};

// One instrument with a single 16-bit sample.
struct xm_instrument {
    std::string name;
    std::vector<int16_t> sample;
    int loop_start = 0;      // in sample frames
    int loop_length = 0;     // 0: no loop
    int volume = 64;         // 0..64
    int panning = 128;       // 0..255
    int relative_note = 0;   // semitones; +24 makes C-4 play at 4 * 8363 Hz
    int finetune = 0;        // -128..127
    xm_envelope envelope;    // no points: no envelope
    int fadeout = 0;         // after key-off, 0..4095
};

struct xm_module {
    std::string name;
    int channels = 8;
    int speed = 6;       // ticks per row
    int bpm = 125;
    int restart = 0;     // order position the tune loops back to
    std::vector<int> order;
    std::vector<xm_pattern> patterns;
    std::vector<xm_instrument> instruments;
};

// Writes the module; false if the file cannot be written.
bool write_xm(const xm_module& module, const std::string& path);
