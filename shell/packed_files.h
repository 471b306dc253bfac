// Level lists may be plain or encrypted datafiles, so their objects (and
// level files, which may be either plain files or such objects) are opened
// first without and then with the program's datafile password.
#pragma once

struct PACKFILE;

// dos_path: "KDATA\FILE.DAT#OBJECT" or a plain file. The password stays
// as the last attempt left it. Null when neither attempt opens it.
PACKFILE* open_maybe_encrypted(const char* dos_path);
