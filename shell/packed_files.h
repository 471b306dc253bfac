// Level lists may be plain or encrypted datafiles, so their objects (and
// level files, which may be either plain files or such objects) are opened
// first without and then with the program's datafile password.
#pragma once

struct PACKFILE;

// dos_path: "KDATA\FILE.DAT#OBJECT" or a plain file. The datafile is
// checked first (shell/datafile_check); the password stays set to the one it
// opened with. Null when it is missing, refused or lacks the object.
PACKFILE* open_maybe_encrypted(const char* dos_path);
