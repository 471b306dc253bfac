// The high-score file: round trip, the check, the reader's tolerance of
// LF-only files and bad entries, ranking, the file name and the best score.
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "level/level_lists.h"
#include "scores/high_score_file.h"
#include "shell/paths.h"

namespace {

// After the write, ftell gives the file's length. The text is read back at that size, after a
// rewind.
std::string written_table()
{
    FILE* f = std::tmpfile();
    EXPECT_EQ(write_high_score_file(f), 0);
    std::string text(std::ftell(f), '\0');
    std::rewind(f);
    EXPECT_EQ(std::fread(&text[0], 1, text.size(), f), text.size());
    std::fclose(f);
    return text;
}

// Returns read_high_score_file's result: 0 for an accepted file and -1 for a refused one in these
// tests.
int read_text(const std::string& text)
{
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    int result = read_high_score_file(f);
    std::fclose(f);
    return result;
}

// A file body closed with a correct check line.
std::string with_check(const std::string& body, const char* line_end = "\r\n")
{
    // The check is computed over exactly the bytes of body, so any change to body needs a fresh
    // check line.
    return body + "checksum=" + std::to_string(high_score_check(body.data(), body.size())) +
           line_end;
}

void expect_same_table(const high_score_entry* expected)
{
    for (int i = 0; i < HIGH_SCORE_ROWS; i++) {
        EXPECT_STREQ(high_score_table[i].name, expected[i].name) << "row " << i;
        EXPECT_EQ(high_score_table[i].score, expected[i].score) << "row " << i;
        EXPECT_EQ(high_score_table[i].level, expected[i].level) << "row " << i;
    }
}

// Scrambling sets values the default table never holds, so a read that leaves rows alone shows up
// as a mismatch.
void scramble_table()
{
    for (auto& e : high_score_table) {
        std::strcpy(e.name, "x");
        e.score = e.level = 77;
    }
}

class HighScoreFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The written file carries list_title as its levels line, and list 0 adds defaultlevels=1,
        // so both are set to known values.
        levlistnum = 1;
        std::strcpy(list_title, "Three Word Title");
        reset_high_scores();
    }
};

TEST_F(HighScoreFile, DefaultTableIsTenKegtonRowsFrom1000Down)
{
    for (int i = 0; i < HIGH_SCORE_ROWS; i++) {
        EXPECT_STREQ(high_score_table[i].name, "Kegton");
        EXPECT_EQ(high_score_table[i].score, 1000 - 100 * i);
        EXPECT_EQ(high_score_table[i].level, 1);
    }
}

TEST_F(HighScoreFile, WrittenTableReadsBackValidAndTheSame)
{
    for (int list : {0, 3}) {
        levlistnum = list;
        // A row with level HIGH_SCORE_LIST_DONE is written with level -1, as the find below
        // expects.
        insert_high_score(2, 850, HIGH_SCORE_LIST_DONE);
        std::strcpy(high_score_table[2].name, "Somebody with spaces");
        high_score_entry expected[HIGH_SCORE_ROWS];
        std::memcpy(expected, high_score_table, sizeof expected);

        std::string text = written_table();
        EXPECT_EQ(text.rfind("version=1\r\nlevels=Three Word Title\r\n", 0), 0u) << text;
        EXPECT_EQ(text.find("defaultlevels=1\r\n") != std::string::npos, list == 0) << text;
        EXPECT_NE(text.find("entry=2\r\nSomebody with spaces\r\n850\r\n-1\r\n"), std::string::npos);

        scramble_table();
        EXPECT_EQ(read_text(text), 0) << "list " << list;
        expect_same_table(expected);
    }
}

TEST_F(HighScoreFile, ChangedScoreDigitIsRefused)
{
    std::string text = written_table();
    size_t at = text.find("\r\n900\r\n");
    ASSERT_NE(at, std::string::npos);
    // at points at the CR before 900, so at + 4 is the last '0' of 900.
    text[at + 4] = '1';   // 900 -> 901
    EXPECT_EQ(read_text(text), -1);
}

TEST_F(HighScoreFile, CheckSeesEveryPrintableByteBehindTheVersionLine)
{
    std::string text = written_table();
    std::string body = text.substr(0, text.find("checksum="));
    int32_t original = high_score_check(body.data(), body.size());
    // The version line and control bytes are skipped. Each printable byte after them, swapped for
    // any of five other values, must change the check.
    for (size_t i = std::strlen("version=1\r\n"); i < body.size(); i++) {
        if (body[i] < 32)
            continue;
        for (char other : {' ', '0', 'a', '\x7f', '\r'}) {
            if (other == body[i])
                continue;
            std::string changed = body;
            changed[i] = other;
            ASSERT_NE(high_score_check(changed.data(), changed.size()), original)
                << "byte " << i << " changed to " << int(other);
        }
    }
}

TEST_F(HighScoreFile, LfOnlyFileIsReadTheSame)
{
    insert_high_score(0, 5000, 7);
    std::strcpy(high_score_table[0].name, "Lf");
    high_score_entry expected[HIGH_SCORE_ROWS];
    std::memcpy(expected, high_score_table, sizeof expected);

    std::string text = written_table();
    std::string body;
    for (char c : text.substr(0, text.find("checksum=")))
        if (c != '\r')
            body += c;
    scramble_table();
    EXPECT_EQ(read_text(with_check(body, "\n")), 0);
    expect_same_table(expected);
}

TEST_F(HighScoreFile, RefusedFiles)
{
    std::string good = written_table();
    std::string body = good.substr(0, good.find("checksum="));
    std::string version2 = body;
    // Index 8 is the digit of "version=1".
    version2[8] = '2';
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"no check line", body},
        {"check of another text", body + "checksum=12345\r\n"},
        {"version 2, check correct", with_check(version2)},
        {"bare version key", with_check("version\r\n" + body.substr(11))},
        {"empty file", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_text(c.text), -1) << c.what;
}

TEST_F(HighScoreFile, EntriesOutOfRangeAreIgnoredAndLongNamesCut)
{
    std::string body = "version=1\r\nlevels=x\r\n"
                       "entry=10\r\nTen\r\n1\r\n1\r\n"
                       "entry=-1\r\nMinus\r\n2\r\n2\r\n"
                       "entry=4\r\nabcdefghijklmnopqrstuvwxyz0123456789\r\n\r\n44\r\n4\r\n";
    // Entries 10 and -1 fall outside rows 0..9 and are skipped. The long name is cut to 31
    // characters, and the other rows keep their defaults.
    EXPECT_EQ(read_text(with_check(body)), 0);
    EXPECT_STREQ(high_score_table[4].name, "abcdefghijklmnopqrstuvwxyz01234");
    EXPECT_EQ(high_score_table[4].score, 44);
    EXPECT_EQ(high_score_table[4].level, 4);
    for (int i = 0; i < HIGH_SCORE_ROWS; i++) {
        if (i == 4)
            continue;
        EXPECT_STREQ(high_score_table[i].name, "Kegton") << "row " << i;
    }
}

TEST_F(HighScoreFile, FullBufferWithoutFinalLineEndStaysInside)
{
    // An entry near the end of a 4096-byte file whose name runs to the last
    // byte: score and level lie past the data and read as 0.
    std::string text = std::string(3994, 'x') + "\nentry=1\n";
    text += std::string(4096 - text.size(), 'N');
    ASSERT_EQ(text.size(), 4096u);
    EXPECT_EQ(read_text(text), -1);
    EXPECT_STREQ(high_score_table[1].name, std::string(31, 'N').c_str());
    EXPECT_EQ(high_score_table[1].score, 0);
    EXPECT_EQ(high_score_table[1].level, 0);
    // A check line starting at offset 4000 or later is not looked at.
    std::string written = written_table();
    std::string body = written.substr(0, written.find("checksum="));
    // A check line starting at byte 3999 is found, while one at 4000 is not, so that file is
    // refused.
    for (size_t start : {3999u, 4000u}) {
        std::string padded = std::string(start - body.size(), '\n') + body;
        EXPECT_EQ(read_text(with_check(padded)), start < 4000 ? 0 : -1) << start;
    }
}

TEST_F(HighScoreFile, Ranking)
{
    // Default table: 1000, 900 ... 100.
    const struct {
        int score;
        int place;
    } cases[] = {
        {100, -1},   // equal to the tenth: does not qualify
        {101, 9},    // one higher replaces the tenth
        {0, -1},
        {900, 2},    // below the equal entry
        {1001, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(high_score_place(c.score), c.place) << c.score;

    // Inserting shifts the rows below it down by one and drops the old tenth. The new row gets an
    // empty name.
    insert_high_score(high_score_place(5000), 5000, 3);
    EXPECT_EQ(high_score_table[0].score, 5000);
    EXPECT_STREQ(high_score_table[0].name, "");
    EXPECT_EQ(high_score_table[0].level, 3);
    EXPECT_EQ(high_score_table[1].score, 1000);
    EXPECT_EQ(high_score_table[9].score, 200);   // the former tenth is gone

    // Inserting at place 9 replaces only the tenth row.
    insert_high_score(9, 150, 2);
    EXPECT_EQ(high_score_table[8].score, 300);
    EXPECT_EQ(high_score_table[9].score, 150);
}

TEST_F(HighScoreFile, CheckCoversTheWholeFile)
{
    std::string valid = with_check(written_table().substr(0, written_table().find("checksum=")));
    ASSERT_EQ(read_text(valid), 0);
    const struct {
        const char* what;
        std::string text;
    } refused[] = {
        {"a forged row behind the check", valid + "entry=0\r\nForger\r\n999999\r\n1\r\n"},
        {"a second, matching check behind the first",
         "checksum=1\r\n" + valid},
        {"any text behind the check", valid + "x"},
        {"more than the reader can hold", valid + std::string(5000, '\n')},
    };
    for (const auto& c : refused) {
        reset_high_scores();
        EXPECT_EQ(read_text(c.text), -1) << c.what;
        EXPECT_STRNE(high_score_table[0].name, "Forger") << c.what;
    }
    EXPECT_EQ(read_text(valid + "\r\n\n"), 0) << "trailing line breaks are harmless";
}

TEST_F(HighScoreFile, EmptyAndLatin1NamesReadBackAsWritten)
{
    scramble_table();
    reset_high_scores();
    // An empty name is written as an empty line, as the find below checks.
    high_score_table[2].name[0] = 0;
    std::strcpy(high_score_table[5].name, "Jos\xe9 M\xfcller \xc6\xf8");
    high_score_entry expected[HIGH_SCORE_ROWS];
    std::memcpy(expected, high_score_table, sizeof expected);
    std::string text = written_table();
    EXPECT_NE(text.find("entry=2\r\n\r\n800\r\n"), std::string::npos);
    std::string lf_body = text.substr(0, text.find("checksum="));
    // Each pass takes out the CR of the first remaining CRLF, which leaves LF-only line ends.
    for (size_t at; (at = lf_body.find("\r\n")) != std::string::npos;)
        lf_body.erase(at, 1);
    for (const std::string& t : {text, with_check(lf_body, "\n")}) {
        scramble_table();
        EXPECT_EQ(read_text(t), 0) << t;
        expect_same_table(expected);
    }
    // The accented letters are covered by the check like any other.
    size_t at = text.find('\xe9');
    text[at] = '\xe8';
    EXPECT_EQ(read_text(text), -1);
}

TEST(HighScoreFileName, ReplacesExtensionAndHash)
{
    const struct {
        const char* prefix;
        const char* name;
    } cases[] = {
        {"KDATA\\DEFLEVS.DAT#", "KDATA\\DEFLEVS.HIS"},
        {"KDATA\\MYLIST.DAT#", "KDATA\\MYLIST.HIS"},
        {"KDATA\\LIST#", "KDATA\\LHIS"},
        // Too short to lose three characters: the name stays whole rather
        // than becoming "KDATAHIS" beside the folder.
        {"KDATA\\AB#", "KDATA\\AB.HIS"},
        {"KDATA\\ABC#", "KDATA\\ABC.HIS"},
        {"KDATA\\#", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        char name[HIGH_SCORE_PATH_MAX];
        // Failure returns -1 and leaves name empty.
        EXPECT_EQ(high_score_file_name(c.prefix, name, sizeof name), c.name ? 0 : -1);
        EXPECT_STREQ(name, c.name ? c.name : "");
    }
}

TEST_F(HighScoreFile, BestScoreForList)
{
    const char* prefix = "KDATA\\UNITBEST.DAT#";
    std::string host = to_host_path("KDATA\\UNITBEST.HIS").text;
    // Any file from an earlier run is removed, so the first call finds none.
    std::remove(host.c_str());

    scramble_table();
    // With no file, the default table is loaded and its best score, 1000, is returned.
    EXPECT_EQ(best_score_for_list(prefix), 1000) << "no file";
    EXPECT_STREQ(high_score_table[9].name, "Kegton") << "the table is reset";

    insert_high_score(0, 4321, 2);
    std::strcpy(high_score_table[0].name, "Top");
    FILE* f = std::fopen(host.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    write_high_score_file(f);
    std::fclose(f);
    reset_high_scores();
    EXPECT_EQ(best_score_for_list(prefix), 4321) << "valid file";

    f = std::fopen(host.c_str(), "r+b");
    // Byte 11 is the first one after "version=1\r\n", the 'l' of "levels".
    std::fseek(f, 11, SEEK_SET);
    std::fputc('L', f);   // "levels" -> "Levels": ignored key, but the check fails
    std::fclose(f);
    std::string aside = host + ".BAD";
    // An old set-aside copy is removed first, so the check below sees only the one made by this
    // call.
    std::remove(aside.c_str());
    // The refused file is renamed with ".BAD" added to its name, and the default table takes its
    // place.
    EXPECT_EQ(best_score_for_list(prefix), 1000) << "a refused file is set aside: default table";
    EXPECT_STREQ(high_score_table[0].name, "Kegton");
    EXPECT_NE(std::fopen(aside.c_str(), "rb"), nullptr) << "kept for a look";
    EXPECT_EQ(std::fopen(host.c_str(), "rb"), nullptr) << "out of the way of the next save";
    std::remove(aside.c_str());
}

}  // namespace
