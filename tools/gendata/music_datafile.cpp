// KDATA\MUSIC.DAT: the three tunes as DATA objects named after their files.
#include "tools/gendata/art.h"
#include "tools/gendata/gendata.h"
#include "tools/gendata/music.h"

int make_music(const std::string& dir)
{
    manifest m;
    // Nothing is written if the manifest cannot be opened.
    if (!open_manifest(m, dir))
        return -1;
    struct track {
        const char* name;
        xm_module (*compose)();
    };
    // Each name is both the file written in DIR and its DATA object's name; this order is the
    // index order.
    static const track tracks[] = {{"INTRO.XM", intro_tune}, {"INGAME.XM", ingame_tune}, {"HIGHSC.XM", highsc_tune}};
    int result = 0;
    for (const track& t : tracks) {
        // The first failed write stops the loop, so that track and the later ones are left out of
        // the manifest, which is still closed.
        if (!write_xm(t.compose(), dir + "/" + t.name)) {
            result = -1;
            break;
        }
        add_object(m, "DATA", t.name, t.name);
    }
    close_manifest(m);
    return result;
}
