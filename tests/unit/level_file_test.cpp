// The level file writer, the editor's reader, and the scanners both readers
// share, including texts cut off anywhere.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>

#include "level/level_file.h"
#include "level/level_text.h"
#include "tests/unit/level_text_fixtures.h"
#include "tests/unit/test_datafile.h"

namespace {


// Read in binary mode so each "\r\n" stays as written; a missing file gives an empty string.
std::string read_text_file(const char* path)
{
    std::string text;
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return text;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        text.append(chunk, n);
    std::fclose(f);
    return text;
}

// Gives -2 if the text cannot be written, apart from the loader's own results; the file is removed
// either way.
int load_editor_text(const std::string& text)
{
    std::string name = test_file_name("kgt");
    const char* file_path = name.c_str();
    if (!write_text_file(file_path, text))
        return -2;
    int r = load_level_file(file_path);
    std::remove(file_path);
    return r;
}

struct editor_file : ::testing::Test {
    std::string name = test_file_name("kgt");
    // Declared after name, so it is set from an already built string, and it stays valid for the
    // fixture's life.
    const char* file_path = name.c_str();
    void SetUp() override
    {
        editor_reset_level();
        // No tileset loader during a test unless the test sets one; TearDown clears it again.
        editor_level_tileset_loader = nullptr;
    }
    void TearDown() override { editor_level_tileset_loader = nullptr; }
};

void fill_sample_level()
{
    editor_reset_level();
    std::strcpy(editor_level_name, "Twin Rivers");
    std::strcpy(editor_level_author, "Kegton team");
    std::strcpy(editor_tileset_name, "KDATA\\LEVSET01.DAT");
    std::strcpy(editor_speed_text, "12");
    // Fields in file order: X3, Y6, F120, D300, B5, A9; index 0 is written as START0 and index 5
    // as END5.
    editor_points[0] = {3, 6, 0, 120, 300, 0, 5, 9, 0};
    editor_points[5] = {7, 9, 0, 900, 600, 0, 4, 36, 0};
    editor_board[0][0] = {2, 5, 0, 17};
    // Flags 16 | 0x1000 = 4112, which the file holds as F004112.
    editor_board[6][3] = {15, 9, 14, 16 | 0x1000};
    editor_board[9][7] = {1, 0, 3, 512};
}

TEST_F(editor_file, writes_the_exact_bytes)
{
    fill_sample_level();
    ASSERT_EQ(save_level_file(file_path), 0);
    std::string expected =
        "KEGTON V1.X LEVEL FILE\r\n"
        "GRIDXSIZE=10\r\n"
        "GRIDYSIZE=18\r\n"
        "LEVELNAME=Twin Rivers\r\n"
        "LEVELAUTHOR=Kegton team\r\n"
        "LEVELTILESET=KDATA\\LEVSET01.DAT\r\n"
        "BARRELSPEED=12\r\n"
        "START0=X3,Y6,F120,D300,B5,A9,;\r\n"
        "END5=X7,Y9,F900,D600,B4,A36,;\r\n"
        "ROW000\r\n"
        "B002,P005,O000,F000017,Z\r\n";
    // The other nine cells of row 0 are empty.
    for (int c = 1; c < 10; c++)
        expected += "B000,P000,O000,F000000,Z\r\n";
    expected += ";\r\n";
    // Rows 1 to 17 are built from the board itself, so only the header and row 0 are fixed text.
    for (int r = 1; r < 18; r++) {
        char line[64];
        std::snprintf(line, sizeof line, "ROW%03d\r\n", r);
        expected += line;
        for (int c = 0; c < 10; c++) {
            const board_cell& k = editor_board[r][c];
            // Background, path and overlay as three digits, flags as six.
            std::snprintf(line, sizeof line, "B%03d,P%03d,O%03d,F%06d,Z", k.back, k.path, k.over, k.flags);
            expected += std::string(line) + "\r\n";
        }
        expected += ";\r\n";
    }
    expected += "ENDOOFFILE\r\n";
    EXPECT_EQ(read_text_file(file_path), expected);
    EXPECT_NE(expected.find("B015,P009,O014,F004112,Z"), std::string::npos);
    std::remove(file_path);
}

TEST_F(editor_file, leaves_out_unused_points_and_an_empty_tileset)
{
    editor_reset_level();
    // Only point 2 is set; the text below shows no line for the other points and no tileset line,
    // and the reset speed is 3.
    editor_points[2] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(save_level_file(file_path), 0);
    std::string text = read_text_file(file_path);
    EXPECT_EQ(text.find("LEVELTILESET"), std::string::npos);
    EXPECT_NE(text.find("LEVELNAME=\r\nLEVELAUTHOR=\r\nBARRELSPEED=3\r\nSTART2=X1,Y1,F0,D0,B0,A0,;\r\nROW000"),
              std::string::npos);
    std::remove(file_path);
}

TEST_F(editor_file, save_and_load_give_back_the_same_level)
{
    fill_sample_level();
    // A speed that is not a number must come back unchanged through save and load.
    std::strcpy(editor_speed_text, "ab");  // the speed stays text in the editor
    board_cell board_saved[BOARD_ROWS][BOARD_COLS];
    point_record points_saved[POINT_COUNT];
    // Snapshots compared byte for byte after loading.
    std::memcpy(board_saved, editor_board, sizeof board_saved);
    std::memcpy(points_saved, editor_points, sizeof points_saved);
    ASSERT_EQ(save_level_file(file_path), 0);

    editor_reset_level();
    ASSERT_EQ(load_level_file(file_path), 0);
    std::remove(file_path);
    EXPECT_EQ(std::memcmp(board_saved, editor_board, sizeof board_saved), 0);
    EXPECT_EQ(std::memcmp(points_saved, editor_points, sizeof points_saved), 0);
    EXPECT_STREQ(editor_level_name, "Twin Rivers");
    EXPECT_STREQ(editor_level_author, "Kegton team");
    EXPECT_STREQ(editor_tileset_name, "KDATA\\LEVSET01.DAT");
    EXPECT_STREQ(editor_speed_text, "ab");
}

TEST_F(editor_file, hands_a_named_tileset_to_the_editor)
{
    static std::string asked;
    static int asked_number;
    // A lambda without captures converts to a plain function pointer, so what it was asked is kept
    // in statics.
    editor_level_tileset_loader = [](const char* path, int number) {
        asked = path;
        asked_number = number;
        return 0;
    };
    asked.clear();
    ASSERT_EQ(load_editor_text(fixture_level("LEVELNAME=Plain\r\n")), 0);
    // With no tileset line the loader is never called and the name stays empty.
    EXPECT_EQ(asked, "");
    EXPECT_STREQ(editor_tileset_name, "");
    ASSERT_EQ(load_editor_text(fixture_level("LEVELTILESET=KDATA\\LEVSET01.DAT\r\n")), 0);
    EXPECT_EQ(asked, "KDATA\\LEVSET01.DAT");
    // The loader is given -1 as the number.
    EXPECT_EQ(asked_number, -1);
    // A name the game would not open is not opened here either; the level
    // keeps it, so that saving does not lose it silently.
    for (const char* name : {"KDATA\\..\\KDATA\\LEVSET01.DAT", "\\dev\\zero", "KDATA\\NOSUCH.DAT", "KDATA"}) {
        asked.clear();
        ASSERT_EQ(load_editor_text(fixture_level(std::string("LEVELTILESET=") + name + "\r\n")), 0);
        EXPECT_EQ(asked, "") << name;
        EXPECT_STREQ(editor_tileset_name, name);
    }
}

TEST_F(editor_file, editor_reader_differences)
{
    // Speed text is cut to 15 characters; PANELX is not kept.
    std::string text = fixture_level("BARRELSPEED=12345678901234567890\r\nPANELX=300\r\n");
    ASSERT_EQ(load_editor_text(text), 0);
    // Cut to its first 15 characters.
    EXPECT_STREQ(editor_speed_text, "123456789012345");
    ASSERT_EQ(save_level_file(file_path), 0);
    // PANELX is read but not written back.
    EXPECT_EQ(read_text_file(file_path).find("PANELX"), std::string::npos);
    std::remove(file_path);

    // A file of 100001 bytes is refused and the level stays as it was.
    std::strcpy(editor_level_name, "Before");
    std::string big = fixture_level("LEVELNAME=Big\r\n");
    // Padded to exactly 100001 bytes.
    big += std::string(100001 - big.size(), ' ');
    EXPECT_EQ(load_editor_text(big), -1);
    // One byte shorter, at 100000 bytes, the same text is accepted and read.
    big.pop_back();
    EXPECT_EQ(load_editor_text(big), 0);
    EXPECT_STREQ(editor_level_name, "Big");

    // A missing file gives -1, and so does saving into a missing folder.
    EXPECT_EQ(load_level_file("no-such-file.kgt"), -1);
    EXPECT_EQ(save_level_file("no-such-folder/level.kgt"), -1);
}

// Every scanner over a text that is cut off at every possible byte, held in
// a buffer of exactly that size, so any read past the end is caught.
TEST(level_text, no_scanner_reads_past_the_text)
{
    // Covers every scanner: header, integers, a name, both kinds of point, all 18 rows, and a
    // final PANELX with no value.
    std::string full = "KEGTON V1.X LEVEL FILE\nGRIDXSIZE=10\nGRIDYSIZE=18\nLEVELNAME=N\nBARRELSPEED=4\n"
                       "START0=X1,Y2,F3,D4,B5,A6,;\nEND4=X1,Y2,;\n";
    for (int r = 0; r < 18; r++)
        full += fixture_row(r, 1, "\n");
    full += "PANELX=";
    // Every prefix length from 0 up to the whole text, inclusive.
    for (size_t n = 0; n <= full.size(); n++) {
        // At n 0 a one-byte block is still allocated, but the view stays empty.
        std::unique_ptr<char[]> exact(new char[n ? n : 1]);
        std::memcpy(exact.get(), full.data(), n);
        std::string_view text(exact.get(), n);
        // Results on a cut text are not checked; only that each call stays inside it.
        level_text_has_id(text);
        level_find_int(text, "GRIDXSIZE");
        level_find_int(text, "PANELX");
        char value[LEVEL_TEXT_MAX + 1];
        int pos = level_find_text(text, "LEVELNAME");
        if (pos >= 0)
            level_copy_text(text, pos, value, LEVEL_TEXT_MAX);
        point_record pts[POINT_COUNT] = {};
        board_cell cells[BOARD_ROWS][BOARD_COLS] = {};
        int result = level_read_board(text, pts, cells);
        // Only the whole text has its results checked.
        if (n == full.size()) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(level_find_int(text, "PANELX"), -1);  // no digits before the end
            // The side mask read back is the A6 of START0.
            EXPECT_EQ(pts[0].side_mask, 6);
            // The last row holds background 1, so all 18 rows were read.
            EXPECT_EQ(cells[17][0].back, 1);
        }
    }
}

}  // namespace
