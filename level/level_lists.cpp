#include "level/level_lists.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/packed_files.h"
#include "shell/paths.h"
#include "shell/text_file.h"

char level_catalogue[CATALOGUE_ENTRIES][CATALOGUE_NAME_MAX + 1];
int levlistnum = 1;
int list_progress[CATALOGUE_ENTRIES];
int level_count = 0;
int progress_step = 0;
char list_title[CATALOGUE_NAME_MAX + 1];

static const char catalogue_path[] = "KDATA\\LEVLIST.TXT";
static const char default_list_prefix[] = "KDATA\\DEFLEVS.DAT#";

// Copies the text at src (up to its separator) into dst, cut to max bytes.
static void copy_text(char* dst, const char* src, int max)
{
    int n = 0;
    while (n < max && src[n] != 0) {
        dst[n] = src[n];
        n++;
    }
    dst[n] = 0;
}

void load_level_catalogue()
{
    for (int i = 0; i < CATALOGUE_ENTRIES; i++) {
        level_catalogue[i][0] = 0;
        list_progress[i] = 0;
    }
    static text_file_buffer text;
    if (read_text_file(catalogue_path, &text) != 0)
        return;
    // The text at offset 0 is taken even when empty, so an empty first line
    // leaves the default list without a name; later empty lines are skipped.
    int pos = 0;
    for (int n = 0; n < CATALOGUE_ENTRIES && pos < TEXT_FILE_SCAN_LIMIT; n++) {
        copy_text(level_catalogue[n], text.bytes + pos, CATALOGUE_NAME_MAX);
        pos = next_line(&text, pos);
    }
}

const char* current_list_name()
{
    if (levlistnum < 0 || levlistnum >= CATALOGUE_ENTRIES)
        return "";
    return level_catalogue[levlistnum];
}

int next_level_list()
{
    levlistnum++;
    if (levlistnum >= CATALOGUE_ENTRIES || levlistnum < 0 || level_catalogue[levlistnum][0] == 0) {
        levlistnum = 0;
        return -1;
    }
    return 0;
}

const char* list_path_prefix()
{
    static char prefix[sizeof "KDATA\\#" + CATALOGUE_NAME_MAX];
    if (levlistnum == 0)
        std::snprintf(prefix, sizeof prefix, "%s", default_list_prefix);
    else
        std::snprintf(prefix, sizeof prefix, "KDATA\\%s#", current_list_name());
    return prefix;
}

bool current_list_usable()
{
    char datafile[sizeof "KDATA\\#" + CATALOGUE_NAME_MAX];
    std::snprintf(datafile, sizeof datafile, "%s", list_path_prefix());
    size_t length = std::strlen(datafile);
    if (length > 0)
        datafile[length - 1] = 0;  // the "#"
    return is_plain_data_file(datafile);
}

// Offset of the field that follows the one at pos, one byte past its
// separator (strict) or past the whole run of separators (spaced).
static int field_after(const char* line, int pos, bool skip_run)
{
    while (pos < CONTROL_LINE_BYTES && line[pos] != 0)
        pos++;
    if (pos < CONTROL_LINE_BYTES)
        pos++;
    while (skip_run && pos < CONTROL_LINE_BYTES && line[pos] == 0)
        pos++;
    return pos;
}

void split_control_record(control_record* record)
{
    char* line = record->buffer;
    line[CONTROL_LINE_BYTES] = 0;
    int spaces = 0;
    for (int i = 0; i < CONTROL_LINE_BYTES; i++) {
        if (line[i] == ' ' && spaces < 2) {
            line[i] = 0;
            spaces++;
        }
    }
    make_separators(line, CONTROL_LINE_BYTES);

    int strict = 0, spaced = 0;
    for (int f = 0; f < 3; f++) {
        record->field_start[f] = strict;
        record->spaced_field_start[f] = spaced;
        strict = field_after(line, strict, false);
        spaced = field_after(line, spaced, true);
    }
}

int read_control_record(control_record* record)
{
    std::memset(record->buffer, 0, sizeof record->buffer);
    char path[sizeof "KDATA\\#CONTROL" + CATALOGUE_NAME_MAX];
    std::snprintf(path, sizeof path, "%s%s", list_path_prefix(), "CONTROL");
    // An entry that names anything but a plain file in the data folder
    // counts as missing: the list cannot be played, nor its table written.
    PACKFILE* f = current_list_usable() ? open_maybe_encrypted(path) : nullptr;
    if (!f) {
        split_control_record(record);
        return -1;
    }
    pack_fread(record->buffer, CONTROL_LINE_BYTES, f);
    pack_fclose(f);
    split_control_record(record);
    return 0;
}

// The default list's count carries a leading "D"; a record without it is
// not the default list's.
static bool count_field_fits_list(const control_record* record)
{
    return levlistnum != 0 || record->field(0)[0] == 'D';
}

int apply_control_record(const control_record* record)
{
    const char* count = record->field(0);
    if (!count_field_fits_list(record))
        return -1;
    if (levlistnum == 0)
        count++;
    level_count = std::atoi(count);
    progress_step = std::atoi(record->field(1));
    copy_text(list_title, record->field(2), CATALOGUE_NAME_MAX);
    return 0;
}

int load_list_control()
{
    static control_record record;
    if (read_control_record(&record) != 0)
        return -1;
    return apply_control_record(&record);
}

bool current_list_playable()
{
    static control_record record;
    return read_control_record(&record) == 0 && count_field_fits_list(&record);
}

int read_control_title(char* title, int size)
{
    static control_record record;
    if (size <= 0 || read_control_record(&record) != 0)
        return -1;
    copy_text(title, record.spaced_field(2), size - 1);
    return 0;
}

void update_list_progress(int current_level)
{
    if (progress_step == 0 || levlistnum < 0 || levlistnum >= CATALOGUE_ENTRIES)
        return;
    int reached = ((current_level - 1) / progress_step) * progress_step;
    if (reached > list_progress[levlistnum])
        list_progress[levlistnum] = reached;
}
