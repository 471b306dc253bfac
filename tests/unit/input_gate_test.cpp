// Keys and buttons held when a screen opens stay inert until let go; a
// release counts only once the key has stayed up, not in the blink of an
// auto-repeat.
#include <allegro.h>
#include <gtest/gtest.h>
#include <chrono>
#include <thread>

#include "shell/input_gate.h"

namespace {

void wait_ms(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(input_gate, held_over_input_waits_for_a_real_release)
{
    key[KEY_ESC] = 1;
    key[KEY_A] = 0;
    mouse_b = 1;
    start_screen_input();
    EXPECT_FALSE(key_held(KEY_ESC)) << "held from the screen before";
    EXPECT_EQ(buttons_held(), 0);

    key[KEY_A] = 1;
    mouse_b = 3;
    EXPECT_TRUE(key_held(KEY_A)) << "pressed on this screen";
    EXPECT_EQ(buttons_held(), 2) << "the right button is new, the left one is not";

    // Up for a moment only, as between two auto-repeats: still inert.
    key[KEY_ESC] = 0;
    EXPECT_FALSE(key_held(KEY_ESC));
    key[KEY_ESC] = 1;
    wait_ms(30);
    EXPECT_FALSE(key_held(KEY_ESC));

    // Let go for good, then pressed again: a fresh press counts.
    key[KEY_ESC] = 0;
    mouse_b = 0;
    EXPECT_FALSE(key_held(KEY_ESC));
    EXPECT_EQ(buttons_held(), 0);
    wait_ms(30);
    EXPECT_FALSE(key_held(KEY_ESC));
    key[KEY_ESC] = 1;
    mouse_b = 1;
    EXPECT_TRUE(key_held(KEY_ESC));
    EXPECT_EQ(buttons_held(), 1);

    key[KEY_ESC] = key[KEY_A] = 0;
    mouse_b = 0;
    start_screen_input();
}

}  // namespace
