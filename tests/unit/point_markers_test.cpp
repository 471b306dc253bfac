// Start and end markers stamped onto level texts when the lists are packed,
// and the shipped lists as the game reads them.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>

#include "build_config.h"
#include "game/board.h"
#include "level/level_text.h"
#include "level/point_markers.h"
#include "level/tileset.h"
#include "tests/unit/level_text_fixtures.h"

namespace {

struct read_board {
    point_record points[POINT_COUNT];
    board_cell cells[BOARD_ROWS][BOARD_COLS];
    explicit read_board(const std::string& text)
    {
        for (point_record& p : points)
            p = point_record{-1, -1, 0, 0, 0, 0, 0, 0, 0};
        for (auto& row : cells)
            for (board_cell& c : row)
                c = board_cell{};
        EXPECT_EQ(level_read_board(text, points, cells), 0);
    }
};

TEST(point_markers, stamps_each_point_cell_and_changes_nothing_else)
{
    // A start in an odd row (lower case cells there), an end far right, an
    // end in the same row as the start, and a point off the board.
    std::string rows = fixture_level("START0=X3,Y5,F1,D2,B3,A8,;\r\nEND4=X9,Y12,F1,D2,B1,A1,;\r\n"
                                     "END6=X0,Y5,F1,D2,B1,A1,;\r\nSTART2=X12,Y40,F1,D2,B1,A1,;\r\n");
    rows = edited(rows, "ROW005\r\nB005,P000", "ROW005\r\nb5,p000");
    std::string text = rows;
    EXPECT_EQ(stamp_point_markers(text), 3);
    read_board before(rows), after(text);
    for (int r = 0; r < BOARD_ROWS; r++)
        for (int c = 0; c < BOARD_COLS; c++) {
            int expected = before.cells[r][c].back;
            if ((r == 5 && c == 3))
                expected = BACK_START_MARKER;
            if ((r == 12 && c == 9) || (r == 5 && c == 0))
                expected = BACK_END_MARKER;
            EXPECT_EQ(after.cells[r][c].back, expected) << c << "," << r;
            EXPECT_EQ(after.cells[r][c].path, before.cells[r][c].path);
        }
    // Only the background digits changed.
    EXPECT_TRUE(text == edited(edited(edited(rows, "b5,p000", "b015,p000"), "B005,P003", "B014,P003"),
                               "B012,P009", "B015,P009"));
}

TEST(point_markers, leaves_levels_of_other_tilesets_and_non_levels_alone)
{
    const std::string points = "START0=X3,Y5,F1,D2,B3,A8,;\r\n";
    for (const std::string& text :
         {fixture_level(points + "LEVELTILESET=KDATA\\LEVSET02.DAT\r\n"),
          fixture_level(points + "LEVELTILESET=KDATA\\MYLEVSET01.DAT\r\n"), std::string("not a level"),
          edited(fixture_level(points), "KEGTON", "kegton")}) {
        std::string stamped = text;
        EXPECT_EQ(stamp_point_markers(stamped), 0);
        EXPECT_EQ(stamped, text);
    }
    std::string first = fixture_level(points + "LEVELTILESET=kdata\\levset01.dat\r\n");
    EXPECT_EQ(stamp_point_markers(first), 1);
}

// Every level of the shipped lists, as the game reads it, shows its start
// and end points on their markers.
TEST(point_markers, every_shipped_level_has_its_markers)
{
    packfile_password(KEGTON_DATAFILE_PASSWORD);
    int levels = 0;
    for (const char* list : {"KDATA/DEFLEVS.DAT", "KDATA/LEARN.DAT", "KDATA/KEGTON2.DAT"})
        for (int n = 1; n < 100; n++) {
            char path[64];
            std::snprintf(path, sizeof path, "%s#LEVEL%02d", list, n);
            PACKFILE* f = pack_fopen(path, F_READ);
            if (!f)
                break;
            std::string text;
            char chunk[4096];
            long got;
            while ((got = pack_fread(chunk, sizeof chunk, f)) > 0)
                text.append(chunk, got);
            pack_fclose(f);
            levels++;
            read_board level(text);
            for (int k = 0; k < POINT_COUNT; k++) {
                const point_record& p = level.points[k];
                if (p.col < 0)
                    continue;
                EXPECT_EQ(level.cells[p.row][p.col].back, k < FIRST_END_POINT ? BACK_START_MARKER : BACK_END_MARKER)
                    << path << " point " << k;
            }
        }
    packfile_password(nullptr);
    EXPECT_GE(levels, 2);
}

}  // namespace
