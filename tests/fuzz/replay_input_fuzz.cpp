// kegton-replay's input files.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "tools/replay/replay_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_start();
    // The reader takes a path, so the input is written as a file first.
    std::string path = fuzz_write("INPUT.TXT", data, size);
    std::vector<replay_event> events;
    std::string error;
    // Events are applied only when read_replay_input returns true.
    if (read_replay_input(path.c_str(), events, error))
        for (const replay_event& e : events)
            apply_replay_event(e);
    return 0;
}
