// Level lists: the catalogue KDATA\LEVLIST.TXT, the current list, its
// control record and the player's progress per list.
#pragma once

enum { CATALOGUE_ENTRIES = 32, CATALOGUE_NAME_MAX = 255 };

extern char level_catalogue[CATALOGUE_ENTRIES][CATALOGUE_NAME_MAX + 1];
extern int levlistnum;                       // 0 = the default list
extern int list_progress[CATALOGUE_ENTRIES];
// Set when a game sequence starts.
extern int level_count;
extern int progress_step;
extern char list_title[CATALOGUE_NAME_MAX + 1];

// Clears the catalogue and all progress, then reads KDATA\LEVLIST.TXT.
void load_level_catalogue();

const char* current_list_name();

// Steps levlistnum; wraps to 0 (and returns -1) past the last entry.
int next_level_list();

// "KDATA\DEFLEVS.DAT#" or "KDATA\<entry>#"; one static buffer.
const char* list_path_prefix();

// The first line of the current list's CONTROL object, split into its three
// fields (pointers into buffer). 0 on success, -1 when it cannot be opened.
struct control_record {
    char buffer[256];
    const char* field[3];
};
int read_control_record(control_record* record);

// Raises the current list's progress after a game that ended at level
// current_level (never lowers it; nothing when progress_step is 0).
void update_list_progress(int current_level);
