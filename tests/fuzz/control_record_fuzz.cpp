// A list's CONTROL object: the first line's fields as the game sequence,
// the options screen and the high-score table read them, and the ending's
// text lines behind it.
#include <cstdint>
#include <cstring>

#include "game/ending.h"
#include "level/level_lists.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_start();
    control_record record{};
    std::memcpy(record.buffer, data, size < CONTROL_LINE_BYTES ? size : CONTROL_LINE_BYTES);
    split_control_record(&record);
    for (int list : {0, 1}) {
        levlistnum = list;
        apply_control_record(&record);
    }
    static char ending[ENDING_TEXT_BUFFER + 1];
    static const char* lines[ENDING_MAX_LINES];
    std::memset(ending, 0, sizeof ending);
    std::memcpy(ending, data, size < ENDING_TEXT_BUFFER ? size : ENDING_TEXT_BUFFER);
    ending_text_lines(ending, lines);
    return 0;
}
