/*
 * Checks the level-list code against files written into a scratch KDATA folder. The code under
 * test reads the catalogue text into `level_catalogue`, moves `levlistnum` through it, and builds
 * datafile paths from the current entry. It splits and applies a list's CONTROL record into
 * `level_count`, `progress_step` and `list_title`, and raises `list_progress`. These are globals
 * that every test shares, so each test sets the ones it reads before calling in. The password and
 * progress tests clear what they set at the end.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "build_config.h"
#include "frontend/options_screen.h"
#include "level/level_lists.h"
#include "tests/unit/scratch_kdata.h"

namespace {

// Stops at the first empty entry, so a catalogue whose entry 0 is empty gives an empty vector even
// when later entries are filled; tests check entry 1 on its own for that case.
std::vector<std::string> catalogue_entries()
{
    std::vector<std::string> names;
    for (int i = 0; i < CATALOGUE_ENTRIES && level_catalogue[i][0] != 0; i++)
        names.push_back(level_catalogue[i]);
    return names;
}

// Empties every entry first, so entries past the given names read as empty; names then fill
// entries from 0 in order.
void set_catalogue(std::initializer_list<const char*> names)
{
    for (auto& entry : level_catalogue)
        entry[0] = 0;
    int i = 0;
    for (const char* n : names)
        std::strcpy(level_catalogue[i++], n);
}

// The record starts zeroed and at most `sizeof r.buffer - 1` bytes are copied, so the buffer
// always ends in a zero byte; the 300-byte line in the field test is cut this way before
// `split_control_record` sees it.
control_record record_of(const std::string& line)
{
    control_record r{};
    std::memcpy(r.buffer, line.data(), std::min(line.size(), sizeof r.buffer - 1));
    split_control_record(&r);
    return r;
}

}  // namespace

TEST(level_catalogue, lines_become_entries)
{
    std::string forty;
    for (int i = 0; i < 40; i++)
        forty += "L" + std::to_string(i) + "\r\n";
    std::vector<std::string> first32;
    for (int i = 0; i < 32; i++)
        first32.push_back("L" + std::to_string(i));
    std::string long_name(300, 'N');

    struct row {
        const char* what;
        std::string text;
        std::vector<std::string> entries;   // up to the first empty one
        std::string entry1;                  // entry 1 itself
    };
    // Read the rows together: blank lines do not make entries, an empty first line leaves entry 0
    // empty, only the first 32 lines count, a byte above 0x7F splits a line, and a name longer
    // than 255 characters is cut to 255.
    const row rows[] = {
        {"shipped", "Kegton Classics\r\nKEGTON2.DAT\r\n", {"Kegton Classics", "KEGTON2.DAT"}, "KEGTON2.DAT"},
        {"empty first line", "\r\nA.DAT\r\nB.DAT\r\n", {}, "A.DAT"},
        {"empty lines between", "Default\r\n\r\n\r\n\nA.DAT\n\n\nB.DAT", {"Default", "A.DAT", "B.DAT"}, "A.DAT"},
        {"40 lines", forty, first32, "L1"},
        {"high bytes separate", "Name\xe9X.DAT", {"Name", "X.DAT"}, "X.DAT"},
        {"long name cut", long_name + "\r\nA.DAT", {std::string(255, 'N'), "A.DAT"}, "A.DAT"},
        {"4096 bytes, no separator", std::string(4096, 'A'), {std::string(255, 'A')}, ""},
    };
    for (const row& r : rows) {
        scratch_kdata dir;
        dir.write("LEVLIST.TXT", r.text);
        // Set beforehand so the check below proves that loading the catalogue resets the progress
        // table to 0.
        list_progress[5] = 7;
        load_level_catalogue();
        EXPECT_EQ(catalogue_entries(), r.entries) << r.what;
        EXPECT_EQ(level_catalogue[1], r.entry1) << r.what;
        EXPECT_EQ(list_progress[5], 0) << r.what;
    }
}

// The old entries must vanish: with no LEVLIST.TXT present, the load leaves every entry empty
// rather than keeping the previous catalogue.
TEST(level_catalogue, missing_file_leaves_every_entry_empty)
{
    scratch_kdata dir;
    set_catalogue({"Old", "OLD.DAT"});
    load_level_catalogue();
    EXPECT_TRUE(catalogue_entries().empty());
    EXPECT_EQ(level_catalogue[1][0], 0);
}

TEST(level_catalogue, next_level_list_wraps_past_the_last_entry)
{
    struct row {
        int entries, from, to, result;
    };
    // Each row is {entries, from, to, result}: from the last filled entry the index wraps to 0 and
    // the call returns -1, otherwise it steps once and returns 0; a single entry stays at 0 and
    // still returns -1.
    const row rows[] = {{3, 2, 0, -1}, {3, 0, 1, 0}, {3, 1, 2, 0}, {32, 31, 0, -1}, {32, 30, 31, 0}, {1, 0, 0, -1}};
    for (const row& r : rows) {
        for (int i = 0; i < CATALOGUE_ENTRIES; i++)
            std::strcpy(level_catalogue[i], i < r.entries ? "X.DAT" : "");
        levlistnum = r.from;
        EXPECT_EQ(next_level_list(), r.result) << r.entries << " entries, from " << r.from;
        EXPECT_EQ(levlistnum, r.to) << r.entries << " entries, from " << r.from;
    }
}

TEST(level_catalogue, path_prefix_names_the_current_datafile)
{
    set_catalogue({"Kegton Classics", "KEGTON2.DAT"});
    levlistnum = 0;
    // List 0 always opens DEFLEVS.DAT, whatever entry 0 says; entry 0 is only the name shown for
    // it. From list 1 on, the entry text itself is the file name.
    EXPECT_STREQ(list_path_prefix(), "KDATA\\DEFLEVS.DAT#");
    EXPECT_STREQ(current_list_name(), "Kegton Classics");
    levlistnum = 1;
    EXPECT_STREQ(list_path_prefix(), "KDATA\\KEGTON2.DAT#");
    EXPECT_STREQ(current_list_name(), "KEGTON2.DAT");
}

TEST(control_record, fields_of_the_first_line)
{
    struct row {
        std::string line;
        int list;
        int result, count, step;
        std::string title, spaced_title;
    };
    // List 0 takes only a record that starts with "D"; on another list the same "D20" line gives a
    // count of 0, and a record without "D" on list 0 is refused with the title untouched.
    // `spaced_field(2)` yields the title even when the record is refused.
    const row rows[] = {
        {"D20 5 Three Word Title\r\nThe ending text", 0, 0, 20, 5, "Three Word Title", "Three Word Title"},
        {"D20 5 Three Word Title\r\nThe ending text", 1, 0, 0, 5, "Three Word Title", "Three Word Title"},
        {"12 4 Title", 1, 0, 12, 4, "Title", "Title"},
        {"12 4 Title", 0, -1, -1, -1, "unchanged", "Title"},
        {"D7 0 Tabs\tend here", 0, 0, 7, 0, "Tabs", "Tabs"},
        {"D3\t\t2\r\nX", 0, 0, 3, 0, "2", "X"},
        {"D" + std::string(299, 'x'), 0, 0, 0, 0, "", ""},
    };
    for (const row& r : rows) {
        control_record rec = record_of(r.line);
        levlistnum = r.list;
        // Both values start at -1 and the title at "unchanged", so a refused record is seen to
        // change nothing.
        level_count = progress_step = -1;
        std::strcpy(list_title, "unchanged");
        EXPECT_EQ(apply_control_record(&rec), r.result) << r.line;
        if (r.result == 0) {
            EXPECT_EQ(level_count, r.count) << r.line;
            EXPECT_EQ(progress_step, r.step) << r.line;
        }
        EXPECT_EQ(list_title, r.title) << r.line;
        EXPECT_EQ(rec.spaced_field(2), r.spaced_title) << r.line;
    }
}

TEST(control_record, read_from_plain_and_encrypted_lists)
{
    scratch_kdata dir;
    dir.write("LEVLIST.TXT", "Kegton Classics\r\nKEGTON2.DAT\r\nOTHER.DAT\r\nGONE.DAT\r\n");
    load_level_catalogue();
    // Four cases: DEFLEVS.DAT is plain, KEGTON2.DAT uses the program's password, OTHER.DAT another
    // password, and GONE.DAT is never written.
    write_test_datafile(dir.path("DEFLEVS.DAT"), {{"LEVEL01", "x"}, {"CONTROL", "D20 5 Kegton Classics\r\nWell done."}});
    write_test_datafile(dir.path("KEGTON2.DAT"), {{"CONTROL", "12 4 Second List\r\n"}}, KEGTON_DATAFILE_PASSWORD);
    write_test_datafile(dir.path("OTHER.DAT"), {{"CONTROL", "12 4 Other\r\n"}}, "not the program's");

    struct row {
        int list;
        int result, count, step;
        const char* title;
        const char* options_title;  // the options screen's title line
    };
    const row rows[] = {
        {0, 0, 20, 5, "Kegton Classics", "Kegton Classics"},
        {1, 0, 12, 4, "Second List", "Second List"},
        {2, -1, -1, -1, "unchanged", "missing"},   // encrypted with a password the program does not know
        {3, -1, -1, -1, "unchanged", "missing"},   // no such datafile
    };
    for (const row& r : rows) {
        levlistnum = r.list;
        level_count = progress_step = -1;
        std::strcpy(list_title, "unchanged");
        EXPECT_EQ(load_list_control(), r.result) << r.list;
        EXPECT_EQ(level_count, r.count) << r.list;
        EXPECT_EQ(progress_step, r.step) << r.list;
        EXPECT_STREQ(list_title, r.title) << r.list;
        // `read_control_title` must agree with `load_list_control` in both result and title, while
        // the options screen shows "missing" instead of keeping its old line.
        char title[256] = "unchanged";
        EXPECT_EQ(read_control_title(title, sizeof title), r.result) << r.list;
        EXPECT_STREQ(title, r.title) << r.list;
        EXPECT_EQ(current_list_playable(), r.result == 0) << r.list;
        char options_title[LIST_TITLE_BYTES] = "the list before";
        read_options_title(options_title);
        EXPECT_STREQ(options_title, r.options_title) << r.list;
    }
    // A default list without its "D" has a title, but no game starts.
    write_test_datafile(dir.path("DEFLEVS.DAT"), {{"CONTROL", "20 5 Kegton Classics\r\n"}});
    levlistnum = 0;
    EXPECT_FALSE(current_list_playable());
}

// A catalogue entry names a plain file directly in KDATA, or the list counts
// as missing: nothing is opened (a FIFO would block the game for good) and
// no high-score file is written beside it.
TEST(control_record, entries_that_leave_the_data_folder_count_as_missing)
{
    scratch_kdata dir;
    mkdir("OUT", 0755);
    mkdir("KDATA/SUB", 0755);
    const std::string record = "3 1 Escaped\r\n";
    // One copy sits outside KDATA, one in a subfolder, and two plain copies sit directly in KDATA.
    // The absolute path and the FIFO below give two more ways out.
    write_test_datafile("OUT/X.DAT", {{"CONTROL", record}});
    write_test_datafile(dir.path("SUB/X.DAT"), {{"CONTROL", record}});
    write_test_datafile(dir.path("AB"), {{"CONTROL", record}});
    write_test_datafile(dir.path("PLAIN.DAT"), {{"CONTROL", record}});
    std::string absolute = dir.root + "/OUT/X.DAT";
    mkfifo("KDATA/PIPE.DAT", 0644);
    const struct {
        std::string entry;
        bool usable;
    } cases[] = {
        {"PLAIN.DAT", true},
        {"AB", true},  // short, but a plain file; its table is AB.HIS (see high_score_file_name)
        {"../OUT/X.DAT", false},
        {"..\\OUT\\X.DAT", false},
        {absolute, false},
        {"SUB\\X.DAT", false},
        {"SUB/X.DAT", false},
        {"SUB", false},
        {"PIPE.DAT", false},
        {"NOSUCH.DAT", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        set_catalogue({"Default", c.entry.c_str()});
        levlistnum = 1;
        EXPECT_EQ(current_list_usable(), c.usable);
        std::strcpy(list_title, "unchanged");
        // A refused entry is never opened, so `list_title` must stay as it was set just above.
        EXPECT_EQ(load_list_control(), c.usable ? 0 : -1);
        EXPECT_STREQ(list_title, c.usable ? "Escaped" : "unchanged");
    }
}

TEST(control_record, the_password_stays_set_after_an_encrypted_list)
{
    scratch_kdata dir;
    dir.write("LEVLIST.TXT", "Kegton Classics\r\nKEGTON2.DAT\r\n");
    load_level_catalogue();
    write_test_datafile(dir.path("KEGTON2.DAT"), {{"CONTROL", "12 4 Second List\r\n"}}, KEGTON_DATAFILE_PASSWORD);
    levlistnum = 1;
    ASSERT_EQ(load_list_control(), 0);
    PACKFILE* f = pack_fopen("KDATA/KEGTON2.DAT#CONTROL", F_READ);
    EXPECT_NE(f, nullptr);
    if (f)
        pack_fclose(f);
    // Clears the password so later tests start with none set.
    packfile_password(nullptr);
}

TEST(list_progress, raised_in_whole_steps_and_never_lowered)
{
    struct row {
        int step, before, level, after;
    };
    // The rows match the levels before `level`, rounded down to a whole step and never below the
    // old value: step 5 at level 20 gives 19, rounded to 15; at level 11 it gives 10.
    const row rows[] = {
        {5, 0, 7, 5},     // lost at level 7
        {5, 0, 20, 15},   // completed a 20-level list
        {5, 0, 3, 0},     // lost at level 3
        {5, 10, 7, 10},   // never lowered
        {5, 5, 11, 10},
        {0, 0, 12, 0},    // step 0 records nothing
        {1, 0, 1, 0},
    };
    for (const row& r : rows) {
        levlistnum = 2;
        progress_step = r.step;
        list_progress[2] = r.before;
        update_list_progress(r.level);
        EXPECT_EQ(list_progress[2], r.after) << "step " << r.step << ", level " << r.level;
    }
    // Restored so later tests find list 2 at 0.
    list_progress[2] = 0;
}
