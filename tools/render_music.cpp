// kegton-render-music TUNE SECONDS [OUT.WAV]: plays a tune through the
// game's own module player without a sound card and reports, per second,
// the level of the mix and the samples heard on the beat channel (1); with
// OUT.WAV it also writes the mix (44100 Hz, stereo, 16-bit) for a look at
// its waveform. TUNE is a module file or a datafile object such as
// "KDATA\MUSIC.DAT#INTRO.XM" (opened with the program's datafile password).
#include <allegro.h>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "build_config.h"
#include "shell/mod_player.h"

static void put_le(FILE* f, unsigned v, int bytes)
{
    for (int i = 0; i < bytes; i++)
        std::fputc((v >> (8 * i)) & 0xff, f);
}

static void write_wav(const char* path, const std::vector<int16_t>& pcm)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return;
    unsigned bytes = static_cast<unsigned>(pcm.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put_le(f, 36 + bytes, 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put_le(f, 16, 4);
    put_le(f, 1, 2);
    put_le(f, 2, 2);
    put_le(f, 44100, 4);
    put_le(f, 44100 * 4, 4);
    put_le(f, 4, 2);
    put_le(f, 16, 2);
    std::fwrite("data", 1, 4, f);
    put_le(f, bytes, 4);
    for (int16_t s : pcm)
        put_le(f, static_cast<uint16_t>(s), 2);
    std::fclose(f);
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kegton-render-music TUNE SECONDS [OUT.WAV]\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    install_mod(12);
    packfile_password(KEGTON_DATAFILE_PASSWORD);
    mod_tune* tune = load_mod(argv[1]);
    packfile_password(nullptr);
    if (!tune) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    std::printf("title \"%s\"\n", mod_tune_title(tune));
    play_mod(tune, 1);
    set_mod_volume(255);

    const int seconds = std::atoi(argv[2]);
    const int block = 441;   // 10 ms
    std::vector<uint16_t> buffer(block * 2);
    std::vector<int16_t> pcm;
    int clipped = 0;
    for (int s = 0; s < seconds; s++) {
        double sum = 0, peak = 0;
        std::set<int> beat;
        for (int b = 0; b < 100; b++) {
            render_mod(buffer.data(), block);
            beat.insert(mod_channel_sample(1));
            for (uint16_t u : buffer) {
                int v = static_cast<int>(u) - 0x8000;
                pcm.push_back(static_cast<int16_t>(v));
                sum += double(v) * v;
                peak = std::max(peak, std::fabs(double(v)));
                clipped += v <= -32767 || v >= 32767;
            }
        }
        double rms = std::sqrt(sum / (100.0 * block * 2));
        std::printf("%3d s  rms %6.1f dBFS  peak %6.1f dBFS  beat samples", s, 20 * std::log10(rms / 32768 + 1e-9),
                    20 * std::log10(peak / 32768 + 1e-9));
        for (int x : beat)
            std::printf(" %d", x);
        std::printf("\n");
    }
    std::printf("clipped samples: %d\n", clipped);
    if (argc > 3)
        write_wav(argv[3], pcm);
    stop_mod();
    destroy_mod(tune);
    return 0;
}
END_OF_MAIN()
