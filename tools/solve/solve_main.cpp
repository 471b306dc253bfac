// kegton-solve: finds a winning input with the fewest swaps for one level
// and prints it in kegton-replay's input format.
//
//   kegton-solve [--max-swaps N] [--budget SECONDS] [--mend-only] LEVEL
//   kegton-solve --check "C,R>C,R ..." LEVEL
//
// Run in a folder that holds KDATA. LEVEL is a level file or a datafile
// object ("KDATA\DEFLEVS.DAT#LEVEL01"). The last line printed is
// "solved swaps=N clicks=N updates=N score=N" (status 0), or what the search
// proved when it found nothing (status 1).
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/board.h"
#include "game/level_logic.h"
#include "level/tileset.h"
#include "tools/replay/replay_run.h"
#include "tools/solve/solver.h"

// EXIT_USAGE also covers Allegro failing to start and an unreadable level.
enum { EXIT_SOLVED = 0, EXIT_UNSOLVED = 1, EXIT_USAGE = 2 };

static int usage(const char* message)
{
    std::fprintf(stderr, "kegton-solve: %s\n"
                 "usage: kegton-solve [--max-swaps N] [--budget SECONDS] [--mend-only] LEVEL\n"
                 "       kegton-solve --check \"C,R>C,R ...\" LEVEL\n",
                 message);
    return EXIT_USAGE;
}

// NaN fails both comparisons, and infinity fails the high bound, so both are refused; "--budget 0"
// fails the 0.001 low bound.
static bool read_number(const char* text, double& value, double low, double high)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text, &end);
    return text[0] != '\0' && *end == '\0' && errno == 0 && value >= low && value <= high;
}

// "1,7>3,6 5,3>3,9": pick up from column 1 row 7, put down on column 3 row 6, ...
static bool parse_swaps(const char* text, std::vector<solver_swap>& swaps)
{
    // Cleared first, so a second --check replaces the earlier list instead of adding to it.
    swaps.clear();
    const char* p = text;
    for (;;) {
        while (*p == ' ')
            p++;
        // Empty or all-space text gives false, so --check needs at least one swap.
        if (!*p)
            return !swaps.empty();
        solver_swap s;
        int used = 0;
        // %n stores how many characters were used and is not counted in the return value, so 4
        // means all four numbers were read. In "1,7>3,6x" the next pass sees "x" and fails.
        if (std::sscanf(p, "%d,%d>%d,%d%n", &s.from_col, &s.from_row, &s.to_col, &s.to_row, &used) != 4)
            return false;
        swaps.push_back(s);
        p += used;
    }
}

static std::vector<solver_swap> checked_swaps;
static bool check_only = false;

static int parse_options(int argc, char** argv, solver_limits& limits, const char*& level)
{
    level = nullptr;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        bool has_value = i + 1 < argc;
        double v;
        if (!std::strcmp(a, "--max-swaps") && has_value) {
            // The cast comparison refuses fractions such as 2.5. A value of 0 lets the search try
            // only the board as it stands.
            if (!read_number(argv[++i], v, 0, 40) || v != static_cast<int>(v))
                return usage("--max-swaps needs a whole number from 0 to 40");
            limits.max_swaps = static_cast<int>(v);
        } else if (!std::strcmp(a, "--budget") && has_value) {
            // The solver turns this into a deadline in whole milliseconds, so 0.001 gives 1 ms.
            if (!read_number(argv[++i], v, 0.001, 1e6))
                return usage("--budget needs a number of seconds above 0");
            limits.budget_seconds = v;
        } else if (!std::strcmp(a, "--check") && has_value) {
            if (!parse_swaps(argv[++i], checked_swaps))
                return usage("--check needs swaps written as C,R>C,R separated by spaces");
            check_only = true;
        } else if (!std::strcmp(a, "--mend-only")) {
            limits.mend_only = true;
        } else if (a[0] == '-' && a[1] == '-') {
            return usage((std::string("unknown or incomplete option ") + a).c_str());
        } else if (level) {
            return usage("give one level");
        } else {
            level = a;
        }
    }
    return level ? 0 : usage("give one level");
}

static void print_solution(const solver_result& r)
{
    std::printf("# %zu swaps, each: pick the path up from the first cell, put it down on the second\n",
                r.swaps.size());
    for (const solver_swap& s : r.swaps)
        std::printf("#   (%d,%d) -> (%d,%d)\n", s.from_col, s.from_row, s.to_col, s.to_row);
    for (const replay_event& e : r.input)
        std::printf("%s\n", format_replay_event(e).c_str());
    // Each swap is two clicks, one to pick the path up and one to put it down, as clicks_for makes
    // them.
    long clicks = 2 * static_cast<long>(r.swaps.size());
    std::printf("solved swaps=%zu clicks=%ld updates=%ld score=%d\n", r.swaps.size(), clicks,
                r.updates, r.score);
}

// The last line when nothing was found, and the status to leave with.
static int print_failure(const solver_result& r, const solver_limits& limits)
{
    const char* kind = limits.mend_only ? "mending" : "static";
    switch (r.verdict) {
    // The solver reports this when an end point needs barrels but has no column on the board,
    // before any search.
    case NEVER_WINNABLE:
        std::printf("unsolved within %d swaps (an end point needs barrels but is not on the board)\n",
                    limits.max_swaps);
        break;
    // proven_below is the depth under search when time ran out, so every smaller count was
    // searched fully. For example, running out in depth 3 prints "fewer than 3 swaps".
    case BUDGET_RAN_OUT:
        std::printf("no %s solution with fewer than %d swaps (budget of %g s spent)\n", kind,
                    r.proven_below, limits.budget_seconds);
        break;
    // This case is reached after every depth up to max_swaps was searched without a win.
    default:
        std::printf("unsolved within %d swaps\n", limits.max_swaps);
        break;
    }
    return EXIT_UNSOLVED;
}

int main(int argc, char** argv)
{
    solver_limits limits;
    const char* level = nullptr;
    if (int status = parse_options(argc, argv, limits, level))
        return status;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "kegton-solve: cannot start Allegro\n");
        return EXIT_USAGE;
    }
    set_color_depth(8);
    set_tileset_pictures(false);   // the solver draws nothing
    if (!set_up_replay_level(level)) {
        std::fprintf(stderr, "kegton-solve: cannot read the level %s\n", level);
        // The tileset is unloaded here as well, because the normal cleanup below is skipped.
        unload_tileset();
        return EXIT_USAGE;
    }
    // In check mode, the limits and --mend-only are not used. Both calls put the start board and
    // points back before returning.
    solver_result r = check_only ? play_given_swaps(checked_swaps) : solve_loaded_level(limits);
    // The counts go to stderr so that stdout holds only the replay input and the result line. In
    // check mode, plays is 1 when the swaps are played.
    std::fprintf(stderr, "kegton-solve: %ld arrangements searched, %ld played through\n",
                 r.arrangements, r.plays);
    int status = EXIT_SOLVED;
    if (r.verdict == SOLVED) {
        // A won check prints its swaps in the order order_for_play chose, which may differ from
        // the order given.
        print_solution(r);
    } else if (check_only) {
        // This is also reached when a given swap names a cell that is off the screen or fixed,
        // because then nothing is played.
        std::printf("these swaps do not win\n");
        status = EXIT_UNSOLVED;
    } else {
        status = print_failure(r, limits);
    }
    std::fflush(stdout);
    free_level_state();
    unload_tileset();
    return status;
}
