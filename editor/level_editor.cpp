#include "editor/level_editor.h"

// The editor is not built yet: the menu comes straight back.
int run_level_editor(int) { return 0; }
