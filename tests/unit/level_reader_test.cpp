// The game's level reader: what it takes from a level text, what it refuses,
// and where it finds the text (plain file, datafile object, encrypted list).
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <string>

#include "build_config.h"
#include "game/board.h"
#include "level/tileset.h"
#include "tests/unit/level_text_fixtures.h"
#include "tests/unit/test_datafile.h"

namespace {

// Writes the text to a test file, loads it and removes the file. A failed write returns -2, a
// value set apart from the reader's -1.
int read_game_level(const std::string& text)
{
    std::string path = test_file_name("kgt");
    if (!write_text_file(path.c_str(), text))
        return -2;
    int r = load_game_level(path.c_str());
    std::remove(path.c_str());
    return r;
}

struct game_reader : ::testing::Test {
    // Each test starts from a reset level. A successful read loads a tileset, which `TearDown`
    // unloads.
    void SetUp() override { reset_level(); }
    void TearDown() override { unload_tileset(); }
};

TEST_F(game_reader, reads_every_value_of_a_level)
{
    std::string extra =
        "LEVELNAME=Rolling Start\r\nLEVELAUTHOR=Kegton team\r\nBARRELSPEED=5\r\nPANELX=400\r\nPANELY=20\r\n"
        "START0=X3,Y6,F120,D300,B5,A12,;\r\nEND5=X7,Y9,F900,D600,B4,A9,;\r\n";
    ASSERT_EQ(read_game_level(fixture_level(extra)), 0);
    EXPECT_STREQ(level_name, "Rolling Start");
    EXPECT_STREQ(level_author, "Kegton team");
    EXPECT_STREQ(level_tileset, "");
    EXPECT_EQ(barrel_speed, 5);
    EXPECT_EQ(panel_x, 400);
    EXPECT_EQ(panel_y, 20);
    const point_record& s = points[0];
    EXPECT_EQ(s.col, 3);
    EXPECT_EQ(s.row, 6);
    EXPECT_EQ(s.timer, 120);
    EXPECT_EQ(s.first_time, 120);
    EXPECT_EQ(s.next_time, 300);
    EXPECT_EQ(s.count, 5);
    EXPECT_EQ(s.initial_count, 5);
    EXPECT_EQ(s.side_mask, 12);
    // A12 sets side bits 2 and 3; the launch side is the lowest set bit, 2. The field cases below
    // bear this out: A36 gives 2, A2 gives 1, A0 gives 0.
    EXPECT_EQ(s.launch_side, 2);
    EXPECT_EQ(points[5].col, 7);
    EXPECT_EQ(points[5].count, 4);
    for (int k : {1, 2, 3, 4, 6, 7})
        EXPECT_EQ(points[k].col, -1) << k;
    EXPECT_EQ(board[7][4].back, 7);
    EXPECT_EQ(board[7][4].path, 4);
    EXPECT_EQ(board[17][9].back, 1);
    // No LEVELTILESET: the level is drawn with tileset 1.
    EXPECT_NE(tileset_datafile, nullptr);
    EXPECT_NE(bara_sprite[0], nullptr);
}

TEST_F(game_reader, defaults_when_keys_are_missing)
{
    barrel_speed = 9;
    panel_x = 1;
    ASSERT_EQ(read_game_level(fixture_level()), 0);
    // Both values were changed beforehand, so these checks prove the reader writes the defaults
    // (speed 3, panel 16 by 16) and does not just keep old values.
    EXPECT_EQ(barrel_speed, 3);
    EXPECT_EQ(panel_x, 16);
    EXPECT_EQ(panel_y, 16);
    EXPECT_STREQ(level_name, "");
}

struct text_case {
    const char* what;
    std::string extra, tail;
    // A null `name` means the expected name is 255 'n' characters, the cut form of the
    // 300-character value.
    const char* name;
};

TEST_F(game_reader, finds_keys_as_the_file_format_does)
{
    // Keys match case-sensitively and by prefix, the first matching line wins, nothing after
    // ENDOOFFILE is read, a byte of 0x80 or above ends a value, and spaces are kept.
    const text_case cases[] = {
        {"lower-case key", "levelname=Test\r\n", "", ""},
        {"longer key", "LEVELNAMES=Test\r\n", "", "Test"},
        {"first line wins", "LEVELNAME=One\r\nLEVELNAME=Two\r\n", "", "One"},
        {"after the end marker", "", "LEVELNAME=Late\r\n", ""},
        {"byte 0x80 ends it", "LEVELNAME=Ab\x80" "cd\r\n", "", "Ab"},
        {"spaces kept", "LEVELNAME= two  words \r\n", "", " two  words "},
        {"300 characters", "LEVELNAME=" + std::string(300, 'n') + "\r\n", "", nullptr},
    };
    for (const text_case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_level();
        ASSERT_EQ(read_game_level(fixture_level(c.extra, c.tail)), 0);
        EXPECT_EQ(std::string(level_name), c.name ? c.name : std::string(255, 'n'));
    }
}

TEST_F(game_reader, accepts_only_the_one_board_size)
{
    struct size_case {
        const char* from;
        const char* to;
        int result;
    } cases[] = {
        {"GRIDXSIZE=10", "GRIDXSIZE = 010", 0},
        {"GRIDXSIZE=10", "GRIDXSIZE=-10", 0},
        {"GRIDXSIZE=10", "GRIDXSIZE=11", -1},
        {"GRIDYSIZE=18\r\n", "", -1},
        {"KEGTON V1.X LEVEL FILE", "KEGTON V1.X LEVEL FILE and more", 0},
        {"KEGTON V1.X LEVEL FILE", "kegton v1.x level file", -1},
    };
    for (const size_case& c : cases) {
        SCOPED_TRACE(c.to);
        EXPECT_EQ(read_game_level(edited(fixture_level(), c.from, c.to)), c.result);
    }
    EXPECT_EQ(read_game_level("KEGTON V1.X LEVEL"), -1);
}

TEST_F(game_reader, refusal_before_reading_leaves_the_previous_level)
{
    ASSERT_EQ(read_game_level(fixture_level("LEVELNAME=Kept\r\nSTART0=X1,Y2,F3,D4,B5,A1,;\r\n")), 0);
    // Both refusals come before anything is read, so the name and start point of the earlier level
    // survive.
    EXPECT_EQ(read_game_level(edited(fixture_level("LEVELNAME=New\r\n"), "=18", "=17")), -1);
    EXPECT_STREQ(level_name, "Kept");
    EXPECT_EQ(points[0].col, 1);
    EXPECT_EQ(load_game_level("no-such-level.kgt"), -1);
    EXPECT_STREQ(level_name, "Kept");
}

TEST_F(game_reader, line_ends_and_key_order_do_not_matter)
{
    const char* extra = "LEVELNAME=Order\r\nSTART2=X1,Y1,F1,D1,B1,A1,;\r\n";
    ASSERT_EQ(read_game_level(fixture_level(extra)), 0);
    board_cell expected[BOARD_ROWS][BOARD_COLS];
    std::memcpy(expected, board, sizeof board);

    std::string lf = fixture_level("LEVELNAME=Order\nSTART2=X1,Y1,F1,D1,B1,A1,;\n", "", "\n");
    ASSERT_EQ(read_game_level(lf), 0);
    EXPECT_STREQ(level_name, "Order");
    EXPECT_EQ(std::memcmp(expected, board, sizeof board), 0);

    // Name after the rows, ROW017 first.
    std::string moved = fixture_level();
    // Moves ROW017 ahead of ROW000 and puts the name and start point after the rows; the board
    // must still match the one read in the usual order.
    moved = edited(moved, fixture_row(17), "");
    moved = edited(moved, "ROW000", fixture_row(17) + "ROW000");
    moved = edited(moved, "ENDOOFFILE", "START2=X1,Y1,F1,D1,B1,A1,;\r\nLEVELNAME=Order\r\nENDOOFFILE");
    ASSERT_EQ(read_game_level(moved), 0);
    EXPECT_STREQ(level_name, "Order");
    EXPECT_EQ(points[2].col, 1);
    EXPECT_EQ(std::memcmp(expected, board, sizeof board), 0);
}

TEST_F(game_reader, point_keys_and_fields)
{
    // START1 fills `points[1]` only and leaves point 0 unset (column -1).
    ASSERT_EQ(read_game_level(fixture_level("START1=X2,Y3,;\r\n")), 0);
    EXPECT_EQ(points[0].col, -1);
    EXPECT_EQ(points[1].col, 2);

    // End points are END4..END7 in the file; END0..END3 are never read.
    ASSERT_EQ(read_game_level(fixture_level("END1=X1,Y1,;\r\nEND2=X2,Y2,;\r\nEND3=X3,Y3,;\r\nEND4=X4,Y4,;\r\n")), 0);
    EXPECT_EQ(points[4].col, 4);
    for (int k : {0, 1, 2, 3, 5, 6, 7})
        EXPECT_EQ(points[k].col, -1) << k;

    struct field_case {
        const char* line;
        int col, side_mask, launch_side;
    } cases[] = {
        {"START0=x3,y6,a9,;", -1, 0, 0},     // lower-case fields set nothing
        {"START0=X3,Y6,A0,;", 3, 0, 0},      // every barrel north
        {"START0=X3,Y6,A36,;", 3, 36, 2},
        {"START0=A12,X3,Y6,;", 3, 12, 2},    // A need not come last
        {"START0=X3,Y6,A65,;", 3, 1, 0},     // only the six side bits are kept
        {"START0=X3,Y6,A64,;", 3, 0, 0},
        {"START0=X3,Y6,;,A5", 3, 0, 0},      // ";" ends the list
        {"START0=X-1,Y6,A5,;", -1, 5, 0},    // a sign is allowed: not in use
        {"START0=X3,,Q7,Y6,A2", 3, 2, 1},    // no ";": the line's end ends it
    };
    for (const field_case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(read_game_level(fixture_level(std::string(c.line) + "\r\n")), 0);
        EXPECT_EQ(points[0].col, c.col);
        EXPECT_EQ(points[0].side_mask, c.side_mask);
        EXPECT_EQ(points[0].launch_side, c.launch_side);
    }
}

TEST_F(game_reader, rows_fill_the_columns_they_reach)
{
    // A row with three cells fills columns 0 to 2 and leaves the rest at 0. The twelve-cell row
    // shows extra cells do not spill into the next row.
    std::string three = edited(fixture_level(), fixture_row(4), fixture_row(4, 3));
    ASSERT_EQ(read_game_level(three), 0);
    EXPECT_EQ(board[4][2].path, 2);
    for (int c = 3; c < BOARD_COLS; c++)
        EXPECT_EQ(board[4][c].back, 0) << c;

    std::string twelve = edited(fixture_level(), fixture_row(4), fixture_row(4, 12));
    ASSERT_EQ(read_game_level(twelve), 0);
    EXPECT_EQ(board[4][9].path, 9);
    EXPECT_EQ(board[5][0].path, 0);

    // Cell fields may be lower-case, so each field sets its value here.
    std::string lower = edited(fixture_level(), "ROW004\r\nB004,P000,O000,F000000,Z",
                               "ROW004\r\nb012,p013,o014,f000017,z");
    ASSERT_EQ(read_game_level(lower), 0);
    EXPECT_EQ(board[4][0].back, 12);
    EXPECT_EQ(board[4][0].path, 13);
    EXPECT_EQ(board[4][0].over, 14);
    EXPECT_EQ(board[4][0].flags, 17);
    EXPECT_EQ(board[4][1].path, 1);

    // A row's cells may follow "=" on the same line instead of the next line.
    std::string same_line = edited(fixture_level(), "ROW004\r\n", "ROW004=");
    ASSERT_EQ(read_game_level(same_line), 0);
    EXPECT_EQ(board[4][3].path, 3);
}

TEST_F(game_reader, missing_row_refuses_after_the_rows_before_it)
{
    // Without ROW005 the read returns -1, yet the name and rows 0 to 4 are already written and row
    // 6 stays empty.
    std::string text = edited(fixture_level("LEVELNAME=Partial\r\n"), fixture_row(5), "");
    EXPECT_EQ(read_game_level(text), -1);
    EXPECT_STREQ(level_name, "Partial");
    EXPECT_EQ(board[4][3].back, 4);
    EXPECT_EQ(board[6][3].back, 0);
}

TEST_F(game_reader, speed_without_digits_reads_the_next_digits)
{
    // A speed with no digits takes the next digits found further on: "START3" gives 3, "END6"
    // gives 6, and an empty value reaches ROW000's 0.
    ASSERT_EQ(read_game_level(fixture_level("BARRELSPEED=ab\r\nSTART3=X1,Y1,;\r\n")), 0);
    EXPECT_EQ(barrel_speed, 3);
    ASSERT_EQ(read_game_level(fixture_level("BARRELSPEED=ab\r\nEND6=X1,Y1,;\r\n")), 0);
    EXPECT_EQ(barrel_speed, 6);
    ASSERT_EQ(read_game_level(fixture_level("BARRELSPEED=\r\n")), 0);
    EXPECT_EQ(barrel_speed, 0);  // from ROW000
}

TEST_F(game_reader, reads_only_the_first_100000_bytes)
{
    std::string long_text = fixture_level("LEVELNAME=Long\r\n", std::string(60000, 'x'));
    // The text is over 100000 bytes long, yet the name and every row sit within the first 100000,
    // so the read succeeds.
    long_text = edited(long_text, "ROW000", std::string(60000, ' ') + "\r\nROW000");
    ASSERT_GT(long_text.size(), 100000u);
    EXPECT_EQ(read_game_level(long_text), 0);
    EXPECT_STREQ(level_name, "Long");

    // A row that only begins after the first 100000 bytes is missing.
    std::string cut = edited(fixture_level(), "ROW017", std::string(100000, ' ') + "\r\nROW017");
    EXPECT_EQ(read_game_level(cut), -1);
}

TEST_F(game_reader, reads_level_objects_of_plain_and_encrypted_datafiles)
{
    const std::string text = fixture_level("LEVELNAME=Packed\r\n");
    // Changing "=18" to "=19" makes this level's size check fail.
    const std::string refused = edited(text, "=18", "=19");
    ASSERT_TRUE(write_test_datafile("GAMEREAD.DAT", {{DAT_DATA, "LEVEL01", data_body(text)}}));
    ASSERT_TRUE(write_test_datafile("GAMECRYPT.DAT",
                                    {{DAT_DATA, "LEVEL01", data_body(text)},
                                     {DAT_DATA, "LEVEL02", data_body(refused)}},
                                    KEGTON_DATAFILE_PASSWORD));

    EXPECT_EQ(load_game_level("GAMEREAD.DAT#LEVEL01"), 0);
    EXPECT_STREQ(level_name, "Packed");
    reset_level();
    EXPECT_EQ(load_game_level("GAMECRYPT.DAT#LEVEL01"), 0);
    EXPECT_STREQ(level_name, "Packed");
    // No LEVEL09 object exists, so the read is refused.
    EXPECT_EQ(load_game_level("GAMECRYPT.DAT#LEVEL09"), -1);

    // Refused after the second try, before any tileset is loaded: the
    // password is still set, so the list's objects open directly.
    EXPECT_EQ(load_game_level("GAMECRYPT.DAT#LEVEL02"), -1);
    PACKFILE* f = pack_fopen("GAMECRYPT.DAT#LEVEL01", F_READ);
    EXPECT_NE(f, nullptr);
    if (f)
        pack_fclose(f);
    // Clears the password so later tests open plain files as plain.
    packfile_password(nullptr);
    std::remove("GAMEREAD.DAT");
    std::remove("GAMECRYPT.DAT");
}

TEST_F(game_reader, named_tileset_is_loaded_by_its_path)
{
    ASSERT_EQ(read_game_level(fixture_level("LEVELTILESET=KDATA\\LEVSET01.DAT\r\n")), 0);
    EXPECT_STREQ(level_tileset, "KDATA\\LEVSET01.DAT");
    // The named set is found directly in KDATA and loaded. A set that cannot be loaded leaves the
    // tileset and its sprites null, yet the level is still read.
    EXPECT_NE(tileset_datafile, nullptr);
    // A tileset that cannot be loaded does not stop the level.
    ASSERT_EQ(read_game_level(fixture_level("LEVELTILESET=KDATA\\NOSUCHSET.DAT\r\n")), 0);
    EXPECT_EQ(tileset_datafile, nullptr);
    EXPECT_EQ(back_sprite[0], nullptr);
}

// Only a plain file directly in KDATA: the same tileset reached any other
// way, a device or a FIFO (which would block the set-up for good) counts as
// missing.
TEST_F(game_reader, tileset_names_that_leave_the_data_folder_count_as_missing)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // Builds an absolute path to a real tileset, so only the way it is named makes it count as
    // missing.
    std::string absolute = std::string(cwd) + "/KDATA/LEVSET01.DAT";
    mkfifo("KDATA/UNITFIFO.DAT", 0644);
    for (std::string name : {std::string("KDATA\\..\\KDATA\\LEVSET01.DAT"), std::string("..\\KDATA\\LEVSET01.DAT"),
                             absolute, std::string("KDATA/SUB/../LEVSET01.DAT"), std::string("KDATA\\UNITFIFO.DAT"),
                             std::string("\\dev\\zero"), std::string("KDATA\\")}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(read_game_level(fixture_level("LEVELTILESET=" + name + "\r\n")), 0);
        EXPECT_EQ(tileset_datafile, nullptr);
    }
    // Removes the FIFO so later tests do not find it in KDATA.
    std::remove("KDATA/UNITFIFO.DAT");
}

}  // namespace
