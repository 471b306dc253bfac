#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "shell/program.h"

TEST(command_line, only_the_exact_first_argument_chooses_the_flip_type)
{
    struct row {
        std::vector<std::string> args;
        int flip;
    };
    const row rows[] = {
        {{}, 0},
        {{"-fliptype3"}, 3},
        {{"-fliptype4"}, 4},
        {{"-FLIPTYPE3"}, 0},
        {{"-fliptype3x"}, 0},
        {{"-fliptype"}, 0},
        {{"other", "-fliptype3"}, 0},
        {{"-fliptype4", "-fliptype3"}, 4},
    };
    for (const row& r : rows) {
        std::vector<char*> argv{const_cast<char*>("kegton")};
        for (const std::string& a : r.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        EXPECT_EQ(flip_type_from_args(static_cast<int>(argv.size()), argv.data()), r.flip)
            << (r.args.empty() ? "(none)" : r.args[0]);
    }
}
