/*
 * Loads the music tracks by base name, trying plain KDATA module files before the encrypted
 * MUSIC.DAT, and starts the title tune or sets its volume from modvol.
 */
#include "shell/music.h"

#include <allegro.h>
#include <cstdio>

#include "build_config.h"
#include "shell/mod_player.h"
#include "shell/preferences.h"

mod_tune* title_music = nullptr;
int title_music_from_datafile = 0;
mod_tune* game_music = nullptr;
int last_beat_sample = 0;

mod_tune* load_music_track(const char* base, int* from_datafile)
{
    static const char* const plain_extensions[] = {"XM", "S3M", "MOD"};
    char path[64];
    mod_tune* tune = nullptr;
    if (from_datafile)
        *from_datafile = 0;

    // Plain files are opened with no password, so a password left set by an earlier load does not
    // apply to them.
    packfile_password(nullptr);
    for (const char* ext : plain_extensions) {
        std::snprintf(path, sizeof path, "KDATA\\%s.%s", base, ext);
        tune = load_mod(path);
        if (tune)
            break;
    }
    // From here on the program's password stays set, whichever source the
    // track comes from.
    packfile_password(KEGTON_DATAFILE_PASSWORD);
    if (!tune) {
        std::snprintf(path, sizeof path, "KDATA\\MUSIC.DAT#%s.XM", base);
        tune = load_mod(path);
        // from_datafile becomes 1 only when the datafile object loaded; every other outcome keeps
        // the 0 set above.
        if (tune && from_datafile)
            *from_datafile = 1;
    }
    return tune;
}

void start_title_music()
{
    if (title_music || modvol == 0)
        return;
    title_music = load_music_track("INTRO", &title_music_from_datafile);
    // The main menu's beat state starts over with the new tune.
    last_beat_sample = 0;
    if (title_music) {
        play_mod(title_music, 1);
        // play_mod applied the volume set before; this brings the tune to modvol.
        set_mod_volume(modvol);
    }
}

void apply_music_volume()
{
    if (title_music)
        set_mod_volume(modvol);
    else
        start_title_music();
}
