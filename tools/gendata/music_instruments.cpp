// The instrument bank. Pitched instruments are loops of whole cycles built
// from harmonics (so they loop without a click at any pitch), shaped by the
// tracker's volume envelope; two voices a few cents apart in one loop give
// pads and leads their width. Drums are one-shot sweeps and noise bursts.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/gendata/music.h"

namespace {

const double rate = 8363.0 * 4;   // sample rate of every instrument
const int cycle = 128;            // samples per cycle of the C-4 loops (261.3 Hz)

int16_t clip(double v)
{
    if (v > 1.0) v = 1.0;
    if (v < -1.0) v = -1.0;
    return static_cast<int16_t>(v * 32000);
}

// A loop of `cycles` cycles of the C-4 fundamental; amplitude(k) gives the
// k-th harmonic. detune_cycles > 0 adds a second voice that completes that
// many more cycles over the loop (a slow chorus).
std::vector<int16_t> harmonic_loop(int cycles, int harmonics, double (*amplitude)(int k), int detune_cycles, double gain)
{
    const int length = cycles * cycle;
    std::vector<double> out(length, 0.0);
    for (int k = 1; k <= harmonics; k++) {
        double a = amplitude(k);
        if (a == 0)
            continue;
        for (int i = 0; i < length; i++) {
            double t = static_cast<double>(i) / length;
            double v = std::sin(2 * M_PI * k * cycles * t + k * 0.7);
            if (detune_cycles)
                v = 0.5 * v + 0.5 * std::sin(2 * M_PI * k * (cycles + detune_cycles) * t + k * 1.9);
            out[i] += a * v;
        }
    }
    double peak = 1e-9;
    for (double v : out)
        peak = std::max(peak, std::fabs(v));
    std::vector<int16_t> s(length);
    for (int i = 0; i < length; i++)
        s[i] = clip(gain * out[i] / peak);
    return s;
}

double saw(int k) { return 1.0 / k; }
double soft_saw(int k) { return 1.0 / k * std::exp(-0.25 * k); }
double pulse(int k) { return k % 2 ? 1.0 / k : 0.35 / k; }   // a square with some even colour
double triangle(int k) { return k % 2 ? 1.0 / (k * k) : 0.1 / (k * k); }
double bell(int k) { return k == 1 ? 1.0 : k == 2 ? 0.3 : k == 4 ? 0.45 : k == 7 ? 0.12 : 0.0; }

xm_instrument looped(const char* name, std::vector<int16_t> loop, xm_envelope env, int fadeout, int panning)
{
    xm_instrument in;
    in.name = name;
    in.sample = std::move(loop);
    in.loop_start = 0;
    in.loop_length = static_cast<int>(in.sample.size());
    in.relative_note = 24;
    in.envelope = std::move(env);
    in.fadeout = fadeout;
    in.panning = panning;
    return in;
}

xm_instrument one_shot(const char* name, std::vector<double> v, int panning)
{
    xm_instrument in;
    in.name = name;
    for (double x : v)
        in.sample.push_back(clip(x));
    in.relative_note = 24;
    in.panning = panning;
    return in;
}

uint32_t noise_state = 22222;
double noise()
{
    noise_state = noise_state * 1664525u + 1013904223u;
    return ((noise_state >> 8) & 0xffff) / 32768.0 - 1.0;
}

std::vector<double> kick()
{
    std::vector<double> v(static_cast<size_t>(0.32 * rate));
    double phase = 0;
    for (size_t i = 0; i < v.size(); i++) {
        double t = i / rate;
        double f = 45 + 120 * std::exp(-t * 28);
        phase += 2 * M_PI * f / rate;
        double click = t < 0.004 ? noise() * (1 - t / 0.004) * 0.5 : 0;
        v[i] = 0.95 * std::sin(phase) * std::exp(-t * 9) + click;
    }
    return v;
}

std::vector<double> snare()
{
    std::vector<double> v(static_cast<size_t>(0.22 * rate));
    double phase = 0, lp = 0, hp_prev = 0;
    for (size_t i = 0; i < v.size(); i++) {
        double t = i / rate;
        phase += 2 * M_PI * (185 + 40 * std::exp(-t * 40)) / rate;
        double n = noise();
        lp += (n - lp) * 0.45;
        double band = lp - hp_prev * 0.6;
        hp_prev = lp;
        v[i] = 0.45 * std::sin(phase) * std::exp(-t * 30) + 0.75 * band * std::exp(-t * 17);
    }
    return v;
}

// Noise with its low end taken away: hats and cymbals.
std::vector<double> metal(double seconds, double decay, double gain)
{
    std::vector<double> v(static_cast<size_t>(seconds * rate));
    double prev = 0;
    for (size_t i = 0; i < v.size(); i++) {
        double t = i / rate;
        double n = noise();
        double hp = n - prev;
        prev = n;
        v[i] = gain * hp * std::exp(-t * decay) * std::min(1.0, t / 0.001);
    }
    return v;
}

xm_envelope envelope(std::initializer_list<std::pair<int, int>> points, int sustain)
{
    xm_envelope e;
    e.points = points;
    e.sustain = sustain;
    return e;
}

}  // namespace

std::vector<xm_instrument> music_instruments()
{
    std::vector<xm_instrument> bank;
    bank.push_back(looped("bass", harmonic_loop(1, 14, soft_saw, 0, 0.9),
                          envelope({{0, 64}, {4, 52}, {18, 38}, {24, 0}}, 2), 2000, 128));
    bank.push_back(looped("lead", harmonic_loop(128, 13, pulse, 1, 0.8),
                          envelope({{0, 20}, {2, 64}, {10, 50}, {16, 0}}, 2), 1200, 112));
    bank.push_back(looped("pad", harmonic_loop(128, 8, triangle, 2, 0.8),
                          envelope({{0, 0}, {14, 56}, {30, 46}, {50, 0}}, 2), 600, 128));
    bank.push_back(one_shot("hat", metal(0.06, 70, 0.7), 160));
    bank.push_back(one_shot("snare", snare(), 128));
    bank.push_back(one_shot("kick", kick(), 128));
    bank.push_back(looped("bell", harmonic_loop(1, 8, bell, 0, 0.8),
                          envelope({{0, 64}, {6, 34}, {24, 12}, {60, 0}}, -1), 800, 176));
    bank.push_back(looped("brass", harmonic_loop(128, 12, saw, 1, 0.8),
                          envelope({{0, 10}, {3, 58}, {8, 64}, {14, 52}, {20, 0}}, 3), 1000, 104));
    bank.push_back(one_shot("crash", metal(1.1, 3.5, 0.55), 96));
    return bank;
}
