#include "shell/data_folder.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "build_config.h"

namespace {

std::string folder_in_use;

bool is_regular_file(const std::string& path)
{
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

bool holds_game_data(const std::string& folder)
{
    return is_regular_file(folder + "/KDATA/COMMON.DAT");
}

std::string current_folder()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

bool read_whole(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes beside the target, flushes it to the disk and renames it over the
// target: a reader, a crash or a power cut leaves the old file or the new
// one, never a mixture. The temporary name is the process's own, so two
// games started at once cannot write into one file.
bool replace_file(const std::string& path, const std::string& bytes)
{
    std::string temporary = path + ".new" + std::to_string(getpid());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    bool written = true;
    for (size_t done = 0; written && done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += written ? static_cast<size_t>(n) : 0;
    }
    written = written && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// Makes every missing folder of path; the player's folders are private.
bool make_folders(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

std::string program_folder()
{
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "";
    std::string path(buffer, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/'));
}

// The shared data beside an installed program (found relative to the
// program, so a game installed under any prefix finds its own), else where
// this build was configured to install it.
std::string installed_data_folder()
{
    std::string beside = program_folder();
    if (!beside.empty()) {
        beside += "/" KEGTON_DATA_FROM_PROGRAM;
        if (is_regular_file(beside + "/COMMON.DAT"))
            return beside;
    }
    if (is_regular_file(KEGTON_INSTALLED_DATA "/COMMON.DAT"))
        return KEGTON_INSTALLED_DATA;
    return "";
}

const char* home_folder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    const passwd* entry = getpwuid(getuid());
    return entry ? entry->pw_dir : nullptr;
}

}  // namespace

std::string player_data_folder(const char* xdg_data_home, const char* home)
{
    // Relative values are to be ignored: they would name a different folder
    // depending on where the game was started.
    if (xdg_data_home && xdg_data_home[0] == '/')
        return std::string(xdg_data_home) + "/kegton";
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/kegton";
    return "";
}

int update_generated_data(const std::string& installed_dir, const std::string& kdata_dir)
{
    DIR* dir = opendir(installed_dir.c_str());
    if (!dir)
        return -1;
    int copied = 0;
    bool failed = false;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::string source = installed_dir + "/" + entry->d_name;
        std::string target = kdata_dir + "/" + entry->d_name;
        if (!is_regular_file(source))
            continue;
        std::string fresh, present;
        if (!read_whole(source, fresh)) {
            failed = true;
            continue;
        }
        if (read_whole(target, present) && present == fresh)
            continue;
        if (replace_file(target, fresh))
            copied++;
        else
            failed = true;
    }
    closedir(dir);
    return failed ? -1 : copied;
}

void enter_data_folder()
{
    enter_data_folder_from(installed_data_folder());
}

void enter_data_folder_from(const std::string& installed)
{
    folder_in_use = current_folder();
    if (holds_game_data(folder_in_use))
        return;
    std::string player = player_data_folder(std::getenv("XDG_DATA_HOME"), home_folder());
    if (player.empty())
        return;
    if (!installed.empty()) {
        if (!make_folders(player + "/KDATA") || update_generated_data(installed, player + "/KDATA") < 0)
            std::fprintf(stderr, "kegton: could not bring %s/KDATA up to date from %s\n", player.c_str(),
                         installed.c_str());
    }
    // Without installed data the player's folder is still good if an earlier
    // install filled it; otherwise stay, and let the start-up say what is missing.
    if (holds_game_data(player) && chdir(player.c_str()) == 0)
        folder_in_use = player;
}

const char* data_folder_in_use()
{
    return folder_in_use.c_str();
}
