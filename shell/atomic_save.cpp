#include "shell/atomic_save.h"

#include <allegro.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder part of a path, "." when it has none.
std::string folder_of(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "KDATA/KPREFS.TXT" -> "KDATA/.KPREFS.TXT.XXXXXX": hidden, beside the file,
// so that the rename stays on one file system.
std::string temp_template(const std::string& path)
{
    size_t slash = path.rfind('/');
    size_t name = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, name) + "." + path.substr(name) + ".XXXXXX";
}

// What open(2) with mode 0666 would give a new file under the current umask.
mode_t permissions_for(const char* path)
{
    struct stat old;
    if (stat(path, &old) == 0)
        return old.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The rename itself is only durable once the folder's entry is on disk.
void sync_folder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// Writes the content, flushes it to the disk and closes the file; false,
// with errno saying why, when any step fails.
bool fill_temp_file(int fd, file_writer writer, void* context)
{
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        return false;
    }
    errno = 0;
    bool ok = writer(file, context) && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    int error = errno ? errno : EIO;
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok)
        errno = error;
    return ok;
}

struct byte_block {
    const void* bytes;
    size_t length;
};

bool write_block(FILE* file, void* context)
{
    const byte_block* block = static_cast<const byte_block*>(context);
    return std::fwrite(block->bytes, 1, block->length, file) == block->length;
}

// The library writes pictures only to its own packed files; these let it
// write into the temporary file the save has opened.
int pf_close(void*) { return 0; }
int pf_getc(void*) { return EOF; }
int pf_ungetc(int, void*) { return EOF; }
long pf_read(void*, long, void*) { return 0; }
int pf_putc(int c, void* file) { return std::fputc(c, static_cast<FILE*>(file)); }
long pf_write(AL_CONST void* p, long n, void* file)
{
    return static_cast<long>(std::fwrite(p, 1, static_cast<size_t>(n), static_cast<FILE*>(file)));
}
int pf_seek(void*, int) { return -1; }
int pf_eof(void*) { return 0; }
int pf_error(void* file) { return std::ferror(static_cast<FILE*>(file)); }

const PACKFILE_VTABLE file_vtable = {pf_close, pf_getc, pf_ungetc, pf_read, pf_putc,
                                     pf_write, pf_seek,  pf_eof,    pf_error};

struct picture {
    BITMAP* bitmap;
    const RGB* palette;
};

bool write_bmp(FILE* file, void* context)
{
    const picture* p = static_cast<const picture*>(context);
    PACKFILE* pf = pack_fopen_vtable(&file_vtable, file);
    if (!pf)
        return false;
    bool saved = save_bmp_pf(pf, p->bitmap, p->palette) == 0;
    pack_fclose(pf);
    return saved && !std::ferror(file);
}

}  // namespace

bool save_file_atomically(const char* host_path, file_writer writer, void* context)
{
    if (!host_path || !host_path[0]) {
        errno = ENOENT;
        return false;
    }
    std::string path = host_path;
    std::string temp = temp_template(path);
    int fd = mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    fchmod(fd, permissions_for(host_path));
    if (fill_temp_file(fd, writer, context) && std::rename(temp.c_str(), host_path) == 0) {
        sync_folder(folder_of(path));
        return true;
    }
    int error = errno;
    unlink(temp.c_str());
    errno = error;
    return false;
}

bool save_bytes_atomically(const char* host_path, const void* bytes, size_t length)
{
    byte_block block{bytes, length};
    return save_file_atomically(host_path, write_block, &block);
}

void report_failed_save(const char* host_path)
{
    std::fprintf(stderr, "kegton: could not save %s: %s\n", host_path, std::strerror(errno));
}

bool save_bmp_atomically(const char* host_path, BITMAP* bitmap, const RGB* palette)
{
    picture p{bitmap, palette};
    return save_file_atomically(host_path, write_bmp, &p);
}
