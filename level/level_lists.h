// Level lists: the catalogue KDATA\LEVLIST.TXT and the current list.
#pragma once

void load_level_catalogue();
