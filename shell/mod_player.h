// The tracker-module player: MOD, S3M and XM tunes, one playing at a time,
// looped, mixed into an Allegro audio stream.
#pragma once

struct mod_tune;

// Starts the player with this many channels; 0 on success.
int install_mod(int channels);
// Loads a tune from a file or a datafile object ("FILE.DAT#OBJECT"), DOS or
// host path; the format is recognised by content. Null on failure.
mod_tune* load_mod(const char* path);
void play_mod(mod_tune* tune, int loop);
void stop_mod();
void pause_mod();
void resume_mod();
void destroy_mod(mod_tune* tune);
void set_mod_volume(int volume);   // 0..255
