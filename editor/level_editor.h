// The level editor, entered with the number of the tileset it starts with.
#pragma once

// 0 when done, -1 when the tileset cannot be loaded.
int run_level_editor(int tileset_number);
