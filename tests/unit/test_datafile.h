// Small datafiles made by the tests themselves with the library's packfile
// writer, so that loader tests show exactly which objects they hold.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A file name of the running test's own, so that tests run side by side
// never share a file.
inline std::string test_file_name(const char* extension)
{
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("t-") + t->test_suite_name() + "-" + t->name() + "." + extension;
}

struct test_object {
    int type;          // DAT_RLE_SPRITE, DAT_BITMAP, DAT_PALETTE, DAT_FONT, DAT_DATA
    std::string name;  // empty: no NAME property
    std::vector<unsigned char> body;
    std::vector<std::string> more_names = {};  // further NAME properties, after the first
};

// Writes the objects in order; encrypted with password when it is not null.
// The library's password is null again afterwards. false on failure.
bool write_test_datafile(const char* path, const std::vector<test_object>& objects,
                         const char* password = nullptr);

// Bodies: a w x h sprite or bitmap of one colour, a palette whose entry 1
// is (r, g, b), a one-glyph mono font, raw bytes.
std::vector<unsigned char> rle_body(int w, int h, int colour);
std::vector<unsigned char> bitmap_body(int w, int h, int colour);
std::vector<unsigned char> palette_body(int r, int g, int b);
std::vector<unsigned char> font_body();
std::vector<unsigned char> data_body(const std::string& text);
