/*
 * Checks that an effects volume of 0 starts no effect while 1 or 255 start both, in call order,
 * seen through a listener that records each started index; the listener and preferences are reset
 * afterwards.
 */
#include <gtest/gtest.h>
#include <vector>

#include "shell/preferences.h"
#include "shell/sound.h"

namespace {
std::vector<int> started;
void record(int index) { started.push_back(index); }
}  // namespace

TEST(sound_effects, effects_volume_0_starts_nothing)
{
    set_effect_listener(record);
    struct row {
        int sndvol;
        std::vector<int> started;
    };
    const row rows[] = {{0, {}}, {1, {SFX_BARREL_SCORED, SFX_CLICK}}, {255, {SFX_BARREL_SCORED, SFX_CLICK}}};
    for (const row& r : rows) {
        started.clear();
        sndvol = r.sndvol;
        play_effect(SFX_BARREL_SCORED, 1000);
        play_effect(SFX_CLICK, 1000);
        EXPECT_EQ(started, r.started) << "sndvol " << r.sndvol;
    }
    set_effect_listener(nullptr);
    reset_preferences();
}
