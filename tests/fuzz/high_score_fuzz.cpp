// A list's high-score file.
#include <cstdint>
#include <cstdio>

#include "scores/high_score_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_start();
    std::string path = fuzz_write("T.HIS", data, size);
    // Each input starts from reset scores, not those the previous run left.
    reset_high_scores();
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        if (read_high_score_file(f) == 0) {
            // A successful read then gets an insert of 1000 placed among its scores.
            insert_high_score(high_score_place(1000), 1000, 3);
        }
        std::fclose(f);
    }
    return 0;
}
