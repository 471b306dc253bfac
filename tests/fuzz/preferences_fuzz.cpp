// The catalogue and the preferences, read at every start in this order
// (the preferences are checked against the catalogue). The input is split
// at its first byte 0xFF: catalogue before, preferences behind.
#include <cstdint>
#include <cstring>

#include "level/level_lists.h"
#include "shell/preferences.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_start();
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0xFF, size));
    size_t catalogue = split ? static_cast<size_t>(split - data) : 0;
    fuzz_write("LEVLIST.TXT", data, catalogue);
    size_t behind = split ? catalogue + 1 : 0;
    fuzz_write("KPREFS.TXT", data + behind, size - behind);
    reset_preferences();
    load_level_catalogue();
    load_preferences();
    current_list_name();
    next_level_list();
    list_path_prefix();
    return 0;
}
