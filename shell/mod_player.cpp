#include "shell/mod_player.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>
#include <xmp.h>

#include "shell/paths.h"

struct mod_tune {
    xmp_context context;
    char title[XMP_NAME_SIZE];
};

namespace {

const int stream_rate = 44100;
const int stream_frames = 1024;       // per half of the stream: 23 ms
const int refill_period_ms = 5;
const long largest_tune = 16L << 20;  // bytes; anything larger is not ours

// A libxmp context is not thread-safe, and the stream is refilled from the
// timer thread: every xmp_* call and every use of the state below happens
// under this lock.
std::mutex player_lock;
mod_tune* current = nullptr;   // the tune play_mod started
bool paused = false;
bool looping = true;
bool finished = false;         // a tune played once without looping ended
int volume = 255;
AUDIOSTREAM* stream = nullptr;
bool sound_ready = false;      // a digital sound driver is installed
bool installed = false;

void fill_silence(void* buffer, int frames)
{
    uint16_t* p = static_cast<uint16_t*>(buffer);
    for (int i = 0; i < frames * 2; i++)
        p[i] = 0x8000;
}

int render_locked(void* buffer, int frames)
{
    if (!current || paused || finished) {
        fill_silence(buffer, frames);
        return -1;
    }
    if (xmp_play_buffer(current->context, buffer, frames * 4, looping ? 0 : 1) != 0) {
        finished = true;
        fill_silence(buffer, frames);
        return -1;
    }
    return 0;
}

// Timer thread. A busy lock means the main thread is loading or starting a
// tune: skip this round rather than hold up the other timers (the tick).
void refill_stream()
{
    std::unique_lock<std::mutex> hold(player_lock, std::try_to_lock);
    if (!hold.owns_lock() || !stream)
        return;
    void* buffer = get_audio_stream_buffer(stream);
    if (!buffer)
        return;
    render_locked(buffer, stream_frames);
    free_audio_stream_buffer(stream);
}

void apply_volume_locked()
{
    if (current)
        xmp_set_player(current->context, XMP_PLAYER_VOLUME, volume * 100 / 255);
}

// The refill timer runs only while a stream plays, so that screens without
// music do not wake 200 times a second for nothing. Safe under the lock:
// the refill only tries the lock and never waits for it.
bool refilling = false;

void start_refill_locked()
{
    if (refilling || !stream)
        return;
    install_int_ex(refill_stream, MSEC_TO_TIMER(refill_period_ms));
    refilling = true;
}

void stop_refill_locked()
{
    if (!refilling)
        return;
    remove_int(refill_stream);
    refilling = false;
}

void stop_locked()
{
    if (current)
        xmp_end_player(current->context);
    current = nullptr;
    paused = false;
    stop_refill_locked();
    if (stream)
        stop_audio_stream(stream);
    stream = nullptr;
}

// Runs from allegro_exit before the sound and timer drivers go, so the
// refill never touches a removed driver.
void remove_mod()
{
    std::lock_guard<std::mutex> hold(player_lock);
    stop_locked();
    sound_ready = false;
    installed = false;
    _remove_exit_func(remove_mod);
}

bool read_whole(const char* path, std::vector<unsigned char>* bytes)
{
    PACKFILE* f = pack_fopen(to_host_path(path).text, F_READ);
    if (!f)
        return false;
    unsigned char chunk[16384];
    for (;;) {
        long got = pack_fread(chunk, sizeof chunk, f);
        if (got <= 0)
            break;
        bytes->insert(bytes->end(), chunk, chunk + got);
        if (static_cast<long>(bytes->size()) > largest_tune)
            break;
    }
    pack_fclose(f);
    return !bytes->empty() && static_cast<long>(bytes->size()) <= largest_tune;
}

}  // namespace

int install_mod(int channels)
{
    std::lock_guard<std::mutex> hold(player_lock);
    if (installed)
        return 0;
    installed = true;
    sound_ready = digi_driver && digi_driver->id != DIGI_NONE;
    if (sound_ready)
        _add_exit_func(remove_mod, "remove_mod");
    return 0;
}

mod_tune* load_mod(const char* path)
{
    std::vector<unsigned char> bytes;
    if (!path || !read_whole(path, &bytes))
        return nullptr;
    std::lock_guard<std::mutex> hold(player_lock);
    xmp_context context = xmp_create_context();
    if (!context)
        return nullptr;
    if (xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())) != 0) {
        xmp_free_context(context);
        return nullptr;
    }
    mod_tune* tune = new mod_tune{context, ""};
    xmp_module_info info;
    xmp_get_module_info(context, &info);
    if (info.mod)
        std::snprintf(tune->title, sizeof tune->title, "%s", info.mod->name);
    return tune;
}

void play_mod(mod_tune* tune, int loop)
{
    if (!tune)
        return;
    std::lock_guard<std::mutex> hold(player_lock);
    if (current)
        xmp_end_player(current->context);
    current = nullptr;
    if (xmp_start_player(tune->context, stream_rate, XMP_FORMAT_UNSIGNED) != 0)
        return;
    current = tune;
    looping = loop != 0;
    finished = false;
    paused = false;
    apply_volume_locked();
    if (sound_ready && !stream)
        stream = play_audio_stream(stream_frames, 16, TRUE, stream_rate, 255, 128);
    else if (stream)
        voice_start(stream->voice);
    start_refill_locked();
}

void stop_mod()
{
    std::lock_guard<std::mutex> hold(player_lock);
    stop_locked();
}

void pause_mod()
{
    std::lock_guard<std::mutex> hold(player_lock);
    if (!current || paused)
        return;
    paused = true;
    if (stream)
        voice_stop(stream->voice);
}

void resume_mod()
{
    std::lock_guard<std::mutex> hold(player_lock);
    if (!current || !paused)
        return;
    paused = false;
    if (stream)
        voice_start(stream->voice);
}

void destroy_mod(mod_tune* tune)
{
    if (!tune)
        return;
    std::lock_guard<std::mutex> hold(player_lock);
    if (tune == current)
        stop_locked();
    xmp_release_module(tune->context);
    xmp_free_context(tune->context);
    delete tune;
}

void set_mod_volume(int v)
{
    std::lock_guard<std::mutex> hold(player_lock);
    volume = v < 0 ? 0 : v > 255 ? 255 : v;
    apply_volume_locked();
}

int mod_channel_sample(int channel)
{
    std::lock_guard<std::mutex> hold(player_lock);
    if (!current || paused || finished || volume == 0)
        return -1;
    if (stream && (voice_get_position(stream->voice) < 0 || voice_get_frequency(stream->voice) <= 0))
        return -1;
    static xmp_frame_info frame;   // large; the lock guards it too
    xmp_get_frame_info(current->context, &frame);
    if (channel < 0 || channel >= XMP_MAX_CHANNELS || frame.volume <= 0)
        return -1;
    const xmp_channel_info& c = frame.channel_info[channel];
    return c.volume > 0 ? c.sample : -1;
}

int mod_times_looped()
{
    std::lock_guard<std::mutex> hold(player_lock);
    if (!current)
        return -1;
    static xmp_frame_info frame;
    xmp_get_frame_info(current->context, &frame);
    return frame.loop_count;
}

const char* mod_tune_title(const mod_tune* tune)
{
    return tune ? tune->title : "";
}

int render_mod(void* buffer, int frames)
{
    std::lock_guard<std::mutex> hold(player_lock);
    return render_locked(buffer, frames);
}
