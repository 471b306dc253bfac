#include "game/barrels.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "game/board.h"
#include "game/board_drawing.h"
#include "game/hex_geometry.h"
#include "shell/sound.h"

enum {
    NEW_BARREL_PROGRESS = 50,
    STEPS_PER_CELL = 64,
    DYING_SCORED = 28,
    DYING_LOST = 1,
    DYING_GONE = 31,        // removed once dying passes this
    POINT_IDLE_TIMER = 50000,
    LOST_BARREL_COST = 50,
    TEXT_LIFE = 100,
    SCORE_TEXT_BYTES = 64,
    COLLISION_HALF = 8,     // half the side of a collision box
};

// The two sides each path value joins; 0 and 10..15 join nothing.
static const int path_sides[10][2] = {
    {-1, -1},
    {SIDE_N, SIDE_SW}, {SIDE_NE, SIDE_NW}, {SIDE_N, SIDE_SE},
    {SIDE_NE, SIDE_S}, {SIDE_SE, SIDE_SW}, {SIDE_S, SIDE_NW},
    {SIDE_N, SIDE_S}, {SIDE_NE, SIDE_SW}, {SIDE_SE, SIDE_NW},
};

int path_exit(int path, int entry_side)
{
    if (path < 1 || path > 9)
        return -1;
    if (path_sides[path][0] == entry_side)
        return path_sides[path][1];
    if (path_sides[path][1] == entry_side)
        return path_sides[path][0];
    return -1;
}

int next_barrel_value(int value)
{
    if (value >= 1000)
        return value <= INT_MAX - 1000 ? value + 1000 : INT_MAX;
    return value * 2 < 1000 ? value * 2 : 1000;
}

// The score is a plain int; a barrel circling for weeks must not wrap it.
static void add_to_score(int amount)
{
    long long s = static_cast<long long>(score) + amount;
    score = s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : static_cast<int>(s);
}

barrel* add_barrel(int col, int row, int heading)
{
    barrel* b = new (std::nothrow) barrel{};
    if (!b)
        return nullptr;
    b->col = col;
    b->row = row;
    b->entry_side = SIDE_N;
    b->heading = heading;
    b->progress = NEW_BARREL_PROGRESS;
    b->value = 1;
    b->next = barrel_list;
    if (barrel_list)
        barrel_list->previous = b;
    barrel_list = b;
    return b;
}

static void remove_barrel(barrel* b)
{
    if (b->previous)
        b->previous->next = b->next;
    else
        barrel_list = b->next;
    if (b->next)
        b->next->previous = b->previous;
    delete b;
}

void free_barrel_list()
{
    while (barrel_list)
        remove_barrel(barrel_list);
}

int barrels_on_board()
{
    int n = 0;
    for (barrel* b = barrel_list; b; b = b->next)
        n++;
    return n;
}

// Barrels of a point leave by its allowed sides in turn, clockwise.
static void advance_launch_side(point_record& p)
{
    if ((p.side_mask & 0x3f) == 0)
        return;
    do
        p.launch_side = (p.launch_side + 1) % 6;
    while (!(p.side_mask & (1 << p.launch_side)));
}

void release_barrels()
{
    for (int i = 0; i < FIRST_END_POINT; i++) {
        point_record& p = points[i];
        if (p.col == -1 || p.count == 0)
            continue;
        if (--p.timer > 0)
            continue;
        p.timer = p.next_time;
        if (add_barrel(p.col, p.row, p.launch_side))
            play_effect(SFX_BARREL_RELEASED, 1000);
        advance_launch_side(p);
        if (--p.count == 0)
            p.timer = POINT_IDLE_TIMER;
    }
}

// One movement step of a barrel in play.
static void roll_barrel(barrel* b)
{
    if (++b->progress < STEPS_PER_CELL)
        return;
    b->progress = 0;
    b->value = next_barrel_value(b->value);
    cell_coord next = neighbour_cell(b->col, b->row, b->heading);
    b->col = next.col;
    b->row = next.row;
    b->entry_side = opposite_side(b->heading);
    int path = cell_on_board(b->col, b->row) ? board[b->row][b->col].path : 0;
    int exit = path_exit(path, b->entry_side);
    if (exit >= 0)
        b->heading = exit;
    else
        barrel_arrives(b);
}

void move_barrels()
{
    if (--step_timer >= 0)
        return;
    step_timer = barrel_speed;
    barrel* b = barrel_list;
    while (b) {
        barrel* next = b->next;
        if (b->dying != 0) {
            if (++b->dying > DYING_GONE)
                remove_barrel(b);
        } else {
            roll_barrel(b);
        }
        b = next;
    }
}

void barrel_arrives(barrel* b)
{
    static const int end_flags[4] = {CELL_END1, CELL_END2, CELL_END3, CELL_END4};
    int flags = cell_on_board(b->col, b->row) ? board[b->row][b->col].flags : 0;
    for (int k = 0; k < 4; k++) {
        if (!(flags & end_flags[k]))
            continue;
        const point_record& end = points[FIRST_END_POINT + k];
        if (b->entry_side >= 0 && b->entry_side < 6 && (end.side_mask & (1 << b->entry_side))) {
            play_effect(SFX_BARREL_SCORED, 1000);
            score_barrel(b, FIRST_END_POINT + k);
        } else {
            lose_barrel(b);
        }
        return;
    }
    lose_barrel(b);
}

// The first free barrel text entry (the last one is the status message).
static floating_text* free_barrel_text()
{
    for (int i = 0; i < STATUS_TEXT; i++)
        if (!floating_texts[i].text || !floating_texts[i].text[0])
            return &floating_texts[i];
    return nullptr;
}

static void show_barrel_text(const barrel* b, char* text, int colour, int mode)
{
    floating_text* t = free_barrel_text();
    if (!t) {
        if (mode == 2)
            free(text);
        return;
    }
    screen_point c = barrel_centre(b);
    *t = {text, c.x, c.y - 10, colour, mode, TEXT_LIFE};
}

void score_barrel(barrel* b, int end_point)
{
    point_record& end = points[end_point];
    if (end.count != 0) {
        end.count--;
        end.timer = end.count == 0 ? POINT_IDLE_TIMER : end.next_time;
    }
    b->dying = DYING_SCORED;
    barrels_home++;
    add_to_score(b->value);
    if (!free_barrel_text())
        return;
    char* text = static_cast<char*>(malloc(SCORE_TEXT_BYTES));
    if (!text)
        return;
    snprintf(text, SCORE_TEXT_BYTES, "%d", b->value);
    show_barrel_text(b, text, colour_yellow, 2);
}

void lose_barrel(barrel* b)
{
    static char lost_text[] = "-50";
    if (b->dying != 0)
        return;
    b->dying = DYING_LOST;
    add_to_score(-LOST_BARREL_COST);
    play_effect(SFX_BARREL_LOST, 1000);
    show_barrel_text(b, lost_text, colour_red, 1);
}

// Boxes are made for every barrel in play before any is lost, so one barrel
// may be part of several touching pairs. The tables grow with the number of
// barrels instead of having a fixed size, so they cannot overflow.
struct collision_box {
    barrel* owner;
    int left, top, right, bottom;
};

static std::vector<collision_box> collision_table;
static std::vector<int> boxes_by_left;     // indices into collision_table
static std::vector<int> lowest_partner;    // per box, or -1 when it touches none
static std::vector<std::pair<unsigned long long, int>> losses;  // (order, box)

static bool boxes_touch(const collision_box& a, const collision_box& o)
{
    return a.left < o.right && a.top < o.bottom && o.left < a.right && o.top < a.bottom;
}

// Each box is compared only with the boxes that begin left of its right
// edge, in order of their left edges: no longer every pair of barrels.
static void find_lowest_partners()
{
    int n = static_cast<int>(collision_table.size());
    boxes_by_left.resize(n);
    lowest_partner.assign(n, -1);
    for (int i = 0; i < n; i++)
        boxes_by_left[i] = i;
    std::sort(boxes_by_left.begin(), boxes_by_left.end(),
              [](int a, int b) { return collision_table[a].left < collision_table[b].left; });
    for (int p = 0; p < n; p++) {
        int a = boxes_by_left[p];
        for (int q = p + 1; q < n && collision_table[boxes_by_left[q]].left < collision_table[a].right; q++) {
            int o = boxes_by_left[q];
            if (!boxes_touch(collision_table[a], collision_table[o]))
                continue;
            if (lowest_partner[a] < 0 || o < lowest_partner[a])
                lowest_partner[a] = o;
            if (lowest_partner[o] < 0 || a < lowest_partner[o])
                lowest_partner[o] = a;
        }
    }
}

// Touching barrels are lost in the order the pairs of the table give, pair
// (i, j) for i < j in turn, first i then j: the order decides which of them
// gets a text when the texts run out. A barrel is lost when it first
// appears in that sequence, which its lowest partner tells.
void check_collisions()
{
    if (!barrel_list)
        return;
    collision_table.clear();
    for (barrel* b = barrel_list; b; b = b->next) {
        if (b->dying != 0)
            continue;
        screen_point c = barrel_centre(b);
        collision_table.push_back({b, c.x - COLLISION_HALF, c.y - COLLISION_HALF,
                                   c.x + COLLISION_HALF, c.y + COLLISION_HALF});
    }
    find_lowest_partners();
    unsigned long long n = collision_table.size();
    losses.clear();
    for (unsigned long long k = 0; k < n; k++) {
        long long m = lowest_partner[k];
        if (m < 0)
            continue;
        unsigned long long pair = m < static_cast<long long>(k) ? m * n + k : k * n + m;
        losses.push_back({pair * 2 + (m < static_cast<long long>(k) ? 1 : 0), static_cast<int>(k)});
    }
    std::sort(losses.begin(), losses.end());
    for (const auto& loss : losses)
        lose_barrel(collision_table[loss.second].owner);
}

void free_collision_table()
{
    std::vector<collision_box>().swap(collision_table);
    std::vector<int>().swap(boxes_by_left);
    std::vector<int>().swap(lowest_partner);
    std::vector<std::pair<unsigned long long, int>>().swap(losses);
}

static void clear_text(floating_text& t)
{
    if (t.mode == 2)
        free(t.text);
    t = {};
}

void age_floating_texts()
{
    for (floating_text& t : floating_texts) {
        if (!t.text || !t.text[0])
            continue;
        if (--t.life <= 0)
            clear_text(t);
    }
}

void clear_floating_texts()
{
    for (floating_text& t : floating_texts)
        if (t.text)
            clear_text(t);
}
