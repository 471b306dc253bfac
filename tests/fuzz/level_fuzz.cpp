// Both level readers, the game's and the editor's, on one level text.
#include <cstdint>

#include "game/board.h"
#include "level/level_file.h"
#include "level/tileset.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_start();
    fuzz_write("L.KGT", data, size);
    reset_level();
    load_game_level("KDATA\\L.KGT");
    unload_tileset();
    load_level_file("KDATA\\L.KGT");
    return 0;
}
