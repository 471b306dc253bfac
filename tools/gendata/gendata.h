// The data generators, one per datafile or data folder.
#pragma once

#include <string>

struct manifest;

// Each writes its sources and a manifest into dir; 0 on success.
int make_common(const std::string& dir);
int make_default_list(const std::string& dir);   // DEFLEVS.DAT
int make_second_list(const std::string& dir);    // KEGTON2.DAT
int make_teaching_list(const std::string& dir);  // LEARN.DAT

// Folder of hand-written sources (level texts, control records): the
// project's data/ folder, given as gendata's third argument.
extern std::string data_source_root;
// The first tileset, KDATA\LEVSET01.DAT.
int make_levset(const std::string& dir);
int make_music(const std::string& dir);
// The desktop icon in every usual size (PNG files, not a datafile).
int make_icon(const std::string& dir);

// The ten sample objects 23..32 of the common datafile, in index order.
void add_sound_effects(manifest& m);
