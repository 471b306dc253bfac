// The model of the level being played: level-wide values, the 18x10 board
// of hex cells, the eight start and end points, the moving barrels and the
// running variables of a level. All of it lives for the whole program; a
// level run fills it at set-up (reset_level, load_game_level) and the game
// modules read and change it while the level runs.
#pragma once

enum {
    BOARD_ROWS = 18,
    BOARD_COLS = 10,
    POINT_COUNT = 8,     // 0..3 start points 1..4, 4..7 end points 1..4
    FIRST_END_POINT = 4,
    FLOATING_TEXTS = 32, // 0..30 barrels' score texts, 31 the status message
    STATUS_TEXT = 31,
    LEVEL_TEXT_MAX = 255,
};

// Hex sides, clockwise from north; the opposite of s is (s + 3) % 6.
enum hex_side { SIDE_N = 0, SIDE_NE = 1, SIDE_SE = 2, SIDE_S = 3, SIDE_SW = 4, SIDE_NW = 5 };

// Cell flag bits as stored in level files.
enum cell_flag {
    CELL_UNPLACEABLE = 0x001,
    CELL_START1 = 0x010, CELL_START2 = 0x020, CELL_START3 = 0x040, CELL_START4 = 0x080,
    CELL_END1 = 0x100, CELL_END2 = 0x200, CELL_END3 = 0x400, CELL_END4 = 0x800,
    CELL_POINT_MASK = 0xff0,
};

struct board_cell {
    int back;   // background picture 0..15
    int path;   // 0 none, 1..9 joins two sides, 10..15 pictures only
    int over;   // 0 none, 1..15 overlay picture
    int flags;  // cell_flag bits; others carried through
};

struct point_record {
    int col;           // -1: not in use
    int row;
    int timer;         // start: ticks to next release; end: ticks left for next barrel
    int first_time;    // F
    int next_time;     // D
    int count;         // start: barrels still to release; end: barrels still needed
    int initial_count; // B
    int side_mask;     // A: bit s = side s
    int launch_side;   // start: side the next barrel leaves by
};

struct barrel {
    barrel* previous;
    barrel* next;
    int entry_side;
    int heading;
    int col, row;
    int progress;  // 0..63 steps through the cell; new barrels start at 50
    int dying;     // 0 in play; 28 scored, 1 lost, then counting up; gone past 31
    int value;
};

struct floating_text {
    char* text;        // null or empty: entry free
    int x, y;
    int colour;
    int mode;          // 0 left-aligned, 1 centred constant text, 2 centred owned text
    int life;          // simulation steps left
};

// Level-wide values.
extern char level_name[LEVEL_TEXT_MAX + 1];
extern char level_author[LEVEL_TEXT_MAX + 1];
extern char level_tileset[LEVEL_TEXT_MAX + 1];
extern int barrel_speed;
extern int panel_x, panel_y;

extern board_cell board[BOARD_ROWS][BOARD_COLS];
extern point_record points[POINT_COUNT];
extern barrel* barrel_list;  // newest first

// The running score of a game; never reset by a level.
extern int score;

// Running variables of a level, set by the level set-up.
extern int held_path, held_col, held_row;
extern int swap_cooldown, swap_cooldown_length;
extern int click_state;                 // 0 idle, 1 pressed, 2 handled
extern int frame_mouse_x, frame_mouse_y;
extern int paused, pause_key_down, pause_box;
extern int step_timer;
extern floating_text floating_texts[FLOATING_TEXTS];
extern int run_level_number, score_to_beat;
extern int barrels_home;                // barrels taken by end points this level

// A point record not in use: column and row -1, everything else 0.
inline point_record unused_point()
{
    point_record p{};
    p.col = -1;
    p.row = -1;
    return p;
}

// Empties the model before a level is read.
void reset_level();

// The cell at (col, row), or null outside the 18x10 board. Cells hold what
// the level file gave them: back, path and over may lie outside 0..15 and
// points outside the board, so index sprite tables through sprite_for
// (level/tileset.h) and the board through this.
board_cell* board_cell_at(int col, int row);

// The lowest side (0..5) whose bit is set in side_mask; 0 when none is.
int lowest_side(int side_mask);

// Side bits of a point's A value; the game's model keeps no others.
enum { SIDE_BITS = 0x3f };

// The game's level reader: a plain file or "FILE.DAT#OBJECT" (DOS path).
// 0 when read, -1 when refused.
int load_game_level(const char* path);
