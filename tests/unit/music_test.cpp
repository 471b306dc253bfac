#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "build_config.h"
#include "shell/mod_player.h"
#include "shell/music.h"
#include "shell/preferences.h"
#include "tests/unit/scratch_kdata.h"

namespace {

// The built MUSIC.DAT, by absolute path so that it stays reachable from a
// scratch folder.
std::string built_music_datafile()
{
    char cwd[4096];
    return std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/KDATA/MUSIC.DAT";
}

// A MUSIC.DAT into a scratch KDATA, where the tracks are looked for.
void copy_music_datafile(const std::string& from, const scratch_kdata& dir)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream(dir.path("MUSIC.DAT"), std::ios::binary) << in.rdbuf();
}

std::string read_object(const std::string& path)
{
    packfile_password(KEGTON_DATAFILE_PASSWORD);
    std::string bytes;
    if (PACKFILE* f = pack_fopen(path.c_str(), F_READ)) {
        char chunk[4096];
        long got;
        while ((got = pack_fread(chunk, sizeof chunk, f)) > 0)
            bytes.append(chunk, got);
        pack_fclose(f);
    }
    packfile_password(nullptr);
    return bytes;
}

// Whether an object of the encrypted MUSIC.DAT opens with the password as
// it is set now.
bool password_is_set(const std::string& datafile)
{
    PACKFILE* f = pack_fopen((datafile + "#INTRO.XM").c_str(), F_READ);
    if (f)
        pack_fclose(f);
    return f != nullptr;
}

}  // namespace

TEST(music_track, search_order_of_plain_files_then_the_datafile)
{
    const std::string datafile = built_music_datafile();
    const std::string intro = read_object(datafile + "#INTRO.XM");
    const std::string ingame = read_object(datafile + "#INGAME.XM");
    const std::string highsc = read_object(datafile + "#HIGHSC.XM");
    ASSERT_FALSE(intro.empty());
    std::string whole_datafile;
    {
        std::ifstream in(datafile, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        whole_datafile = s.str();
    }
    const std::string junk = "not a module at all";

    struct row {
        const char* what;
        std::map<std::string, std::string> files;
        const char* title;   // null: nothing loads
        int from_datafile;
    };
    const row rows[] = {
        {"only INTRO.MOD (an XM inside)", {{"INTRO.MOD", intro}}, "Kegton title", 0},
        {"XM before MOD", {{"INTRO.XM", highsc}, {"INTRO.MOD", intro}}, "Kegton high scores", 0},
        {"S3M before MOD", {{"INTRO.S3M", ingame}, {"INTRO.MOD", intro}}, "Kegton in game", 0},
        {"unreadable files are passed over", {{"INTRO.XM", junk}, {"INTRO.S3M", junk}, {"INTRO.MOD", intro}}, "Kegton title", 0},
        {"only MUSIC.DAT", {{"MUSIC.DAT", whole_datafile}}, "Kegton title", 1},
        {"plain file before MUSIC.DAT", {{"INTRO.XM", ingame}, {"MUSIC.DAT", whole_datafile}}, "Kegton in game", 0},
        {"nothing", {}, nullptr, 0},
        {"a plain file of another track", {{"INGAME.XM", ingame}}, nullptr, 0},
    };
    for (const row& r : rows) {
        scratch_kdata dir;
        for (const auto& [name, bytes] : r.files)
            dir.write(name, bytes);
        // A password left over from elsewhere must not spoil the plain files,
        // and the program's own is the one set afterwards.
        packfile_password("left over");
        int from_datafile = -1;
        mod_tune* tune = load_music_track("INTRO", &from_datafile);
        if (r.title) {
            ASSERT_NE(tune, nullptr) << r.what;
            EXPECT_STREQ(mod_tune_title(tune), r.title) << r.what;
        } else {
            EXPECT_EQ(tune, nullptr) << r.what;
        }
        EXPECT_EQ(from_datafile, r.from_datafile) << r.what;
        EXPECT_TRUE(password_is_set(datafile)) << r.what << ": the password stays set afterwards";
        destroy_mod(tune);
        packfile_password(nullptr);
    }
}

// The title tune looked for in a scratch KDATA that holds the built
// MUSIC.DAT; whatever a test starts is stopped and freed after it.
struct title_tune : ::testing::Test {
    std::string built = built_music_datafile();  // before the scratch folder becomes current
    scratch_kdata dir;
    void SetUp() override
    {
        copy_music_datafile(built, dir);
        title_music = nullptr;
        title_music_from_datafile = 0;
    }
    void TearDown() override
    {
        stop_mod();
        destroy_mod(title_music);
        title_music = nullptr;
        set_mod_volume(255);
        packfile_password(nullptr);
        reset_preferences();
    }
};

TEST_F(title_tune, starts_once_and_only_with_a_music_volume)
{
    last_beat_sample = 5;
    modvol = 0;
    start_title_music();
    EXPECT_EQ(title_music, nullptr);

    modvol = 192;   // the options screen raises the volume
    start_title_music();
    ASSERT_NE(title_music, nullptr);
    EXPECT_EQ(title_music_from_datafile, 1);
    EXPECT_EQ(last_beat_sample, 0);
    mod_tune* first = title_music;
    start_title_music();
    EXPECT_EQ(title_music, first);
}

// Loudness of the next second of the playing tune: the mean distance of its
// unsigned 16-bit samples from silence.
double next_second_loudness()
{
    std::vector<uint16_t> buffer(44100 * 2);
    if (render_mod(buffer.data(), 44100) != 0)
        return 0;
    double sum = 0;
    for (uint16_t v : buffer)
        sum += std::abs(static_cast<int>(v) - 0x8000);
    return sum / buffer.size();
}

TEST_F(title_tune, the_playing_tune_follows_the_music_volume_at_once)
{
    modvol = 255;
    apply_music_volume();  // nothing loaded yet: it starts
    ASSERT_NE(title_music, nullptr);
    mod_tune* tune = title_music;
    const double loud = next_second_loudness();
    ASSERT_GT(loud, 100);

    // The same second of the tune again, each time at another volume.
    const struct {
        int volume;
        double low, high;  // loudness relative to full volume
    } steps[] = {{32, 0.08, 0.18}, {0, 0, 0}, {224, 0.8, 0.95}};
    for (const auto& s : steps) {
        modvol = s.volume;
        apply_music_volume();
        EXPECT_EQ(title_music, tune) << s.volume << ": the same tune goes on";
        play_mod(title_music, 1);  // back to its start, at the volume now set
        double ratio = next_second_loudness() / loud;
        EXPECT_GE(ratio, s.low) << "volume " << s.volume;
        EXPECT_LE(ratio, s.high) << "volume " << s.volume;
    }
}

TEST(mod_player, title_tune_beat_is_samples_4_and_5_on_channel_1)
{
    packfile_password(KEGTON_DATAFILE_PASSWORD);
    mod_tune* tune = load_mod("KDATA\\MUSIC.DAT#INTRO.XM");
    packfile_password(nullptr);
    ASSERT_NE(tune, nullptr);
    play_mod(tune, 1);
    set_mod_volume(192);

    std::vector<uint16_t> buffer(441 * 2);
    std::set<int> heard;
    int onsets = 0, last = -1;
    for (int block = 0; block < 800; block++) {   // 8 s in 10 ms steps
        render_mod(buffer.data(), 441);
        int s = mod_channel_sample(1);
        heard.insert(s);
        if (s >= 0 && s != last)
            onsets++;
        last = s;
    }
    EXPECT_EQ(heard, (std::set<int>{-1, 4, 5}));
    EXPECT_GE(onsets, 16) << "about one onset a beat at 140 beats a minute";

    bool sounding = false;
    for (int i = 0; i < 100 && !sounding; i++) {
        render_mod(buffer.data(), 441);
        sounding = mod_channel_sample(1) >= 0;
    }
    ASSERT_TRUE(sounding);
    pause_mod();
    EXPECT_EQ(mod_channel_sample(1), -1) << "paused";
    EXPECT_EQ(render_mod(buffer.data(), 441), -1);
    EXPECT_EQ(buffer[0], 0x8000) << "paused renders silence";
    resume_mod();
    EXPECT_GE(mod_channel_sample(1), 0) << "resumed";
    set_mod_volume(0);
    EXPECT_EQ(mod_channel_sample(1), -1) << "music volume 0";
    set_mod_volume(255);
    stop_mod();
    EXPECT_EQ(mod_channel_sample(1), -1) << "stopped";
    destroy_mod(tune);
}

TEST(mod_player, without_a_tune_or_a_sound_card_everything_is_silent)
{
    scratch_kdata dir;
    dir.write("JUNK.MOD", "not a module");
    EXPECT_EQ(install_mod(12), 0);
    EXPECT_EQ(load_mod("KDATA\\MISSING.XM"), nullptr);
    EXPECT_EQ(load_mod("KDATA\\JUNK.MOD"), nullptr);
    EXPECT_EQ(load_mod("KDATA\\MISSING.DAT#INTRO.XM"), nullptr);
    play_mod(nullptr, 1);
    pause_mod();
    resume_mod();
    set_mod_volume(300);
    stop_mod();
    destroy_mod(nullptr);
    std::vector<uint16_t> buffer(64 * 2, 0);
    EXPECT_EQ(render_mod(buffer.data(), 64), -1);
    EXPECT_EQ(buffer[127], 0x8000);
    EXPECT_EQ(mod_channel_sample(1), -1);
    set_mod_volume(255);
}

// Each tune runs a minute or two before it goes back to its loop point,
// with a quiet passage and a full one at least 6 dB apart (second by second
// loudness), and never clips. The title tune keeps a beat of samples 4 and
// 5 on channel 1 all the way through, quiet passage included, for the
// menu's logo.
TEST(mod_player, tunes_last_a_minute_or_two_with_quiet_and_full_passages)
{
    for (const char* name : {"INTRO", "INGAME", "HIGHSC"}) {
        packfile_password(KEGTON_DATAFILE_PASSWORD);
        mod_tune* tune = load_mod((std::string("KDATA\\MUSIC.DAT#") + name + ".XM").c_str());
        packfile_password(nullptr);
        ASSERT_NE(tune, nullptr) << name;
        play_mod(tune, 1);
        set_mod_volume(255);
        std::vector<uint16_t> buffer(441 * 2);
        std::vector<double> levels;   // dBFS, one a second
        std::set<int> beat_samples;
        int clipped = 0, longest_without_beat = 0, without_beat = 0;
        while (mod_times_looped() == 0 && levels.size() < 130) {
            double sum = 0;
            for (int block = 0; block < 100; block++) {
                render_mod(buffer.data(), 441);
                for (uint16_t u : buffer) {
                    int v = static_cast<int>(u) - 0x8000;
                    sum += double(v) * v;
                    clipped += v <= -32767 || v >= 32767;
                }
                int s = mod_channel_sample(1);
                beat_samples.insert(s);
                without_beat = s >= 0 ? 0 : without_beat + 1;
                longest_without_beat = std::max(longest_without_beat, without_beat);
            }
            levels.push_back(10 * std::log10(sum / (100.0 * 441 * 2) / (32768.0 * 32768.0) + 1e-12));
        }
        stop_mod();
        destroy_mod(tune);
        EXPECT_GE(levels.size(), 60u) << name << " loops too soon";
        EXPECT_LE(levels.size(), 120u) << name << " runs too long before it loops";
        auto [quietest, fullest] = std::minmax_element(levels.begin() + 1, levels.end() - 1);
        EXPECT_GE(*fullest - *quietest, 6.0) << name << ": loudness barely moves";
        EXPECT_EQ(clipped, 0) << name;
        if (std::string(name) == "INTRO") {
            EXPECT_EQ(beat_samples, (std::set<int>{-1, 4, 5}));
            EXPECT_LT(longest_without_beat, 100) << "a second or more without a beat for the logo";
        }
    }
}
