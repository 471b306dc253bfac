// A running level set up directly in memory, without a level file or a
// tileset, and the sound effects it plays.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>
#include <vector>

#include "game/board.h"
#include "game/level_logic.h"
#include "shell/sound.h"

class level_state_test : public ::testing::Test {
protected:
    static std::vector<int>& effects()
    {
        static std::vector<int> played;
        return played;
    }
    static void hear(int index) { effects().push_back(index); }

    void SetUp() override
    {
        reset_level();
        start_level_state();
        score = 0;
        mouse_x = mouse_y = mouse_b = 0;
        key[KEY_A] = key[KEY_F1] = key[KEY_ESC] = 0;
        effects().clear();
        set_effect_listener(hear);
    }
    void TearDown() override
    {
        set_effect_listener(nullptr);
        free_level_state();
        key[KEY_A] = key[KEY_F1] = key[KEY_ESC] = 0;
        mouse_b = 0;
    }

    static void set_point(int k, int col, int row, int f, int d, int b, int a)
    {
        points[k] = {col, row, f, f, d, b, b, a, lowest_side(a)};
    }
};
