// Saves that never tear: a failed, killed or out-of-space save leaves the
// old file whole, and nothing of the attempt behind.
#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/atomic_save.h"
#include "tests/unit/scratch_kdata.h"

namespace {

// Short; the full-disk test reads back at most 64 bytes and compares them with this.
const std::string old_text = "the old file, whole\r\n";
// 20000 bytes: more than the 16k tmpfs of the full-disk test can hold, so that save must fail with
// ENOSPC.
const std::string new_text(20000, 'n');

// Counts a folder's entries other than . and ..; a folder that cannot be opened counts 0.
int entries_in(const char* folder)
{
    int n = 0;
    if (DIR* d = opendir(folder)) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            n += name != "." && name != "..";
        }
        closedir(d);
    }
    return n;
}

bool save(const std::string& path, const std::string& text)
{
    return save_bytes_atomically(path.c_str(), text.data(), text.size());
}

// A writer that puts part of a file out, then fails with the errno it was given, as a disk would
// midway.
struct failing_writer {
    int error;
    static bool write(FILE* f, void* self)
    {
        std::fputs("half of it", f);
        errno = static_cast<failing_writer*>(self)->error;
        return false;
    }
};

TEST(atomic_save, replaces_the_file_whole_or_not_at_all)
{
    scratch_kdata scratch;
    const std::string file = scratch.path("KPREFS.TXT");

    ASSERT_TRUE(save(file, old_text));
    EXPECT_EQ(scratch.read("KPREFS.TXT"), old_text);
    // Set after the first save so the second, which replaces the file, is checked to keep this
    // mode.
    chmod(file.c_str(), 0640);
    ASSERT_TRUE(save(file, new_text));
    EXPECT_EQ(scratch.read("KPREFS.TXT"), new_text);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "a replaced file keeps its permissions";

    failing_writer disk_full{ENOSPC};
    errno = 0;
    EXPECT_FALSE(save_file_atomically(file.c_str(), failing_writer::write, &disk_full));
    EXPECT_EQ(errno, ENOSPC) << "the caller can say why";
    EXPECT_EQ(scratch.read("KPREFS.TXT"), new_text);
    EXPECT_EQ(entries_in("KDATA"), 1) << "no temporary file is left behind";

    EXPECT_FALSE(save(scratch.path("NO/SUCH.TXT"), old_text));
    EXPECT_EQ(errno, ENOENT);
    mkdir("KDATA/AFOLDER", 0755);
    EXPECT_FALSE(save(scratch.path("AFOLDER"), old_text)) << "a folder is never replaced";
    // KPREFS.TXT and AFOLDER, with no temporary file from the refused save.
    EXPECT_EQ(entries_in("KDATA"), 2);
}

// A save killed at any moment leaves the old file or the new one. The child
// writes half the new text, says so through a pipe and waits to be killed.
TEST(atomic_save, a_save_killed_midway_leaves_the_old_file)
{
    scratch_kdata scratch;
    const std::string file = scratch.path("LEVEL.KGT");
    ASSERT_TRUE(save(file, old_text));
    // false kills the child while half the text is written; true lets the save finish before the
    // kill.
    for (bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "killed after the save" : "killed during the write");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A static, so the capture-free lambda below can reach the pipe.
            static int signal_fd;
            signal_fd = ready[1];
            auto held_writer = [](FILE* f, void* finish) {
                std::fwrite(new_text.data(), 1, new_text.size() / 2, f);
                // Flushed so the first half reaches the file before the child may be killed.
                std::fflush(f);
                if (!*static_cast<bool*>(finish)) {
                    (void)!write(signal_fd, "w", 1);
                    for (;;)
                        pause();
                }
                return std::fwrite(new_text.data(), 1, new_text.size() - new_text.size() / 2, f) > 0;
            };
            save_file_atomically(file.c_str(), held_writer, &finish);
            (void)!write(signal_fd, "s", 1);
            for (;;)
                pause();
        }
        close(ready[1]);
        char said = 0;
        // Blocks until the child reports w (mid-write) or s (saved), so the kill lands at that
        // point.
        ASSERT_EQ(read(ready[0], &said, 1), 1);
        close(ready[0]);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        EXPECT_EQ(scratch.read("LEVEL.KGT"), finish ? new_text : old_text);
    }
}

// A tiny tmpfs of its own (in a private mount namespace, so nothing of it
// is seen outside the child) that a save cannot fit in.
int save_on_a_full_disk()
{
    // As root a new mount namespace is enough; otherwise a user namespace maps the caller to root
    // inside it so it may mount.
    if (geteuid() == 0) {
        if (unshare(CLONE_NEWNS) != 0)
            return 77;
    } else {
        uid_t uid = geteuid();
        gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return 77;
        auto put = [](const char* file, const std::string& text) {
            int fd = open(file, O_WRONLY);
            bool ok = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            if (fd >= 0)
                close(fd);
            return ok;
        };
        // setgroups must be denied before an unprivileged process may write its gid_map; any
        // refusal means skip (77).
        if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return 77;
    }
    // Makes every mount private so the tmpfs below is not propagated to the parent's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return 77;
    // 16k holds the 21-byte old text but not the 20000-byte new one.
    if (mount("tmpfs", "KDATA", "tmpfs", 0, "size=16k") != 0)
        return 77;
    if (!save("KDATA/KEGTON2.HIS", old_text))
        return 10;
    if (save("KDATA/KEGTON2.HIS", new_text))
        return 11;
    if (errno != ENOSPC)
        return 12;
    FILE* f = std::fopen("KDATA/KEGTON2.HIS", "rb");
    char got[64] = {};
    // Reading 64 bytes shows whether the file is exactly the old text or holds more.
    size_t n = f ? std::fread(got, 1, sizeof got, f) : 0;
    if (f)
        std::fclose(f);
    if (std::string(got, n) != old_text)
        return 13;
    // The old file alone: no temporary file remains on the full disk.
    return entries_in("KDATA") == 1 ? 0 : 14;
}

TEST(atomic_save, a_full_disk_leaves_the_old_file)
{
    scratch_kdata scratch;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child does the mounting so the namespace changes never touch the test process.
    if (child == 0)
        _exit(save_on_a_full_disk());
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // 77 from the child means namespaces or mounts are not allowed here.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no private tmpfs can be mounted here";
    // 10: the first save failed; 11: the big one fitted; 12: not ENOSPC;
    // 13: the old file changed; 14: something was left behind.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
