#include "tools/solve/solver.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_set>

#include "game/barrels.h"
#include "game/board.h"
#include "game/hex_geometry.h"
#include "game/level_logic.h"
#include "tools/replay/replay_run.h"

namespace {

enum {
    SCREEN_W = 640,
    SCREEN_H = 480,
    ROUTE_CELLS_MAX = 400,     // a longer route circles for ever
    NEW_BARREL_STEPS = 14,     // movement steps before a new barrel leaves its cell
    STEPS_PER_CELL = 64,
    COOLDOWN_WAIT = 121,       // updates after a drop onto a path before a click is taken
    MAX_PLAY_UPDATES = 216000, // an hour of play
    SEEN_MAX = 1 << 21,        // boards remembered before the memory is started afresh
    NEVER = INT_MAX,
};

// ---- What the level holds before any swap ---------------------------------

board_cell start_board[BOARD_ROWS][BOARD_COLS];
point_record start_points[POINT_COUNT];

struct click_spot {
    bool usable;   // on the screen and not fixed
    int x, y;
};
click_spot spots[BOARD_ROWS][BOARD_COLS];

void restore_start_model()
{
    std::memcpy(board, start_board, sizeof board);
    std::memcpy(points, start_points, sizeof points);
}

// ---- Routes: where a barrel leaving a start point by one side ends up --------

struct route_step {
    int col, row;
    int entry_side;
};

struct route {
    int start;                  // start entry 0..3
    int side;                   // side it leaves the start cell by
    int barrels;                // barrels the start point sends this way
    int first_release;          // simulation step of the first of them
    int end;                    // end entry 4..7 that takes them, -1 lost
    std::vector<route_step> cells;  // cells entered; the last is where it stops
};

// The sides a start point's barrels leave by, one per barrel, in turn.
std::vector<int> launch_order(const point_record& p)
{
    std::vector<int> sides;
    int side = p.launch_side;
    for (int i = 0; i < p.initial_count; i++) {
        sides.push_back(side);
        if (p.side_mask & SIDE_BITS) {
            do
                side = (side + 1) % 6;
            while (!(p.side_mask & (1 << side)));
        }
    }
    return sides;
}

int end_taking(int col, int row, int entry_side)
{
    board_cell* c = board_cell_at(col, row);
    if (!c)
        return -1;
    for (int k = 0; k < 4; k++) {
        if (c->flags & (CELL_END1 << k)) {
            const point_record& e = points[FIRST_END_POINT + k];
            return (e.side_mask & (1 << entry_side)) ? FIRST_END_POINT + k : -1;
        }
    }
    return -1;
}

void trace_route(route& r)
{
    const point_record& p = points[r.start];
    int col = p.col, row = p.row, heading = r.side;
    r.cells.clear();
    r.end = -1;
    while (static_cast<int>(r.cells.size()) < ROUTE_CELLS_MAX) {
        cell_coord n = neighbour_cell(col, row, heading);
        int entry = opposite_side(heading);
        r.cells.push_back({n.col, n.row, entry});
        board_cell* c = board_cell_at(n.col, n.row);
        int exit = c ? path_exit(c->path, entry) : -1;
        if (exit < 0) {
            r.end = end_taking(n.col, n.row, entry);
            return;
        }
        col = n.col;
        row = n.row;
        heading = exit;
    }
}

// One route per start point and side used, with the barrels it carries.
std::vector<route> make_routes()
{
    std::vector<route> routes;
    for (int s = 0; s < FIRST_END_POINT; s++) {
        const point_record& p = start_points[s];
        if (p.col < 0 || p.initial_count <= 0)
            continue;
        std::vector<int> order = launch_order(p);
        for (size_t i = 0; i < order.size(); i++) {
            auto same = std::find_if(routes.begin(), routes.end(), [&](const route& r) {
                return r.start == s && r.side == order[i];
            });
            if (same != routes.end()) {
                same->barrels++;
                continue;
            }
            int release = std::max(1, p.first_time) + static_cast<int>(i) * std::max(1, p.next_time);
            routes.push_back({s, order[i], 1, release, -1, {}});
        }
    }
    return routes;
}

struct route_tally {
    int delivered[POINT_COUNT] = {};
    int needed[POINT_COUNT] = {};
    bool enough = true;
};

route_tally tally_routes(std::vector<route>& routes)
{
    route_tally t;
    for (route& r : routes) {
        trace_route(r);
        if (r.end >= 0)
            t.delivered[r.end] += r.barrels;
    }
    for (int e = FIRST_END_POINT; e < POINT_COUNT; e++) {
        t.needed[e] = std::max(0, points[e].initial_count);
        if (t.delivered[e] < t.needed[e])
            t.enough = false;
    }
    return t;
}

// ---- Turning swaps into clicks -------------------------------------------------

int movement_interval() { return std::max(0, barrel_speed) + 1; }

// The simulation step at which the first barrel enters each cell, on the
// board as it is now.
void first_arrivals(std::vector<route>& routes, int arrival[BOARD_ROWS][BOARD_COLS])
{
    for (int r = 0; r < BOARD_ROWS; r++)
        for (int c = 0; c < BOARD_COLS; c++)
            arrival[r][c] = NEVER;
    for (route& rt : routes) {
        trace_route(rt);
        long t = rt.first_release + static_cast<long>(NEW_BARREL_STEPS) * movement_interval();
        for (const route_step& s : rt.cells) {
            if (board_cell_at(s.col, s.row) && t < arrival[s.row][s.col])
                arrival[s.row][s.col] = static_cast<int>(t);
            t += static_cast<long>(STEPS_PER_CELL) * movement_interval();
        }
    }
}

bool share_a_cell(const solver_swap& a, const solver_swap& b)
{
    auto same = [](int c1, int r1, int c2, int r2) { return c1 == c2 && r1 == r2; };
    return same(a.from_col, a.from_row, b.from_col, b.from_row) ||
           same(a.from_col, a.from_row, b.to_col, b.to_row) ||
           same(a.to_col, a.to_row, b.from_col, b.from_row) ||
           same(a.to_col, a.to_row, b.to_col, b.to_row);
}

// The swaps in the order the barrels will need them: the one whose cells a
// barrel reaches first comes first. Swaps that share a cell keep their
// order, so that the board ends up the same.
std::vector<solver_swap> order_for_play(const std::vector<solver_swap>& swaps)
{
    std::vector<route> routes = make_routes();
    int arrival[BOARD_ROWS][BOARD_COLS];
    first_arrivals(routes, arrival);
    auto due = [&](const solver_swap& s) {
        return std::min(arrival[s.from_row][s.from_col], arrival[s.to_row][s.to_col]);
    };
    std::vector<solver_swap> left = swaps, ordered;
    while (!left.empty()) {
        size_t best = left.size();
        for (size_t i = 0; i < left.size(); i++) {
            bool free = true;
            for (size_t j = 0; j < i && free; j++)
                free = !share_a_cell(left[j], left[i]);
            if (free && (best == left.size() || due(left[i]) < due(left[best])))
                best = i;
        }
        ordered.push_back(left[best]);
        left.erase(left.begin() + static_cast<long>(best));
    }
    return ordered;
}

void add_click(std::vector<replay_event>& in, long update, int col, int row)
{
    replay_event e{};
    e.update = update;
    e.kind = EVENT_MOVE;
    e.x = spots[row][col].x;
    e.y = spots[row][col].y;
    in.push_back(e);
    e.kind = EVENT_BUTTON;
    e.down = true;
    in.push_back(e);
    e.update = update + 1;
    e.down = false;
    in.push_back(e);
}

// Every swap made as soon as the game takes the clicks: a drop onto a path
// makes the game wait out its cooldown before the next click.
std::vector<replay_event> clicks_for(const std::vector<solver_swap>& swaps)
{
    std::vector<replay_event> in;
    int paths[BOARD_ROWS][BOARD_COLS];
    for (int r = 0; r < BOARD_ROWS; r++)
        for (int c = 0; c < BOARD_COLS; c++)
            paths[r][c] = start_board[r][c].path;
    long t = 1;
    for (const solver_swap& s : swaps) {
        add_click(in, t, s.from_col, s.from_row);
        add_click(in, t + 2, s.to_col, s.to_row);
        bool onto_path = paths[s.to_row][s.to_col] > 0;
        std::swap(paths[s.to_row][s.to_col], paths[s.from_row][s.from_col]);
        t += onto_path ? 2 + COOLDOWN_WAIT : 4;
    }
    return in;
}

// ---- The search ----------------------------------------------------------------

using clock_type = std::chrono::steady_clock;

// The boards searched, each with the swaps that were left when it was, in
// open addressing over flat arrays: a node-based map of SEEN_MAX boards took
// some 90 MB, this takes 28 MB for as many. One more board than SEEN_MAX
// may be added before the caller starts afresh, so the table never fills
// beyond two thirds and probes stay short.
struct board_memo {
    static const size_t SLOTS = size_t(3) << 20;
    static const signed char EMPTY = -1;
    // Read only where left is not EMPTY, so left unset: a search that sees
    // few boards touches few of its pages.
    std::unique_ptr<uint64_t[]> keys{new uint64_t[SLOTS]};
    std::vector<signed char> left = std::vector<signed char>(SLOTS, EMPTY);
    size_t count = 0;

    void clear()
    {
        if (count != 0)
            std::fill(left.begin(), left.end(), EMPTY);
        count = 0;
    }
    // The swaps left recorded for key; a new entry reads EMPTY, below any
    // number of swaps.
    signed char& entry(uint64_t key)
    {
        // Mixed, so that keys that differ only in their high bits spread.
        uint64_t h = key ^ (key >> 33);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        size_t i = static_cast<size_t>((static_cast<unsigned __int128>(h) * SLOTS) >> 64);
        while (left[i] != EMPTY && keys[i] != key)
            i = i + 1 == SLOTS ? 0 : i + 1;
        if (left[i] == EMPTY) {
            keys[i] = key;
            count++;
        }
        return left[i];
    }
};
static_assert((SEEN_MAX + 1) * 10 < board_memo::SLOTS * 7, "the memo stays at most 70% full");

struct search_state {
    solver_limits limits;
    clock_type::time_point deadline;
    bool out_of_time = false;
    long nodes = 0;
    long plays = 0;
    std::vector<solver_swap> path;        // swaps made so far, as found
    // Cells whose path the rest of the search keeps: a route's cells before
    // the one where it was turned, and that cell itself.
    bool locked[BOARD_ROWS][BOARD_COLS] = {};
    board_memo seen;                      // board -> swaps left when searched
    std::unordered_set<uint64_t> played;  // boards already played through
    solver_result found;
    bool solved = false;
};

uint64_t board_key(const bool locked[BOARD_ROWS][BOARD_COLS])
{
    uint64_t h = 1469598103934665603ull;
    for (int r = 0; r < BOARD_ROWS; r++)
        for (int c = 0; c < BOARD_COLS; c++) {
            h ^= static_cast<uint64_t>((board[r][c].path & 0xff) | (locked && locked[r][c] ? 0x100 : 0));
            h *= 1099511628211ull;
        }
    return h;
}

// Plays the level from its start with the swaps found; true when it is won.
bool play_through(search_state& st)
{
    int final_paths[BOARD_ROWS][BOARD_COLS];
    for (int r = 0; r < BOARD_ROWS; r++)
        for (int c = 0; c < BOARD_COLS; c++)
            final_paths[r][c] = board[r][c].path;

    std::vector<solver_swap> ordered = order_for_play(st.path);
    std::vector<replay_event> input = clicks_for(ordered);
    restore_start_model();
    restart_replay_state();
    long updates = 0;
    int result = play_replay_events(input, MAX_PLAY_UPDATES, updates);
    bool won = result == LEVEL_WON;
    if (won) {
        st.found.swaps = ordered;
        st.found.input = input;
        st.found.updates = updates;
        st.found.score = score;
    }
    free_level_state();
    restore_start_model();
    for (int r = 0; r < BOARD_ROWS; r++)
        for (int c = 0; c < BOARD_COLS; c++)
            board[r][c].path = final_paths[r][c];
    st.plays++;
    return won;
}

bool swappable(int col, int row)
{
    return cell_on_board(col, row) && spots[row][col].usable;
}

// Where a route may be turned to set it right: where it breaks, or (not
// mending only) any cell it crosses that the search has not kept. Each comes
// with the side the barrel enters it by, which the new path must take on,
// and the cells of the route before it, which are kept from then on.
struct turn_point {
    const route* on;
    size_t index;     // of the turn's cell in the route
};

std::vector<turn_point> turn_points(const std::vector<route>& routes, const std::vector<size_t>& chosen,
                                    bool every_cell, const bool locked[BOARD_ROWS][BOARD_COLS])
{
    std::vector<turn_point> points_found;
    for (size_t i : chosen) {
        const route& r = routes[i];
        size_t first = every_cell || r.end >= 0 ? 0 : r.cells.size() - 1;
        for (size_t k = first; k < r.cells.size(); k++) {
            const route_step& s = r.cells[k];
            if (swappable(s.col, s.row) && !locked[s.row][s.col])
                points_found.push_back({&r, k});
        }
    }
    return points_found;
}

// Which routes must change. When every barrel is needed, the first lost
// route must; otherwise any route whose barrels are lost or go where
// enough already arrive may be the one to change.
std::vector<size_t> routes_to_change(const std::vector<route>& routes, const route_tally& t)
{
    int supply = 0, demand = 0;
    for (const route& r : routes)
        supply += r.barrels;
    for (int e = FIRST_END_POINT; e < POINT_COUNT; e++)
        demand += t.needed[e];
    std::vector<size_t> chosen;
    for (size_t i = 0; i < routes.size(); i++) {
        const route& r = routes[i];
        bool lost = r.end < 0;
        bool surplus = !lost && t.delivered[r.end] > t.needed[r.end];
        if (lost && supply == demand)
            return {i};
        if (lost || surplus)
            chosen.push_back(i);
    }
    return chosen;
}

bool budget_spent(search_state& st)
{
    if (st.out_of_time)
        return true;
    if ((++st.nodes & 255) == 0 && clock_type::now() > st.deadline)
        st.out_of_time = true;
    return st.out_of_time;
}

// Keeps the cells of a turn and returns those that were not kept before.
std::vector<route_step> keep_cells(search_state& st, const turn_point& p)
{
    std::vector<route_step> newly;
    auto keep = [&](const route_step& s) {
        if (board_cell_at(s.col, s.row) && !st.locked[s.row][s.col]) {
            st.locked[s.row][s.col] = true;
            newly.push_back(s);
        }
    };
    for (size_t k = 0; k <= p.index; k++)
        keep(p.on->cells[k]);
    return newly;
}

bool search(search_state& st, int swaps_left);

// The loose cells holding each path value 1..9, found once per board.
struct piece_holders {
    cell_coord cells[10][BOARD_ROWS * BOARD_COLS];
    int count[10];
};

void find_holders(piece_holders& h)
{
    std::fill(std::begin(h.count), std::end(h.count), 0);
    for (int r = 0; r < BOARD_ROWS; r++)
        for (int c = 0; c < BOARD_COLS; c++) {
            int path = board[r][c].path;
            if (path >= 1 && path <= 9 && swappable(c, r))
                h.cells[path][h.count[path]++] = {c, r};
        }
}

// Every swap that brings a path taking the barrel on into the turn's cell.
bool try_turn(search_state& st, const turn_point& p, const piece_holders& holders, int swaps_left)
{
    const route_step& x = p.on->cells[p.index];
    int old_path = board[x.row][x.col].path;
    // Keeping the cells before a turn is sound only when any of them could
    // have been the turn instead; mending turns routes where they break.
    std::vector<route_step> kept;
    if (!st.limits.mend_only)
        kept = keep_cells(st, p);
    bool won = false;
    for (int want = 1; want <= 9 && !won; want++) {
        if (want == old_path || path_exit(want, x.entry_side) < 0)
            continue;
        for (int i = 0; i < holders.count[want]; i++) {
            const cell_coord& y = holders.cells[want][i];
            if (st.locked[y.row][y.col] || (y.col == x.col && y.row == x.row))
                continue;
            std::swap(board[y.row][y.col].path, board[x.row][x.col].path);
            st.path.push_back({y.col, y.row, x.col, x.row});
            won = search(st, swaps_left - 1);
            st.path.pop_back();
            std::swap(board[y.row][y.col].path, board[x.row][x.col].path);
            if (won)
                break;
        }
    }
    for (const route_step& s : kept)
        st.locked[s.row][s.col] = false;
    return won;
}

bool search(search_state& st, int swaps_left)
{
    if (budget_spent(st))
        return false;
    uint64_t key = board_key(st.locked);
    if (st.seen.count > SEEN_MAX)
        st.seen.clear();
    signed char& seen = st.seen.entry(key);
    if (seen >= swaps_left)
        return false;
    seen = static_cast<signed char>(swaps_left);

    std::vector<route> routes = make_routes();
    route_tally t = tally_routes(routes);
    std::vector<size_t> chosen;
    if (t.enough) {
        uint64_t board_only = board_key(nullptr);
        if (st.played.insert(board_only).second && play_through(st))
            return true;
        // Enough barrels reach their end points on paper, yet the level is
        // lost: timing or collisions. Any route may be the one to change.
        for (size_t i = 0; i < routes.size(); i++)
            chosen.push_back(i);
    } else {
        chosen = routes_to_change(routes, t);
    }
    if (swaps_left == 0)
        return false;
    piece_holders holders;
    find_holders(holders);
    for (const turn_point& p : turn_points(routes, chosen, !st.limits.mend_only, st.locked))
        if (try_turn(st, p, holders, swaps_left))
            return true;
    return false;
}

void find_click_spots()
{
    for (int r = 0; r < BOARD_ROWS; r++)
        for (int c = 0; c < BOARD_COLS; c++) {
            int x, y;
            bool on_screen = cell_click_point(c, r, x, y);
            bool fixed = (start_board[r][c].flags & CELL_UNPLACEABLE) != 0;
            spots[r][c] = {on_screen && !fixed, x, y};
        }
}

bool end_point_missing()
{
    for (int e = FIRST_END_POINT; e < POINT_COUNT; e++)
        if (points[e].col < 0 && points[e].initial_count > 0)
            return true;
    return false;
}

}  // namespace

bool cell_click_point(int col, int row, int& x, int& y)
{
    screen_point o = cell_origin(col, row);
    // The centre when it is on the screen, else the box's pixel nearest to it.
    int best = INT_MAX;
    for (int by = 0; by < CELL_SIZE; by++) {
        for (int bx = 0; bx < CELL_SIZE; bx++) {
            int px = o.x + bx, py = o.y + by;
            if (px < 0 || py < 0 || px >= SCREEN_W || py >= SCREEN_H)
                continue;
            cell_coord c = pixel_to_cell(px, py);
            int d = (bx - 32) * (bx - 32) + (by - 32) * (by - 32);
            if (c.col == col && c.row == row && d < best) {
                best = d;
                x = px;
                y = py;
            }
        }
    }
    return best != INT_MAX;
}

solver_result play_given_swaps(const std::vector<solver_swap>& swaps)
{
    std::memcpy(start_board, board, sizeof board);
    std::memcpy(start_points, points, sizeof points);
    find_click_spots();
    search_state st;
    solver_result out;
    for (const solver_swap& s : swaps) {
        if (!swappable(s.from_col, s.from_row) || !swappable(s.to_col, s.to_row)) {
            restore_start_model();
            return out;
        }
        std::swap(board[s.from_row][s.from_col].path, board[s.to_row][s.to_col].path);
    }
    st.path = swaps;
    if (play_through(st)) {
        out = st.found;
        out.verdict = SOLVED;
    }
    out.plays = 1;
    restore_start_model();
    return out;
}

solver_result solve_loaded_level(const solver_limits& limits)
{
    std::memcpy(start_board, board, sizeof board);
    std::memcpy(start_points, points, sizeof points);
    find_click_spots();

    search_state st;
    st.limits = limits;
    st.deadline = clock_type::now() +
                  std::chrono::milliseconds(static_cast<long>(limits.budget_seconds * 1000));
    solver_result out;
    if (end_point_missing()) {
        out.verdict = NEVER_WINNABLE;
        return out;
    }
    // Deepening one swap at a time makes the first solution found one of the
    // fewest swaps.
    for (int depth = 0; depth <= limits.max_swaps; depth++) {
        st.seen.clear();
        restore_start_model();
        bool won = search(st, depth);
        restore_start_model();
        if (won) {
            out = st.found;
            out.verdict = SOLVED;
            out.proven_below = depth;
            break;
        }
        if (st.out_of_time) {
            out.verdict = BUDGET_RAN_OUT;
            out.proven_below = depth;
            break;
        }
        out.proven_below = depth + 1;
    }
    out.arrangements = st.nodes;
    out.plays = st.plays;
    return out;
}
