// Every unit test runs with Allegro installed without a display or sound:
// logic and drawing into 8-bit memory bitmaps only. Tests run in the build
// folder, which holds the generated KDATA.
#include <allegro.h>
#include <cerrno>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    set_color_depth(8);
    return RUN_ALL_TESTS();
}
