// The program's own text files (level-list catalogue, preferences, high
// scores) are read whole into a zero-filled buffer of 4096 bytes in which
// every byte below 32 or above 127 has become a separator (0). Lines are
// then the texts between runs of separators, and readers look at lines that
// start below offset 4000.
#pragma once

enum { TEXT_FILE_BYTES = 4096, TEXT_FILE_SCAN_LIMIT = 4000 };

struct text_file_buffer {
    // One byte more than is ever read: a file of 4096 bytes without a
    // separator still ends in a terminator, so no reader runs off the end.
    char bytes[TEXT_FILE_BYTES + 1];
};

// Reads up to 4096 bytes of the file at dos_path ("KDATA\\X.TXT").
// Returns 0, or -1 (buffer all zero) when the file cannot be opened.
int read_text_file(const char* dos_path, text_file_buffer* buffer);

// Turns every byte below 32 or above 127 into 0.
void make_separators(char* bytes, int count);

// Offset of the line after the one at pos: past its text and the separators
// behind it; TEXT_FILE_BYTES at the end of the buffer.
int next_line(const text_file_buffer* buffer, int pos);

// The decimal number at the start of text, as atoi reads it, but held at
// INT_MAX or INT_MIN instead of undefined when it does not fit.
int decimal_value(const char* text);
