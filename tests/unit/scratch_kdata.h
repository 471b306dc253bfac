// A throwaway working folder with a KDATA subfolder for tests of the
// program's data files. The test runs inside it; the previous working
// folder comes back (and the scratch folder goes) when it ends.
#pragma once

#include <allegro.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

struct scratch_kdata {
    std::string root;
    std::string previous;

    scratch_kdata()
    {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            previous = cwd;
        char pattern[] = "/tmp/kegton-unit.XXXXXX";
        if (mkdtemp(pattern))
            root = pattern;
        mkdir((root + "/KDATA").c_str(), 0755);
        if (chdir(root.c_str()) != 0)
            root.clear();
    }
    ~scratch_kdata()
    {
        if (!previous.empty() && chdir(previous.c_str()) == 0 && !root.empty())
            std::system(("rm -rf '" + root + "'").c_str());
    }
    scratch_kdata(const scratch_kdata&) = delete;
    scratch_kdata& operator=(const scratch_kdata&) = delete;

    // KDATA/name, relative to the scratch folder.
    static std::string path(const std::string& name) { return "KDATA/" + name; }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// Writes a datafile of DATA objects the way the grabber does: plain, or
// encrypted with password. Leaves no password set.
struct datafile_object {
    std::string name;
    std::string bytes;
};
inline void write_test_datafile(const std::string& file, std::initializer_list<datafile_object> objects,
                                const char* password = nullptr)
{
    packfile_password(password);
    PACKFILE* f = pack_fopen(file.c_str(), F_WRITE_NOPACK);
    if (f) {
        pack_mputl(DAT_MAGIC, f);
        pack_mputl(static_cast<long>(objects.size()), f);
        for (const datafile_object& o : objects) {
            pack_mputl(DAT_PROPERTY, f);
            pack_mputl(DAT_NAME, f);
            pack_mputl(static_cast<long>(o.name.size()), f);
            pack_fwrite(o.name.data(), static_cast<long>(o.name.size()), f);
            pack_mputl(DAT_DATA, f);
            PACKFILE* chunk = pack_fopen_chunk(f, FALSE);
            pack_fwrite(o.bytes.data(), static_cast<long>(o.bytes.size()), chunk);
            f = pack_fclose_chunk(chunk);
        }
        pack_fclose(f);
    }
    packfile_password(nullptr);
}
