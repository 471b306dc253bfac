#include "scores/high_score_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "level/level_lists.h"
#include "shell/atomic_save.h"
#include "shell/paths.h"
#include "shell/text_file.h"

high_score_entry high_score_table[HIGH_SCORE_ROWS];
char score_title[HIGH_SCORE_TITLE_MAX + 1];

enum {
    SCORE_FILE_BUFFER = 4096,
    SCORE_FILE_LAST_LINE = 4000,   // lines starting later are not looked at
    SCORE_FILE_VERSION = 1,
    BEST_OF_REFUSED_FILE = 1000000,
};

void reset_high_scores()
{
    for (int i = 0; i < HIGH_SCORE_ROWS; i++) {
        std::strcpy(high_score_table[i].name, "Kegton");
        high_score_table[i].score = 1000 - 100 * i;
        high_score_table[i].level = 1;
    }
}

int read_score_title()
{
    return read_control_title(score_title, sizeof score_title);
}

// Printable bytes: ASCII 32..127 and the Latin-1 letters and signs
// 160..255 that names may hold. Line breaks count for nothing, so a file
// with LF line ends has the same check as one with CR LF.
static bool counts_in_check(unsigned char b)
{
    return (b >= 32 && b <= 127) || b >= 160;
}

int32_t high_score_check(const char* bytes, size_t length)
{
    // Unsigned arithmetic: the sum may wrap, and wrapping is well defined.
    uint32_t sum = 0x4B47;
    for (size_t i = 0; i < length; i++) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (!counts_in_check(b))
            continue;
        // Weights 1, 2, 3... by position: a change of one byte by d changes
        // the sum by d times its weight, which never wraps to zero in a file
        // of a few thousand bytes; moving bytes around changes it too.
        sum += static_cast<uint32_t>(b) * static_cast<uint32_t>(i + 1);
    }
    return static_cast<int32_t>(sum);
}

// The number behind a key such as "entry=" in a line; a line too short to
// hold the key gives 0 rather than a number from the next line.
static int value_behind(const char* line, size_t skip)
{
    return std::strlen(line) >= skip ? decimal_value(line + skip) : 0;
}

// From the start of a line to the start of the next non-empty one (or the
// end of the buffer, where the text is empty).
static size_t next_line(const char* buffer, size_t pos)
{
    pos += std::strlen(buffer + pos);
    while (pos < SCORE_FILE_BUFFER && buffer[pos] == 0)
        pos++;
    return pos;
}

static bool begins_with(const char* line, const char* key)
{
    return std::strncmp(line, key, std::strlen(key)) == 0;
}

// The file as read, and the same bytes with every one outside 32..127 made
// a separator, which is how lines and numbers are found.
struct score_file_text {
    // One spare zero behind the data: every line is terminated, even in a
    // file that fills the buffer to the last byte.
    char raw[SCORE_FILE_BUFFER + 1];
    char lines[SCORE_FILE_BUFFER + 1];
    size_t length;
};

// Past the line that starts at pos and past the one line break behind it
// (CR LF, LF or CR), in the bytes as read.
static size_t after_line_break(const score_file_text& t, size_t pos)
{
    while (pos < t.length && static_cast<unsigned char>(t.raw[pos]) >= 32)
        pos++;
    if (pos < t.length && t.raw[pos] == '\r')
        pos++;
    if (pos < t.length && t.raw[pos] == '\n')
        pos++;
    return pos;
}

// An "entry=" line and the three lines behind it; returns where the walk
// goes on (the level line). The name is the very next line, taken as it
// was written, so that an empty name or one with Latin-1 letters reads back
// as it was saved; score and level are the next non-empty lines after it.
static size_t read_entry(const score_file_text& t, size_t pos)
{
    int n = value_behind(t.lines + pos, 6);
    size_t name = after_line_break(t, pos);
    size_t name_end = name;
    while (name_end < t.length && static_cast<unsigned char>(t.raw[name_end]) >= 32)
        name_end++;
    size_t score = next_line(t.lines, name_end);
    size_t level = next_line(t.lines, score);
    if (n >= 0 && n < HIGH_SCORE_ROWS) {
        high_score_entry& e = high_score_table[n];
        size_t length = std::min(name_end - name, static_cast<size_t>(HIGH_SCORE_NAME_SIZE - 1));
        std::memcpy(e.name, t.raw + name, length);
        e.name[length] = 0;
        e.score = decimal_value(t.lines + score);
        e.level = decimal_value(t.lines + level);
    }
    return level;
}

// The check line must be the file's last: anything but line breaks behind
// it would be text the check does not cover.
static bool only_line_breaks_after(const score_file_text& t, size_t pos)
{
    for (size_t i = after_line_break(t, pos); i < t.length; i++)
        if (static_cast<unsigned char>(t.raw[i]) >= 32)
            return false;
    return true;
}

int read_high_score_file(FILE* file)
{
    static score_file_text t;
    std::memset(&t, 0, sizeof t);
    t.length = std::fread(t.raw, 1, SCORE_FILE_BUFFER, file);
    // A file longer than the buffer has bytes no check covers.
    if (t.length == SCORE_FILE_BUFFER && std::fgetc(file) != EOF)
        return -1;
    std::memcpy(t.lines, t.raw, t.length);
    make_separators(t.lines, static_cast<int>(t.length));
    size_t pos = 0;
    while (pos < SCORE_FILE_LAST_LINE) {
        const char* line = t.lines + pos;
        if (begins_with(line, "version")) {
            if (value_behind(line, 8) != SCORE_FILE_VERSION)
                return -1;
        } else if (begins_with(line, "entry")) {
            pos = read_entry(t, pos);
        } else if (begins_with(line, "checksum")) {
            // The first check line ends the file: rows behind it are never read.
            bool matches = value_behind(line, 9) == high_score_check(t.raw, pos);
            return matches && only_line_breaks_after(t, pos) ? 0 : -1;
        }
        pos = next_line(t.lines, pos);
    }
    return -1;
}

// Appends formatted text; the buffer is far larger than any table needs, so
// running out only cuts the text (and the check then refuses the file).
__attribute__((format(printf, 4, 5)))
static void append(char* buffer, size_t size, size_t* used, const char* format, ...)
{
    if (*used >= size)
        return;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer + *used, size - *used, format, args);
    va_end(args);
    if (n > 0)
        *used = std::min(size - 1, *used + static_cast<size_t>(n));
}

int write_high_score_file(FILE* file)
{
    char text[SCORE_FILE_BUFFER];
    size_t used = 0;
    append(text, sizeof text, &used, "version=%d\r\n", SCORE_FILE_VERSION);
    append(text, sizeof text, &used, "levels=%s\r\n", list_title);
    if (levlistnum == 0)
        append(text, sizeof text, &used, "defaultlevels=1\r\n");
    for (int i = 0; i < HIGH_SCORE_ROWS; i++) {
        const high_score_entry& e = high_score_table[i];
        append(text, sizeof text, &used, "entry=%d\r\n%s\r\n%d\r\n%d\r\n", i, e.name, e.score,
               e.level);
    }
    append(text, sizeof text, &used, "checksum=%d\r\n", high_score_check(text, used));
    return std::fwrite(text, 1, used, file) == used ? 0 : -1;
}

int high_score_file_name(const char* prefix, char* out, size_t out_size)
{
    if (out_size > 0)
        out[0] = 0;
    size_t length = std::strlen(prefix);
    const char* folder_end = std::strrchr(prefix, '\\');
    size_t name_start = folder_end ? folder_end - prefix + 1 : 0;
    if (length == 0 || prefix[length - 1] != '#' || length - 1 <= name_start)
        return -1;
    // "NAME.DAT#" -> "NAME.HIS": the datafile's last three characters and
    // the "#" give way to "HIS". A name of three characters or fewer would
    // have nothing left (an entry "AB" made "KDATAHIS" beside the folder):
    // it keeps its whole name, "AB#" -> "AB.HIS".
    int n = length - 1 - name_start > 3
                ? std::snprintf(out, out_size, "%.*sHIS", static_cast<int>(length - 4), prefix)
                : std::snprintf(out, out_size, "%.*s.HIS", static_cast<int>(length - 1), prefix);
    return n >= 0 && static_cast<size_t>(n) < out_size ? 0 : -1;
}

// A file that fails its checks is renamed NAME.HIS.BAD (replacing an older
// one), so that the list gets a working table again and the file stays for
// a look.
static void set_aside(const char* host_name)
{
    std::string aside = std::string(host_name) + ".BAD";
    if (std::rename(host_name, aside.c_str()) != 0)
        std::fprintf(stderr, "kegton: could not set aside %s: %s\n", host_name, std::strerror(errno));
    else
        std::fprintf(stderr, "kegton: %s was damaged and is kept as %s\n", host_name, aside.c_str());
}

int load_high_score_table(const char* file_name)
{
    host_path path = to_host_path(file_name);
    FILE* file = std::fopen(path.text, "rb");
    if (!file) {
        reset_high_scores();
        return 0;
    }
    int valid = read_high_score_file(file);
    std::fclose(file);
    if (valid == 0)
        return 0;
    reset_high_scores();
    set_aside(path.text);
    return -1;
}

static bool write_table(FILE* file, void*)
{
    return write_high_score_file(file) == 0;
}

int save_high_score_table(const char* file_name)
{
    host_path path = to_host_path(file_name);
    if (save_file_atomically(path.text, write_table, nullptr))
        return 0;
    report_failed_save(path.text);
    return -1;
}

int best_score_for_list(const char* prefix)
{
    char name[HIGH_SCORE_PATH_MAX];
    if (high_score_file_name(prefix, name, sizeof name) != 0)
        return BEST_OF_REFUSED_FILE;
    load_high_score_table(name);
    return high_score_table[0].score;
}

int high_score_place(int score)
{
    for (int k = 0; k < HIGH_SCORE_ROWS; k++)
        if (high_score_table[k].score < score)
            return k;
    return -1;
}

void insert_high_score(int place, int score, int level)
{
    if (place < 0 || place >= HIGH_SCORE_ROWS)
        return;
    for (int i = HIGH_SCORE_ROWS - 1; i > place; i--)
        high_score_table[i] = high_score_table[i - 1];
    high_score_table[place].name[0] = 0;
    high_score_table[place].score = score;
    high_score_table[place].level = level;
}
