#include "scores/high_score_file.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "level/level_lists.h"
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

int32_t high_score_check(const char* bytes, size_t length)
{
    // Unsigned arithmetic: the sum may wrap, and wrapping is well defined.
    uint32_t sum = 0x4B47;
    for (size_t i = 0; i < length; i++) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 32 || b > 127)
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

// An "entry=" line and the three lines behind it; returns where the walk
// goes on (the level line).
static size_t read_entry(const char* buffer, size_t pos)
{
    int n = value_behind(buffer + pos, 6);
    size_t name = next_line(buffer, pos);
    size_t score = next_line(buffer, name);
    size_t level = next_line(buffer, score);
    if (n >= 0 && n < HIGH_SCORE_ROWS) {
        high_score_entry& e = high_score_table[n];
        std::strncpy(e.name, buffer + name, HIGH_SCORE_NAME_SIZE - 1);
        e.name[HIGH_SCORE_NAME_SIZE - 1] = 0;
        e.score = decimal_value(buffer + score);
        e.level = decimal_value(buffer + level);
    }
    return level;
}

int read_high_score_file(FILE* file)
{
    // One spare zero behind the data: every line is terminated, even in a
    // file that fills the buffer to the last byte.
    char buffer[SCORE_FILE_BUFFER + 1] = {};
    size_t got = std::fread(buffer, 1, SCORE_FILE_BUFFER, file);
    for (size_t i = 0; i < got; i++) {
        unsigned char b = static_cast<unsigned char>(buffer[i]);
        if (b < 32 || b > 127)
            buffer[i] = 0;
    }
    int result = -1;
    size_t pos = 0;
    while (pos < SCORE_FILE_LAST_LINE) {
        const char* line = buffer + pos;
        if (begins_with(line, "version")) {
            if (value_behind(line, 8) != SCORE_FILE_VERSION)
                return -1;
        } else if (begins_with(line, "entry")) {
            pos = read_entry(buffer, pos);
        } else if (begins_with(line, "checksum")) {
            if (value_behind(line, 9) == high_score_check(buffer, pos))
                result = 0;
        }
        pos = next_line(buffer, pos);
    }
    return result;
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

void high_score_file_name(const char* prefix, char* out, size_t out_size)
{
    size_t keep = std::strlen(prefix);
    keep = keep >= 4 ? keep - 4 : 0;
    std::snprintf(out, out_size, "%.*sHIS", static_cast<int>(keep), prefix);
}

int best_score_for_list(const char* prefix)
{
    char name[HIGH_SCORE_PATH_MAX];
    high_score_file_name(prefix, name, sizeof name);
    FILE* file = std::fopen(to_host_path(name).text, "rb");
    if (!file) {
        reset_high_scores();
        return high_score_table[0].score;
    }
    int valid = read_high_score_file(file);
    std::fclose(file);
    return valid == 0 ? high_score_table[0].score : BEST_OF_REFUSED_FILE;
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
