// The ten best scores of a level list, kept in a small text file beside the
// list's datafile (KDATA\NAME.DAT -> KDATA\NAME.HIS). The file carries a
// check number so that a table edited by hand is refused; a refused file is
// set aside (renamed NAME.HIS.BAD) and the list starts again from the
// default table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

enum {
    HIGH_SCORE_ROWS = 10,
    HIGH_SCORE_NAME_SIZE = 32,   // 31 characters and the terminator
    HIGH_SCORE_NAME_MAX = 28,    // what the player may type
    HIGH_SCORE_LIST_DONE = -1,   // level of a completed list, shown as "end"
    HIGH_SCORE_TITLE_MAX = 255,
    HIGH_SCORE_PATH_MAX = 300,
};

struct high_score_entry {
    char name[HIGH_SCORE_NAME_SIZE];
    int score;
    int level;
};

// The table of the list last read, best first. Global for the whole run.
extern high_score_entry high_score_table[HIGH_SCORE_ROWS];
// The current list's title as its control record gives it.
extern char score_title[HIGH_SCORE_TITLE_MAX + 1];

// Ten "Kegton" rows, level 1, scores 1000 down to 100.
void reset_high_scores();

// Copies the title field of the current list's control record into
// score_title. -1 (title untouched) when the record cannot be opened.
int read_score_title();

// Reads a high-score file the caller has opened. Rows are stored as they are
// read; the result is 0 only when the first check line matches what precedes
// it and nothing but line breaks follows it.
int read_high_score_file(FILE* file);

// Writes the whole table, the list's title and the check in one write.
// 0, or -1 when the write fails.
int write_high_score_file(FILE* file);

// Fills high_score_table from the file named (a DOS path): 0 when it was
// read or is missing (default table), -1 when it was refused, in which case
// the table is the default one and the file has been set aside.
int load_high_score_table(const char* file_name);

// Saves the whole table to the file named, replacing it only once the new
// one is complete on disk. 0, or -1 (reported on stderr).
int save_high_score_table(const char* file_name);

// The score a level run has to beat: the top of the list's table as
// load_high_score_table leaves it; 1000000 when the list has no usable name.
int best_score_for_list(const char* prefix);

// The check of a file's text: every printable byte (32..127) contributes by
// its value and its position, so changing any one of them changes the check.
int32_t high_score_check(const char* bytes, size_t length);

// "KDATA\DEFLEVS.DAT#" -> "KDATA\DEFLEVS.HIS": the prefix without the
// datafile's extension and the "#", then "HIS"; a datafile name of at most
// three characters keeps it whole ("KDATA\AB#" -> "KDATA\AB.HIS"). A DOS
// path. 0, or -1 (out empty) for a prefix that names no datafile.
int high_score_file_name(const char* prefix, char* out, size_t out_size);

// The row a score would take: the first whose score is lower, -1 if none.
// Equal scores already in the table stay above the new one.
int high_score_place(int score);

// Moves rows place..8 down one (the last drops out) and puts an unnamed row
// with this score and level at place.
void insert_high_score(int place, int score, int level);
