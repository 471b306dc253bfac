// Cost of one logic update with 0, 10 and 100 barrels rolling, and of
// reading a level. Run from the build folder:
//   ./bench/kegton_bench_logic
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdlib>

#include "game/barrels.h"
#include "game/board.h"
#include "game/hex_geometry.h"
#include "game/level_logic.h"
#include "level/tileset.h"

namespace {

// Exit side of each ring cell for a barrel going clockwise round a centre:
// ring cell k lies on side k of the centre.
const int ring_exit[6] = {SIDE_SE, SIDE_S, SIDE_SW, SIDE_NW, SIDE_N, SIDE_NE};
// The path joining the side a barrel enters ring cell k by to its exit.
const int ring_path[6] = {5, 6, 1, 2, 3, 4};

bool ring_fits(int col, int row, bool used[BOARD_ROWS][BOARD_COLS])
{
    if (!cell_on_board(col, row) || used[row][col])
        return false;
    for (int side = 0; side < 6; side++) {
        cell_coord c = neighbour_cell(col, row, side);
        if (!cell_on_board(c.col, c.row) || used[c.row][c.col])
            return false;
    }
    return true;
}

// Closed rings of paths, each with up to six barrels rolling round in step,
// so the board keeps `wanted` barrels in play for as long as it runs. One
// end point waits for a barrel and one start point for its turn, so the
// level stays undecided.
void set_up_rings(int wanted)
{
    reset_level();
    start_level_state();
    barrel_speed = 0;  // a movement step in every simulation step
    bool used[BOARD_ROWS][BOARD_COLS] = {};
    int placed = 0;
    for (int row = 0; row < BOARD_ROWS && placed < wanted; row++) {
        for (int col = 0; col < BOARD_COLS && placed < wanted; col++) {
            if (!ring_fits(col, row, used))
                continue;
            used[row][col] = true;
            for (int k = 0; k < 6; k++) {
                cell_coord c = neighbour_cell(col, row, k);
                used[c.row][c.col] = true;
                board[c.row][c.col].path = ring_path[k];
                if (placed < wanted) {
                    barrel* b = add_barrel(c.col, c.row, ring_exit[k]);
                    b->entry_side = opposite_side(ring_exit[(k + 5) % 6]);
                    b->progress = 0;
                    placed++;
                }
            }
        }
    }
    if (placed < wanted)
        std::abort();  // the board holds fewer rings than asked for
    points[0] = {9, 17, 1000000000, 1000000000, 0, 1000, 1000, 1, 0};
    points[4] = {9, 16, 1000000000, 1000000000, 0, 1, 1, 1, 0};
}

void BM_update_level(benchmark::State& state)
{
    int wanted = static_cast<int>(state.range(0));
    set_up_rings(wanted);
    for (auto _ : state)
        benchmark::DoNotOptimize(update_level());
    int rolling = 0;
    for (barrel* b = barrel_list; b; b = b->next)
        rolling += b->dying == 0;
    if (rolling != wanted)
        state.SkipWithError("barrels left play during the run");
    free_level_state();
}
BENCHMARK(BM_update_level)->Arg(0)->Arg(10)->Arg(100);

void BM_load_game_level(benchmark::State& state, const char* path)
{
    for (auto _ : state) {
        if (load_game_level(path) != 0) {
            state.SkipWithError("the level cannot be read");
            break;
        }
    }
    unload_tileset();
}
BENCHMARK_CAPTURE(BM_load_game_level, plain_file,
                  KEGTON_SOURCE_DIR "/tests/replay/swapping/level.kgt");
BENCHMARK_CAPTURE(BM_load_game_level, list_object, "KDATA\\DEFLEVS.DAT#LEVEL01");

}  // namespace

int main(int argc, char** argv)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    set_color_depth(8);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
