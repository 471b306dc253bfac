// The tracker-module player: MOD, S3M and XM tunes (recognised by content),
// one playing at a time, rendered by libxmp into an Allegro audio stream.
// The stream is refilled from a timer callback, so music keeps playing
// while a screen waits or a level loads. Without a sound driver every
// operation still works and nothing is heard.
#pragma once

struct mod_tune;

// Starts the player (at start-up, after install_sound). libxmp mixes as
// many channels as a tune has; channels is accepted for the caller's sake.
// Returns 0.
int install_mod(int channels);
// Loads a tune from a file or a datafile object ("FILE.DAT#OBJECT"), DOS or
// host path, through packfiles, so the current packfile_password applies.
// Null on failure.
mod_tune* load_mod(const char* path);
// Starts tune from its beginning (any other tune stops), looped unless loop
// is 0, at the volume last set with set_mod_volume.
void play_mod(mod_tune* tune, int loop);
void stop_mod();
void pause_mod();    // the game's pause
void resume_mod();
// Frees a tune (stopping it first if it plays). Null is ignored.
void destroy_mod(mod_tune* tune);
void set_mod_volume(int volume);   // 0..255

// For the main menu's beat: the sample (counting from 0) that the given
// channel of the playing tune sounds, or -1 when the channel is not audibly
// sounding (nothing plays, paused, music volume or the tune's global volume
// or the channel's volume at 0, or the stream's voice not running).
int mod_channel_sample(int channel);

// How often the playing tune has gone back to its loop point since it
// started; -1 when nothing plays. For checking the tunes' lengths.
int mod_times_looped();

// The tune's title as stored in the module ("" if it has none).
const char* mod_tune_title(const mod_tune* tune);

// Renders the next frames of the playing tune (16-bit unsigned stereo) into
// buffer, exactly as the stream refill does. Without a sound driver nothing
// else advances the tune, so tests and tools drive the player with this.
// Returns 0, or -1 (buffer silent) when nothing plays.
int render_mod(void* buffer, int frames);
