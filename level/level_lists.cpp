#include "level/level_lists.h"

void load_level_catalogue() {}
