// Every datafile is checked before the library reads it. The library's
// loader trusts every size and count in a file: a damaged or hostile file
// makes it read and write past its buffers, free memory twice or loop for
// ever. The check walks the file's whole structure with bounded reads, the
// way the loader will, and refuses anything the loader would not survive or
// that the game cannot use; a refused file is then treated exactly like a
// missing one, with one line on standard error that names it.
#pragma once

#include <cstddef>

struct DATAFILE;

enum datafile_verdict {
    DATAFILE_SOUND = 0,
    DATAFILE_MISSING,      // cannot be opened, or not a regular file
    DATAFILE_OTHER_KEY,    // no datafile when read with this password
    DATAFILE_DAMAGED,      // a datafile the library must not be given
};

// The check itself, on a whole file's bytes. password: the one the file
// will be read with (null or "" for none). why (may be null) gets a short
// reason when the verdict is not DATAFILE_SOUND.
datafile_verdict check_datafile_bytes(const unsigned char* bytes, size_t size, const char* password,
                                      char* why = nullptr, size_t why_size = 0);

// Reads host_path (a regular file of at most MAX_DATAFILE_BYTES) and checks it.
enum { MAX_DATAFILE_BYTES = 64 << 20 };
datafile_verdict check_datafile_file(const char* host_path, const char* password, char* why = nullptr,
                                     size_t why_size = 0);

// Checks the datafile a data path names ("KDATA\F.DAT" or
// "KDATA\F.DAT#OBJECT"); for a plain file only that it is a regular file
// (a FIFO or a device would block the reader or never end). Says nothing.
datafile_verdict check_data_path(const char* dos_path, const char* password);

// Level lists and the music may be plain or encrypted: checks dos_path
// without a password and, if it is no datafile that way, with the
// program's. *password gets the one it opens with (null for none). Reports
// a refusal once.
datafile_verdict check_maybe_encrypted_path(const char* dos_path, const char** password);

// A top-level object of a datafile as the check meets it: its kind, the
// name the library will give it (its first NAME property, "" without one)
// and its body as the library's loader reads it.
struct datafile_object_view {
    int type;
    const char* name;
    const unsigned char* body;
    size_t size;
};
typedef void (*datafile_object_visitor)(const datafile_object_view& object, void* context);

// For tools that need a few numbers of a datafile and none of its objects:
// checks it exactly as load_checked_datafile does (the password set, a
// refusal named) and shows each top-level object to visit instead of
// loading. Objects are shown while the walk goes on, before the file is
// known to be sound: a visitor keeps nothing unless this returns true.
bool visit_checked_datafile(const char* dos_path, const char* password, datafile_object_visitor visit,
                            void* context);

// The loaders the game, the editor and the tools use instead of the
// library's own. Each sets the library's password to password (null for
// none) and leaves it set, as the library's loaders would, and returns null
// for a missing or refused file (a refusal is named on standard error).
// Objects inside datafiles are opened through open_maybe_encrypted
// (shell/packed_files.h).
DATAFILE* load_checked_datafile(const char* dos_path, const char* password);
DATAFILE* load_checked_datafile_object(const char* dos_path, const char* object_name, const char* password);
