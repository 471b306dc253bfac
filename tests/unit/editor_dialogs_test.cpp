// The level properties dialog's fields and side buttons, addressed through
// the table's own records, as the library's procedures see them.
#include <allegro.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "editor/editor_dialogs.h"
#include "level/level_file.h"
#include "tests/unit/test_datafile.h"

namespace {

char* field(int k, int which)  // which: 0 F, 1 D, 2 B
{
    return static_cast<char*>(level_properties_dialog[41 + 3 * k + which].dp);
}

DIALOG& side(int k, int s)
{
    return level_properties_dialog[66 + 6 * k + s];
}

TEST(editor_properties, table_records_are_where_the_layout_puts_them)
{
    EXPECT_EQ(level_properties_dialog[1].key, 'o');
    EXPECT_EQ(level_properties_dialog[1].flags, D_EXIT);
    EXPECT_STREQ(static_cast<const char*>(level_properties_dialog[12].dp), "END2");
    EXPECT_EQ(level_properties_dialog[41].d1, 6);
    EXPECT_EQ(level_properties_dialog[43].d1, 2);
    EXPECT_EQ(level_properties_dialog[65].d1, 2);
    EXPECT_EQ(level_properties_dialog[65].proc, d_digits_edit_proc);
    // Each row's sides: six named buttons side by side, north first.
    const char* const names[6] = {"N", "NE", "SE", "S", "SW", "NW"};
    for (int s = 0; s < 6; s++) {
        EXPECT_STREQ(static_cast<const char*>(side(3, s).dp), names[s]);
        EXPECT_EQ(side(3, s).y, 37 + 16 * 3);
        EXPECT_GE(side(3, s).w, 16) << "wide enough for its name";
    }
    EXPECT_EQ(side(0, 0).x, side(7, 0).x);
    EXPECT_LT(side(0, 5).x + side(0, 5).w, level_properties_dialog[0].w) << "inside the frame";
    // Cancel follows the side buttons, so that they keep their places.
    EXPECT_EQ(level_properties_dialog[114].proc, d_button_proc);
    EXPECT_EQ(level_properties_dialog[114].flags, D_EXIT);
    EXPECT_STREQ(static_cast<const char*>(level_properties_dialog[114].dp), "&Cancel");
    int yield = 115;
    while (level_properties_dialog[yield].proc == d_text_proc)
        yield++;
    EXPECT_EQ(level_properties_dialog[yield].proc, d_yield_proc);
    EXPECT_EQ(level_properties_dialog[yield + 1].proc, nullptr);
}

TEST(editor_properties, number_fields_refuse_every_other_character)
{
    // (A digit goes on to the library's own field, which draws at once; the
    // end-to-end test of the dialog types them.)
    char text[16] = "12";
    DIALOG field = {d_digits_edit_proc, 10, 10, 58, 8, 0, 255, 0, 0, 6, 2, text, nullptr, nullptr};
    for (int c : {int('a'), int('-'), int('+'), int(' '), int('x'), int('.'), 0xe9}) {
        EXPECT_EQ(d_digits_edit_proc(MSG_UCHAR, &field, c), D_USED_CHAR) << c;
        EXPECT_STREQ(text, "12") << c;
    }
}

TEST(editor_properties, typed_values_and_pressed_sides_reach_the_level_file)
{
    editor_reset_level();
    editor_points[5].col = 3;  // END2
    editor_points[5].row = 12;
    fill_level_properties();
    EXPECT_STREQ(field(5, 0), "0");
    std::strcpy(field(5, 0), "1500");
    std::strcpy(field(5, 2), "2");
    side(5, 1).flags = D_SELECTED;
    side(5, 3).flags = D_SELECTED;
    take_level_properties();
    EXPECT_EQ(editor_points[5].first_time, 1500);
    EXPECT_EQ(editor_points[5].initial_count, 2);
    EXPECT_EQ(editor_points[5].side_mask, 10);

    std::string path = test_file_name("KGT");
    ASSERT_EQ(save_level_file(path.c_str()), 0);
    FILE* f = std::fopen(path.c_str(), "rb");
    char text[8192] = {};
    std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_NE(std::strstr(text, "END5=X3,Y12,F1500,D0,B2,A10,;\r\n"), nullptr);
}

TEST(editor_properties, values_survive_a_round_trip_whole)
{
    editor_reset_level();
    editor_points[0].first_time = -2147483647 - 1;  // longer than any field accepts
    editor_points[0].next_time = 1234567890;
    editor_points[3].side_mask = 0x3f;
    editor_points[7].side_mask = 0x21;
    fill_level_properties();
    EXPECT_EQ(side(3, 5).flags, D_SELECTED);
    EXPECT_EQ(side(7, 2).flags, 0);
    side(3, 2).flags = 0;  // clicked twice: released
    // A focus bit left on a button does not clear its side.
    side(7, 5).flags |= D_GOTFOCUS;
    take_level_properties();
    EXPECT_EQ(editor_points[0].first_time, -2147483647 - 1);
    EXPECT_EQ(editor_points[0].next_time, 1234567890);
    EXPECT_EQ(editor_points[3].side_mask, 0x3b);
    EXPECT_EQ(editor_points[7].side_mask, 0x21);
}

TEST(editor_properties, the_speed_stays_text)
{
    editor_reset_level();
    std::strcpy(editor_speed_text, "x9");
    fill_level_properties();
    char* speed = static_cast<char*>(level_properties_dialog[65].dp);
    EXPECT_STREQ(speed, "x9");
    std::strcpy(speed, "07");
    take_level_properties();
    EXPECT_STREQ(editor_speed_text, "07");
}

TEST(editor_texts, typed_text_is_cut_to_the_buffer_between_characters)
{
    char out[8];
    copy_field_text(out, sizeof out, "abc");
    EXPECT_STREQ(out, "abc");
    copy_field_text(out, sizeof out, "abcdefghij");
    EXPECT_STREQ(out, "abcdefg");
    // "\xc3\xa9" is one character: not split across the last byte.
    copy_field_text(out, sizeof out, "abcdef\xc3\xa9");
    EXPECT_STREQ(out, "abcdef");
}

TEST(editor_properties, fields_read_as_the_level_reader_reads_numbers)
{
    struct {
        const char* text;
        int value;
    } cases[] = {
        {"", 0},       {"abc", 0},          {"-12", -12},       {"+7", 7},
        {"42x", 42},   {" 5", 5},           {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(field_number(c.text), c.value);
    }
}

}  // namespace
