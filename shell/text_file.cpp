/*
 * Reads a text file into the zero-filled buffer, turns bytes outside 32..127 into separators,
 * steps from line to line and reads numbers held within int range.
 */
#include "shell/text_file.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/paths.h"

void make_separators(char* bytes, int count)
{
    for (int i = 0; i < count; i++) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 32 || c > 127)
            bytes[i] = 0;
    }
}

int read_text_file(const char* dos_path, text_file_buffer* buffer)
{
    std::memset(buffer->bytes, 0, sizeof buffer->bytes);
    FILE* f = std::fopen(to_host_path(dos_path).text, "rb");
    if (!f)
        return -1;
    // At most 4096 bytes are read, so the buffer's extra byte always stays a terminator.
    size_t got = std::fread(buffer->bytes, 1, TEXT_FILE_BYTES, f);
    std::fclose(f);
    make_separators(buffer->bytes, static_cast<int>(got));
    return 0;
}

int next_line(const text_file_buffer* buffer, int pos)
{
    while (pos < TEXT_FILE_BYTES && buffer->bytes[pos] != 0)
        pos++;
    while (pos < TEXT_FILE_BYTES && buffer->bytes[pos] == 0)
        pos++;
    return pos;
}

int decimal_value(const char* text)
{
    // strtol saturates at LONG_MAX or LONG_MIN; where long is 64-bit, 3000000000 then comes out as
    // INT_MAX here.
    long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}
