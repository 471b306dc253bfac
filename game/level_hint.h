// The hint a teaching level carries: one to three short lines shown on the
// level's intro card below its name. A list keeps each as an optional text
// object HINT01, HINT02, ... beside LEVEL01, LEVEL02, ...; levels without
// one, and levels played from plain files, have no hint.
#pragma once

enum {
    HINT_LINES = 3,
    HINT_LINE_MAX = 80,   // characters kept of a line; the card is 640 wide
};

extern char level_hint[HINT_LINES][HINT_LINE_MAX + 1];
extern int level_hint_lines;

// The hint object's path for a level object's path ("X.DAT#LEVEL07" ->
// "X.DAT#HINT07"); false for anything else, such as a plain level file.
bool hint_path_for_level(const char* level_path, char* out, int out_size);

// Reads the hint of the level at level_path into level_hint, right after
// the level reader opened the level: with the datafile password as that left
// it, which this leaves as it is. No object leaves no lines. Empty lines are skipped, bytes outside 32..126 end a
// line, and only the first three lines count.
void load_level_hint(const char* level_path);
