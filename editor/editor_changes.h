// Unsaved work in the level editor: the level as it was when last saved,
// loaded or started afresh, and the question asked before it is thrown away.
#pragma once

// The editor's level now matches what its file holds: called when the
// editor starts (an empty level has nothing to lose) and after a level is
// loaded or saved. path is the file it was loaded from or saved to (DOS or
// host form), or null for none. Also starts the tracking.
void mark_editor_level_saved(const char* path);

// The editor has been left: there is nothing left to lose.
void forget_editor_changes();

// Whether the level differs from what was last saved or loaded (always
// false while the editor is not running). Any difference counts, in the
// cells, the points with their properties, the texts or the tileset name.
bool editor_level_changed();

// Whether path (DOS or host form) names the file the level was last loaded
// from or saved to; saving over that file needs no question.
bool is_editor_level_file(const char* path);

// Called before anything throws the editor's level away (ESC, F4, the
// window's close button). True when nothing is unsaved, or when the player
// saves the level or agrees to discard it; false when the player cancels
// (or the save does not happen), and the editor goes on.
bool editor_may_discard_changes();
