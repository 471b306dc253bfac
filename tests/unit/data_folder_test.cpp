/*
 * Tests how the game picks and prepares the folder it runs in: the player's data folder derived
 * from XDG_DATA_HOME and HOME, the copying of generated files from an install folder into KDATA,
 * and entering a folder at start-up. Each test builds its files under a scratch_kdata and treats
 * the current folder as scratch.root, so relative paths such as "installed" and "KDATA" land
 * there. scoped_env puts each environment variable it touched back when a test ends.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <glob.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "scratch_kdata.h"
#include "shell/data_folder.h"

namespace {

void write_file(const std::string& path, const std::string& bytes)
{
    // Binary mode writes the bytes unchanged, and the temporary stream is closed at the end of the
    // statement, so the file is complete before the next line reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const std::string& path)
{
    // A file that cannot be opened reads as an empty string rather than failing the test here.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string current_folder()
{
    char buffer[4096];
    // If getcwd fails, for example on a path longer than the buffer, the result is empty, so the
    // comparisons below fail instead of reading an unset buffer.
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// Sets an environment variable for one test and puts the old value back.
struct scoped_env {
    std::string name;
    // Records whether the variable existed at all, because restoring it as empty is not the same
    // as leaving it unset.
    bool had;
    std::string old;
    scoped_env(const char* n, const char* value) : name(n)
    {
        const char* o = std::getenv(n);
        had = o != nullptr;
        old = o ? o : "";
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~scoped_env()
    {
        // Restores the exact earlier state: the old value, or no variable at all.
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

}  // namespace

TEST(data_folder, player_folder_follows_the_xdg_rules)
{
    struct row {
        const char* xdg;
        const char* home;
        const char* folder;
    };
    // An absolute XDG_DATA_HOME gets "kegton" appended; an unset, empty or relative one falls back
    // to HOME/.local/share; with no HOME, or a relative one, the result is empty.
    const row rows[] = {
        {"/data", "/home/p", "/data/kegton"},
        {nullptr, "/home/p", "/home/p/.local/share/kegton"},
        {"", "/home/p", "/home/p/.local/share/kegton"},
        {"relative/data", "/home/p", "/home/p/.local/share/kegton"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    // Null entries are printed as "(unset)", because streaming a null char pointer is undefined.
    for (const row& r : rows)
        EXPECT_EQ(player_data_folder(r.xdg, r.home), r.folder)
            << (r.xdg ? r.xdg : "(unset)") << " " << (r.home ? r.home : "(unset)");
}

// A newer install reaches the player's KDATA; the player's own files and
// anything the install does not ship stay exactly as they were.
TEST(data_folder, update_replaces_generated_files_only)
{
    scratch_kdata scratch;
    mkdir("installed", 0755);
    write_file("installed/COMMON.DAT", "new common");
    write_file("installed/LEVLIST.TXT", "catalogue");
    write_file("installed/LEVSET01.DAT", "same tileset");
    // The old copy is longer than the new one, so a file overwritten in place would keep a stale
    // tail and fail the read below.
    scratch.write("COMMON.DAT", "old common, longer than the new one");
    scratch.write("LEVSET01.DAT", "same tileset");
    scratch.write("KPREFS.TXT", "prefs");
    scratch.write("DEFLEVS.HIS", "scores");
    scratch.write("MYLEVEL.KGT", "level");

    // The result is 2 here: COMMON.DAT differs and LEVLIST.TXT is new, while the identical
    // LEVSET01.DAT is not counted.
    EXPECT_EQ(update_generated_data("installed", "KDATA"), 2);
    EXPECT_EQ(scratch.read("COMMON.DAT"), "new common");
    EXPECT_EQ(scratch.read("LEVLIST.TXT"), "catalogue");
    EXPECT_EQ(scratch.read("KPREFS.TXT"), "prefs");
    EXPECT_EQ(scratch.read("DEFLEVS.HIS"), "scores");
    EXPECT_EQ(scratch.read("MYLEVEL.KGT"), "level");
    glob_t leftovers;
    EXPECT_EQ(glob("KDATA/*.new*", 0, nullptr, &leftovers), GLOB_NOMATCH) << "temporary file left behind";
    globfree(&leftovers);

    EXPECT_EQ(update_generated_data("installed", "KDATA"), 0) << "an up-to-date folder is not rewritten";
    // A missing install folder or a missing target folder both give -1.
    EXPECT_EQ(update_generated_data("missing", "KDATA"), -1);
    EXPECT_EQ(update_generated_data("installed", "no-such-folder"), -1);
}

TEST(data_folder, a_folder_holding_kdata_is_used_as_it_is)
{
    scratch_kdata scratch;
    scratch.write("COMMON.DAT", "data");
    std::string here = current_folder();
    // XDG_DATA_HOME points inside the scratch folder, so any player folder made by mistake shows
    // up at the check below.
    scoped_env xdg("XDG_DATA_HOME", (scratch.root + "/xdg").c_str());

    enter_data_folder();
    EXPECT_EQ(current_folder(), here);
    EXPECT_EQ(std::string(data_folder_in_use()), here);
    EXPECT_NE(access((scratch.root + "/xdg").c_str(), F_OK), 0) << "no player folder made";
}

// Started elsewhere, the game makes the player's folder (missing parents
// too), fills its KDATA from the install and runs there.
TEST(data_folder, elsewhere_the_player_folder_is_made_filled_and_entered)
{
    scratch_kdata scratch;
    mkdir("started-here", 0755);
    mkdir("installed", 0755);
    write_file("installed/COMMON.DAT", "installed data");
    // None of these folders exist yet, so the parents of the player folder have to be made.
    scoped_env xdg("XDG_DATA_HOME", (scratch.root + "/no/such/data").c_str());
    ASSERT_EQ(chdir("started-here"), 0);

    // The install path is absolute, because the current folder has just moved to started-here.
    enter_data_folder_from(scratch.root + "/installed");
    std::string player = scratch.root + "/no/such/data/kegton";
    EXPECT_EQ(current_folder(), player);
    EXPECT_EQ(std::string(data_folder_in_use()), player);
    EXPECT_EQ(read_file("KDATA/COMMON.DAT"), "installed data");
    EXPECT_NE(access((scratch.root + "/started-here/KDATA").c_str(), F_OK), 0);
}

// Without installed data a folder an earlier install filled still works;
// with no data anywhere the program stays put, so that the missing data is
// reported for the folder the player started it in.
TEST(data_folder, without_installed_data_only_a_filled_player_folder_is_entered)
{
    scratch_kdata scratch;
    mkdir("started-here", 0755);
    scoped_env xdg("XDG_DATA_HOME", (scratch.root + "/xdg").c_str());
    ASSERT_EQ(chdir("started-here"), 0);

    // An empty install path stands for no installed data.
    enter_data_folder_from("");
    EXPECT_EQ(current_folder(), scratch.root + "/started-here");
    EXPECT_EQ(std::string(data_folder_in_use()), scratch.root + "/started-here");

    // These folders sit under scratch.root, the parent of started-here, where XDG_DATA_HOME
    // points.
    mkdir("../xdg", 0755);
    mkdir("../xdg/kegton", 0755);
    mkdir("../xdg/kegton/KDATA", 0755);
    write_file("../xdg/kegton/KDATA/COMMON.DAT", "data from an earlier install");
    enter_data_folder_from("");
    EXPECT_EQ(current_folder(), scratch.root + "/xdg/kegton");
    EXPECT_EQ(read_file("KDATA/COMMON.DAT"), "data from an earlier install");
}
