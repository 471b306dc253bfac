// Every file the game writes (preferences, high scores, level files, the
// play-test level, screenshots) goes through here, so that a kill, a crash
// or a full disk in the middle of a save leaves either the old file or the
// new one, never a torn or empty one.
#pragma once

#include <cstddef>
#include <cstdio>

// Writes the whole content into file; false when any write failed.
typedef bool (*file_writer)(FILE* file, void* context);

// Writes a temporary file in the same folder as host_path, flushes it to
// the disk and renames it over host_path. On any failure the temporary file
// is removed, host_path is left as it was, errno tells why, and the result
// is false. A new file gets the usual permissions; a replaced one keeps its
// own.
bool save_file_atomically(const char* host_path, file_writer writer, void* context);

// The same for a block of bytes built in memory.
bool save_bytes_atomically(const char* host_path, const void* bytes, size_t length);

struct BITMAP;
struct RGB;

// A picture in the BMP format, saved the same way (the F10 screenshot).
bool save_bmp_atomically(const char* host_path, BITMAP* picture, const RGB* palette);

// One line on stderr naming the file that could not be saved and why (from
// errno); for saves that have no screen of their own to say it on.
void report_failed_save(const char* host_path);
