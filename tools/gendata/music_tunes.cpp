// The three tunes. Each pattern is four bars of sixteen rows over a chord
// progression: bass on channel 0, kick and snare alternating on the beat on
// channel 1 (the title's logo bounces to it), hats on 2, the melody on 3, a
// three-voice pad on 4 to 6, and bell arpeggios, crashes and snare fills on
// 7. Melodies are written as one token per row: a note ("G#5"), "." to let
// it ring, "-" to release it.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "tools/gendata/music.h"

namespace {

enum { CH_BASS, CH_BEAT, CH_HATS, CH_LEAD, CH_PAD1, CH_PAD2, CH_PAD3, CH_EXTRA, CHANNELS };
const int bar_rows = 16;
const int bars = 4;

// MIDI-style note number of "C4", "G#5", "Bb3" (C4 = 60).
int note_number(const std::string& name)
{
    static const int offsets[7] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
    int n = offsets[std::toupper(name[0]) - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#') { n++; i++; }
    else if (i < name.size() && name[i] == 'b') { n--; i++; }
    return n + 12 * (std::atoi(name.c_str() + i) + 1);
}

int xm_note(int number) { return number - 11; }   // XM 49 = C-4 = 60
int volume(int v) { return 0x10 + v; }

struct chord {
    int root;     // pitch class
    bool minor;
};

chord parse_chord(const std::string& name)
{
    return {note_number(name.substr(0, name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1) + "4") % 12,
            name.back() == 'm'};
}

// The chord's three tones placed between F#3 and F4, so that the pad moves
// by small steps from chord to chord; sorted upwards.
void voice_chord(chord c, int tones[3])
{
    int pcs[3] = {c.root, (c.root + (c.minor ? 3 : 4)) % 12, (c.root + 7) % 12};
    for (int i = 0; i < 3; i++) {
        int n = 48 + pcs[i];
        while (n < 54)
            n += 12;
        tones[i] = n;
    }
    std::sort(tones, tones + 3);
}

std::vector<std::string> tokens(const char* text)
{
    std::vector<std::string> out;
    std::istringstream in(text ? text : "");
    std::string t;
    while (in >> t)
        out.push_back(t);
    return out;
}

// How the beat channel plays: kick and snare on every beat, the kick alone
// on beats one and three at half strength (the quiet passages: the title's
// logo still has a beat to follow), or nothing.
enum beat_kind { BEAT_FULL, BEAT_SOFT, BEAT_NONE };

struct section {
    const char* chords[bars];
    const char* melody[bars];   // null: no melody in that bar
    const char* bass;           // tokens: R root, r octave up, 5 fifth, 3 third, - release, .
    const char* hats;           // one character a row: h, H accented, .; null: none
    int lead = INS_LEAD;
    int lead_volume = 40;
    int transpose = 0;          // the melody's octave for its instrument
    int key = 0;                // semitones the whole section is moved by
    beat_kind beat = BEAT_FULL;
    int bass_volume = 36;
    int pad_volume = 16;
    bool pad = true;
    bool arp = false;
    bool crash = false;
    bool fill = false;          // a snare fill at the end of the last bar
};

void set(xm_pattern& p, int row, int channel, int note, int instrument, int vol)
{
    xm_cell& c = p.at(row, channel);
    c.note = static_cast<uint8_t>(note);
    c.instrument = static_cast<uint8_t>(instrument);
    c.volume = static_cast<uint8_t>(vol ? volume(vol) : 0);
}

void key_off(xm_pattern& p, int row, int channel)
{
    p.at(row, channel).note = XM_KEY_OFF;
}

void add_beat(xm_pattern& p, int row0, beat_kind kind)
{
    for (int beat = 0; beat < 4 && kind != BEAT_NONE; beat++) {
        bool kick = beat % 2 == 0;
        if (kind == BEAT_SOFT && kick)
            set(p, row0 + beat * 4, CH_BEAT, xm_note(60), INS_KICK, 22);
        else if (kind == BEAT_FULL)
            set(p, row0 + beat * 4, CH_BEAT, xm_note(60), kick ? INS_KICK : INS_SNARE, kick ? 60 : 46);
    }
}

void add_hats(xm_pattern& p, int row0, const char* hats)
{
    for (int r = 0; hats && r < bar_rows && hats[r]; r++)
        if (hats[r] == 'h' || hats[r] == 'H')
            set(p, row0 + r, CH_HATS, xm_note(60), INS_HAT, hats[r] == 'H' ? 46 : 30);
}

void add_bass(xm_pattern& p, int row0, chord c, const char* pattern, int vol)
{
    std::vector<std::string> t = tokens(pattern);
    int root = 36 + c.root;
    for (int r = 0; r < bar_rows && r < static_cast<int>(t.size()); r++) {
        const std::string& s = t[r];
        int n = s == "R" ? root : s == "r" ? root + 12 : s == "5" ? root + 7 : s == "3" ? root + (c.minor ? 3 : 4) : 0;
        if (n)
            set(p, row0 + r, CH_BASS, xm_note(n), INS_BASS, vol);
        else if (s == "-")
            key_off(p, row0 + r, CH_BASS);
    }
}

void add_pad(xm_pattern& p, int row0, chord c, int vol)
{
    int tones[3];
    voice_chord(c, tones);
    for (int i = 0; i < 3; i++) {
        set(p, row0, CH_PAD1 + i, xm_note(tones[i]), INS_PAD, vol);
        key_off(p, row0 + bar_rows - 1, CH_PAD1 + i);
    }
}

void add_arp(xm_pattern& p, int row0, chord c, bool skip_first)
{
    int tones[3];
    voice_chord(c, tones);
    static const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int i = 0; i < 8; i++) {
        if (i == 0 && skip_first)
            continue;
        int octave = i >= 4 ? 24 : 12;
        set(p, row0 + i * 2, CH_EXTRA, xm_note(tones[order[i]] + octave), INS_BELL, 22);
    }
}

void add_melody(xm_pattern& p, int row0, const section& s, const char* bar)
{
    std::vector<std::string> t = tokens(bar);
    for (int r = 0; r < bar_rows && r < static_cast<int>(t.size()); r++) {
        if (t[r] == "-")
            key_off(p, row0 + r, CH_LEAD);
        else if (t[r] != ".")
            set(p, row0 + r, CH_LEAD, xm_note(note_number(t[r]) + s.transpose + s.key), s.lead, s.lead_volume);
    }
}

void add_fill(xm_pattern& p, int row0)
{
    static const int rows[] = {10, 12, 13, 14, 15};
    static const int vols[] = {24, 30, 36, 42, 50};
    for (int i = 0; i < 5; i++)
        set(p, row0 + rows[i], CH_EXTRA, xm_note(60), INS_SNARE, vols[i]);
}

xm_pattern build(const section& s)
{
    xm_pattern p(bars * bar_rows, CHANNELS);
    for (int b = 0; b < bars; b++) {
        const int row0 = b * bar_rows;
        chord c = parse_chord(s.chords[b]);
        c.root = (c.root + s.key + 12) % 12;
        add_beat(p, row0, s.beat);
        add_hats(p, row0, s.hats);
        add_bass(p, row0, c, s.bass, s.bass_volume);
        if (s.pad)
            add_pad(p, row0, c, s.pad_volume);
        if (s.arp)
            add_arp(p, row0, c, b == 0 && s.crash);
        if (s.melody[b])
            add_melody(p, row0, s, s.melody[b]);
    }
    if (s.crash)
        set(p, 0, CH_EXTRA, xm_note(60), INS_CRASH, 36);
    if (s.fill)
        add_fill(p, (bars - 1) * bar_rows);
    return p;
}

xm_module tune(const char* name, int bpm, std::initializer_list<section> sections, std::vector<int> order,
               int restart)
{
    xm_module m;
    m.name = name;
    m.channels = CHANNELS;
    m.speed = 6;
    m.bpm = bpm;
    m.order = std::move(order);
    m.restart = restart;
    for (const section& s : sections)
        m.patterns.push_back(build(s));
    m.instruments = music_instruments();
    return m;
}

section with(section s, int lead, int lead_volume, int transpose)
{
    s.lead = lead;
    s.lead_volume = lead_volume;
    s.transpose = transpose;
    return s;
}

// The passage moved into another key, everything with it.
section in_key(section s, int key)
{
    s.key = key;
    return s;
}

// A thin passage: no hats, a soft beat or none, a light bass under a
// fuller pad, the melody on the bell.
section quiet(section s, beat_kind beat)
{
    s.beat = beat;
    s.hats = nullptr;
    s.bass = "R . . . . . . . 5 . . . . . . .";
    s.bass_volume = 18;
    s.pad_volume = 11;
    s.lead = INS_BELL;
    s.lead_volume = 28;
    s.transpose = 0;
    s.arp = s.crash = s.fill = false;
    return s;
}

// The fullest passage: bell arpeggios, a crash on the downbeat, melody,
// bass and pad louder.
section full(section s)
{
    s.arp = s.crash = true;
    s.lead_volume += 10;
    s.bass_volume = 46;
    s.pad_volume = 22;
    return s;
}

}  // namespace

// Title and menus: bright and quick, C major, a pop progression. A (verse)
// and B (bridge), a quiet passage over a soft kick (the menu's logo keeps a
// beat to bounce to), then A and B again a tone higher, in D, at full
// strength, and the bridge home to C, which leads back into A.
xm_module intro_tune()
{
    const char* bass = "R . r . R . r . R . r . R . r .";
    const char* hats = "h.H.h.H.h.H.h.Hh";
    section intro{{"C", "G", "Am", "F"}, {}, bass, hats};
    intro.arp = intro.crash = true;
    section a1{{"C", "G", "Am", "F"},
               {"E5 . G5 . C6 . . . B5 . C6 . G5 . . .", "D5 . G5 . B5 . . . A5 . B5 . D6 . . .",
                "C6 . B5 . A5 . . . E5 . A5 . C6 . . .", "A5 . G5 . F5 . . . G5 . A5 . C6 . - ."},
               bass, hats};
    section a2{{"C", "G", "Am", "F"},
               {"G5 . . . E5 . G5 . C6 . . . D6 . E6 .", "D6 . . . B5 . G5 . D6 . . . C6 . B5 .",
                "C6 . . . A5 . E5 . A5 . B5 . C6 . E6 .", "D6 . C6 . A5 . F5 . G5 . . . - . . ."},
               bass, hats};
    a2.arp = true;
    section b{{"F", "G", "Em", "Am"},
              {"A5 . . . C6 . . . F6 . . . E6 . C6 .", "D6 . . . B5 . . . G5 . . . A5 . B5 .",
               "G5 . . . B5 . . . E6 . . . D6 . B5 .", "C6 . . . . . . . A5 . . . - . . ."},
              "R . r . R . r . R . r . R . 5 .", hats};
    b.crash = true;
    section c{{"Dm", "G", "C", "G"},
              {"F5 . A5 . D6 . . . C6 . A5 . F5 . A5 .", "G5 . B5 . D6 . . . F6 . E6 . D6 . B5 .",
               "C6 . . . . . . . G5 . E5 . G5 . . .", "B5 . . . D6 . . . G5 . . . - . . ."},
              bass, hats};
    c.arp = c.fill = true;
    section q1 = quiet(section{{"Am", "F", "C", "G"},
                               {"E5 . . . . . . . A5 . . . G5 . . .", "F5 . . . . . . . C5 . . . . . . .",
                                "E5 . . . . . . . G5 . . . C6 . . .", "B5 . . . . . . . D5 . . . - . . ."},
                               bass, hats},
                       BEAT_SOFT);
    section q2 = quiet(section{{"Dm", "Am", "F", "G"},
                               {"F5 . . . A5 . . . D6 . . . C6 . . .", "C6 . . . B5 . . . A5 . . . E5 . . .",
                                "F5 . . . A5 . . . C6 . . . A5 . . .", "B5 . . . D6 . . . G5 . . . - . . ."},
                               bass, hats},
                       BEAT_SOFT);
    q2.hats = "h.......h.......";
    q2.arp = q2.fill = true;
    return tune("Kegton title", 140,
                {intro, a1, a2, b, c, q1, q2, full(in_key(a1, 2)), full(in_key(a2, 2)), full(in_key(b, 2))},
                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 4}, 1);
}

// During the levels: steady and unobtrusive, A minor, sparse melody. After
// the A and B sections a drumless passage on the bell, then A and B in
// D minor (the B section's D minor is the way there and back) and A again
// in full.
xm_module ingame_tune()
{
    const char* bass = "R . . . R . . . R . . . R . 5 .";
    const char* hats = "h.h.h.h.h.h.h.h.";
    section intro{{"Am", "F", "C", "G"}, {}, bass, hats};
    intro.arp = true;
    section x1{{"Am", "F", "C", "G"},
               {"A5 . . . . . . . C6 . . . B5 . A5 .", "A5 . . . . . . . - . . . F5 . A5 .",
                "G5 . . . . . . . E5 . . . G5 . C6 .", "B5 . . . . . . . - . . . . . . ."},
               bass, hats};
    section y1{{"Dm", "Am", "E", "Am"},
               {"F5 . . . A5 . . . D6 . . . C6 . . .", "C6 . . . B5 . . . A5 . . . E5 . . .",
                "G#5 . . . B5 . . . E6 . . . D6 . B5 .", "A5 . . . . . . . . . . . - . . ."},
               bass, hats};
    section x2{{"Am", "F", "C", "G"},
               {"E6 . . . D6 . C6 . B5 . . . A5 . . .", "C6 . . . A5 . . . F5 . . . A5 . . .",
                "G5 . . . C6 . . . E6 . . . D6 . C6 .", "D6 . . . . . . . B5 . . . - . . ."},
               bass, hats};
    x2.arp = true;
    section y2{{"Dm", "Am", "E", "Am"}, {}, "R . . . R . r . R . . . R . 5 .", hats};
    y2.arp = y2.fill = true;
    section q1 = quiet(section{{"Am", "Em", "F", "E"},
                               {"C6 . . . . . . . B5 . . . A5 . . .", "G5 . . . . . . . E5 . . . . . . .",
                                "A5 . . . . . . . C6 . . . F5 . . .", "G#5 . . . . . . . B5 . . . - . . ."},
                               bass, hats},
                       BEAT_NONE);
    section q2 = quiet(section{{"Dm", "Am", "Bb", "E"},
                               {"D6 . . . . . . . F5 . . . A5 . . .", "E5 . . . . . . . C6 . . . B5 . . .",
                                "D6 . . . . . . . Bb5 . . . F5 . . .", "E5 . . . G#5 . . . B5 . . . - . . ."},
                               bass, hats},
                       BEAT_NONE);
    q2.arp = q2.fill = true;
    section a = with(x1, INS_LEAD, 34, 0), b = with(y1, INS_LEAD, 34, 0);
    return tune("Kegton in game", 112,
                {with(intro, INS_LEAD, 34, 0), a, b, with(x2, INS_LEAD, 34, 0), with(y2, INS_LEAD, 34, 0), q1, q2,
                 in_key(a, 5), in_key(b, 5), full(with(x2, INS_LEAD, 34, 0))},
                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 4}, 1);
}

// Ending and high scores: a fanfare on brass over a march, then a quiet
// interlude in F on the bell, and the fanfare once more a tone higher, in
// D, at full strength, before the march leads home to C.
xm_module highsc_tune()
{
    const char* bass = "R . . R R . . . 5 . . 5 5 . r .";
    const char* hats = "H.h.H.h.H.h.H.hh";
    const char* fanfare1[bars] = {"G5 . . G5 C6 . . . E6 . . . G6 . . .", "F6 . . . E6 . . . C6 . . . A5 . . .",
                                  "B5 . . B5 D6 . . . G6 . . . F6 . D6 .", "E6 . . . . . . . C6 . . . - . . ."};
    const char* fanfare2[bars] = {"E6 . . E6 E6 . . . C6 . . . A5 . C6 .", "F6 . . . A6 . . . F6 . . . C6 . . .",
                                  "D6 . . . G6 . . . B5 . . . D6 . . .", "C6 . . . E6 . . . G6 . . . . . - ."};
    section intro{{"C", "F", "G", "C"}, {}, bass, hats};
    intro.crash = intro.fill = true;
    section p1{{"C", "F", "G", "C"}, {fanfare1[0], fanfare1[1], fanfare1[2], fanfare1[3]}, bass, hats};
    section q1{{"Am", "F", "G", "C"}, {fanfare2[0], fanfare2[1], fanfare2[2], fanfare2[3]}, bass, hats};
    q1.fill = true;
    section p2 = p1;
    p2.arp = true;
    section q2 = q1;
    q2.arp = q2.crash = true;
    section r1 = quiet(section{{"F", "Dm", "Bb", "C"},
                               {"A5 . . . C6 . . . F6 . . . . . . .", "F6 . . . E6 . . . D6 . . . A5 . . .",
                                "Bb5 . . . D6 . . . F6 . . . D6 . . .", "C6 . . . . . . . E6 . . . - . . ."},
                               bass, hats},
                       BEAT_NONE);
    section r2 = quiet(section{{"F", "Dm", "G", "C"},
                               {"F5 . . . A5 . . . C6 . . . A5 . . .", "D6 . . . . . . . A5 . . . F5 . . .",
                                "G5 . . . B5 . . . D6 . . . B5 . . .", "C6 . . . . . . . G5 . . . - . . ."},
                               bass, hats},
                       BEAT_SOFT);
    r2.hats = "h...h...h...h...";
    r2.arp = r2.fill = true;
    auto brass = [](section s) { return with(s, INS_BRASS, 42, -12); };
    return tune("Kegton high scores", 120,
                {intro, brass(p1), brass(q1), brass(p2), brass(q2), r1, r2, full(in_key(brass(p1), 2)),
                 full(in_key(brass(q1), 2))},
                {0, 1, 2, 3, 4, 5, 6, 7, 8, 4}, 1);
}
