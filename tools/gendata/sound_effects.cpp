// The game's sound effects, synthesised: short tones, sweeps and noise
// bursts with simple envelopes, one function per effect.
#include <cmath>
#include <cstdint>
#include <vector>

#include "shell/sound.h"
#include "tools/gendata/art.h"
#include "tools/gendata/gendata.h"

namespace {

// Sample rate of every effect; each time and length in seconds is multiplied by it to get a sample
// count, so voice(0.45) holds 9922 samples (0.45 × 22050 = 9922.5, truncated).
const double rate = 22050.0;

// A mono mix buffer: tone and noise add into out, so overlapping parts sum and anything beyond ±1
// is clipped only when pcm converts it.
struct voice {
    std::vector<double> out;
    explicit voice(double seconds) : out(static_cast<size_t>(seconds * rate), 0.0) {}

    // A tone from f0 to f1 Hz (exponential sweep) with an attack/decay
    // envelope; square_mix blends in a square wave for bite.
    void tone(double start, double length, double f0, double f1, double gain, double square_mix = 0.0)
    {
        // Start and length become a sample index and count; the loop stops at the buffer's end, so
        // a part running past it is cut off.
        size_t a = static_cast<size_t>(start * rate), n = static_cast<size_t>(length * rate);
        double phase = 0;
        for (size_t i = 0; i < n && a + i < out.size(); i++) {
            double t = i / double(n);
            // Exponential sweep: at fraction t the frequency is f0·(f1/f0)^t, so leave's 660→165
            // Hz passes 330 Hz halfway; phase is accumulated so the sweep has no jumps.
            double f = f0 * std::pow(f1 / f0, t);
            phase += 2 * M_PI * f / rate;
            // A linear attack over 4 ms (about 88 samples), times a decay that reaches zero at the
            // end of the part.
            double env = std::min(1.0, i / (0.004 * rate)) * std::pow(1 - t, 1.5);
            // The square wave is the sign of the sine; square_mix 0 gives a pure sine and 1 a pure
            // square.
            double s = std::sin(phase) * (1 - square_mix) + (std::sin(phase) > 0 ? 1 : -1) * square_mix;
            out[a + i] += gain * env * s;
        }
    }

    // Noise shaped by a falling envelope and a simple low-pass.
    void noise(double start, double length, double gain, double smoothing)
    {
        size_t a = static_cast<size_t>(start * rate), n = static_cast<size_t>(length * rate);
        // A fixed seed, so every call makes the same noise and each run writes the same sounds.
        uint32_t state = 12345;
        double lp = 0;
        for (size_t i = 0; i < n && a + i < out.size(); i++) {
            // Linear congruential step; unsigned arithmetic wraps modulo 2^32.
            state = state * 1664525u + 1013904223u;
            // Sixteen bits from bits 8..23, mapped from 0..65535 to -1 up to just under 1.
            double r = ((state >> 8) & 0xffff) / 32768.0 - 1.0;
            // One-pole low-pass: smoothing 1 passes the raw noise, smaller values give a duller
            // sound.
            lp += (r - lp) * smoothing;
            double t = i / double(n);
            out[a + i] += gain * lp * std::pow(1 - t, 2.0);
        }
    }

    // Clamps each sample to [-1, 1] and scales by 30000, leaving headroom below the 16-bit limit.
    std::vector<short> pcm() const
    {
        std::vector<short> s(out.size());
        for (size_t i = 0; i < out.size(); i++)
            s[i] = static_cast<short>(std::max(-1.0, std::min(1.0, out[i])) * 30000);
        return s;
    }
};

voice barrel_lost()
{
    voice v(0.45);
    v.noise(0, 0.4, 0.8, 0.25);
    v.tone(0, 0.35, 180, 60, 0.5, 0.3);
    return v;
}

// Two steady beeps, the second a fifth higher (1320/880 = 1.5), starting while the first still
// sounds.
voice barrel_scored()
{
    voice v(0.4);
    v.tone(0, 0.18, 880, 880, 0.45);
    v.tone(0.08, 0.3, 1320, 1320, 0.45);
    return v;
}

// Notes start 0.14 s apart; the last starts at 0.42 s and lasts 0.55 s, ending at 0.97 s inside
// the 1.0 s buffer.
voice fanfare()
{
    voice v(1.0);
    const double notes[4] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; i++)
        v.tone(i * 0.14, i == 3 ? 0.55 : 0.2, notes[i], notes[i], 0.35, 0.25);
    return v;
}

// The last of five notes starts at 0.44 s and ends at 1.04 s, inside the 1.1 s buffer.
voice level_won()
{
    voice v(1.1);
    const double notes[5] = {392, 523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 5; i++)
        v.tone(i * 0.11, i == 4 ? 0.6 : 0.16, notes[i], notes[i], 0.35, 0.15);
    return v;
}

voice leave()
{
    voice v(0.6);
    v.tone(0, 0.55, 660, 165, 0.5, 0.2);
    return v;
}

voice refused()
{
    voice v(0.18);
    v.tone(0, 0.17, 110, 100, 0.5, 0.8);
    return v;
}

voice hover()
{
    voice v(0.05);
    v.tone(0, 0.045, 2400, 2000, 0.3);
    return v;
}

voice released()
{
    voice v(0.2);
    v.tone(0, 0.18, 140, 55, 0.8);
    v.noise(0, 0.05, 0.3, 0.5);
    return v;
}

voice click()
{
    voice v(0.08);
    v.tone(0, 0.07, 1200, 700, 0.5, 0.3);
    return v;
}

// Notes 0.24 s long at 0.22 s steps overlap slightly; the last bends down 6% and ends at 1.16 s of
// 1.2 s.
voice level_lost()
{
    voice v(1.2);
    const double notes[4] = {392, 349.23, 311.13, 261.63};
    for (int i = 0; i < 4; i++)
        v.tone(i * 0.22, i == 3 ? 0.5 : 0.24, notes[i], notes[i] * (i == 3 ? 0.94 : 1.0), 0.4, 0.35);
    return v;
}

// Ties a sound index to its generator and to the name passed to add_wav.
struct effect_maker {
    int index;
    voice (*make)();
    const char* name;
};

const effect_maker effects[] = {
    {SFX_BARREL_LOST, barrel_lost, "SFX_LOST"},   {SFX_BARREL_SCORED, barrel_scored, "SFX_SCORED"},
    {SFX_FANFARE, fanfare, "SFX_FANFARE"},        {SFX_LEVEL_WON, level_won, "SFX_WON"},
    {SFX_LEAVE, leave, "SFX_LEAVE"},              {SFX_REFUSED, refused, "SFX_REFUSED"},
    {SFX_HOVER, hover, "SFX_HOVER"},              {SFX_BARREL_RELEASED, released, "SFX_RELEASED"},
    {SFX_CLICK, click, "SFX_CLICK"},              {SFX_LEVEL_LOST, level_lost, "SFX_LEVEL_LOST"},
};

}  // namespace

// Renders each table entry and adds it as a WAV whose file name carries the index, so index 3
// gives "sfx03.wav".
void add_sound_effects(manifest& m)
{
    for (const effect_maker& e : effects) {
        std::vector<short> pcm = e.make().pcm();
        char file[32];
        std::snprintf(file, sizeof file, "sfx%02d.wav", e.index);
        add_wav(m, pcm.data(), static_cast<int>(pcm.size()), file, e.name);
    }
}
