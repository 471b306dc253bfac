// The data generators, one per datafile or data folder.
#pragma once

#include <string>

struct manifest;

// Each writes its sources and a manifest into dir; 0 on success.
int make_common(const std::string& dir);
int make_music(const std::string& dir);

// The ten sample objects 23..32 of the common datafile, in index order.
void add_sound_effects(manifest& m);
