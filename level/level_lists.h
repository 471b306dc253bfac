// Level lists: the catalogue KDATA\LEVLIST.TXT, the current list, its
// control record and the player's progress per list.
#pragma once

enum { CATALOGUE_ENTRIES = 32, CATALOGUE_NAME_MAX = 255 };
enum { CONTROL_LINE_BYTES = 256 };

// Entry 0 is the display name of the built-in list KDATA\DEFLEVS.DAT;
// entries 1..31 are datafile names in KDATA. The first empty entry ends
// the catalogue for stepping and for the progress line of the preferences.
extern char level_catalogue[CATALOGUE_ENTRIES][CATALOGUE_NAME_MAX + 1];
extern int levlistnum;                       // 0 = the default list; 1 before the preferences
extern int list_progress[CATALOGUE_ENTRIES]; // levels a new game of list i may skip
// Set when a game sequence starts (load_list_control).
extern int level_count;
extern int progress_step;
extern char list_title[CATALOGUE_NAME_MAX + 1];

// Called once at start-up, before the preferences: clears the catalogue and
// all progress, then reads KDATA\LEVLIST.TXT (missing file: all empty).
void load_level_catalogue();

// The catalogue entry of the current list ("" if levlistnum is out of range).
const char* current_list_name();

// The options screen's list button: steps levlistnum, and wraps to 0
// (returning -1) past the last non-empty entry or entry 31; else 0.
int next_level_list();

// "KDATA\DEFLEVS.DAT#" or "KDATA\<entry>#": append an object name to it.
// One static buffer that each call overwrites.
const char* list_path_prefix();

// Whether the current list's datafile is a plain file directly inside the
// data folder. An entry such as "../OUT/X.DAT", a folder or a FIFO is not,
// and counts as a missing list.
bool current_list_usable();

// The first line of a list's CONTROL object: count, progress step, title.
struct control_record {
    // The first 256 bytes of the object with its first two spaces and every
    // byte below 32 or above 127 turned into 0; the extra byte stays 0.
    char buffer[CONTROL_LINE_BYTES + 1];
    // Offsets of the three fields as the game sequence reads them: each
    // starts one byte past the separator behind the one before
    // ("D20 5 Title words").
    int field_start[3];
    // As the title readers find them: runs of separators between fields
    // are skipped.
    int spaced_field_start[3];

    const char* field(int i) const { return buffer + field_start[i]; }
    const char* spaced_field(int i) const { return buffer + spaced_field_start[i]; }
};

// Reads the current list's control record (the object tried without, then
// with the datafile password, which stays set). 0, or -1 when it cannot be
// opened.
int read_control_record(control_record* record);

// Splits record->buffer (raw bytes of the line) into its fields; used by
// read_control_record and by tests.
void split_control_record(control_record* record);

// The game sequence's reading: sets level_count, progress_step and
// list_title from the current list's control record. -1 (globals as they
// were) when it cannot be opened, or when the default list's count lacks
// its leading "D".
int load_list_control();
// Same, from a record already read (levlistnum decides the "D" rule).
int apply_control_record(const control_record* record);

// Whether a game of the current list can start: its control record opens
// and, for the default list, has its "D". The menu refuses to start a game
// of a list whose datafile is missing.
bool current_list_playable();

// The title as the options screen and the high-score table read it: copies
// the third field into title (at most size - 1 bytes). 0, or -1 with title
// left as it was when the control record cannot be opened.
int read_control_title(char* title, int size);

// Raises the current list's progress after a game that ended at level
// current_level (never lowers it; nothing when progress_step is 0).
void update_list_progress(int current_level);
