// The three music tracks: INTRO (title and menus), INGAME (the levels of a
// game) and HIGHSC (ending and high scores). Each is looked for as a plain
// module file in KDATA, then as an object of the encrypted KDATA\MUSIC.DAT.
#pragma once

struct mod_tune;

// The front end's title tune, or null; the front end stops and frees it
// (and sets it to null) before it hands a choice to the main loop.
extern mod_tune* title_music;
// 1 when the title tune came from MUSIC.DAT (the built-in tune whose beat
// the main menu follows), 0 when from a plain file.
extern int title_music_from_datafile;
// The game sequence's in-game or high-score tune, or null.
extern mod_tune* game_music;
// The main menu's beat state: the sample last seen on the beat channel.
extern int last_beat_sample;

// Loads a track by base name ("INTRO", "INGAME", "HIGHSC"): KDATA\<BASE>.XM,
// .S3M, .MOD without a password, then KDATA\MUSIC.DAT#<BASE>.XM with the
// program's password, which stays set. Null (silently) when none loads.
// from_datafile, if given, tells which kind of source it came from.
// Callers check modvol first: with 0 no track is loaded at all.
mod_tune* load_music_track(const char* base, int* from_datafile = nullptr);

// The front end at its start and the options screen after a volume change:
// loads and starts the title tune unless it is loaded already or modvol is
// 0. A tune already playing keeps its volume.
void start_title_music();

// The options screen after the music volume has changed: the title tune
// that plays follows the new volume at once (0 silences it), and one that
// is not loaded yet starts, unless the volume is 0.
void apply_music_volume();
