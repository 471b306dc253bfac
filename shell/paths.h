// Data paths are written as the game always wrote them, "KDATA\COMMON.DAT",
// with backslashes. The host wants forward slashes; this is the one place
// that converts them. Names keep their case, so files on disk are upper case.
#pragma once

struct host_path {
    char text[1024];
};

// Copy of dos_path with the host's separators; works on "FILE.DAT#OBJECT" too.
host_path to_host_path(const char* dos_path);
