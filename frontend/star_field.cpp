/*
 * Moves an unseeded field of stars toward the viewer, one step per tick, and keeps two lists of
 * screen rectangles. draw_star_field erases each star's pixel from two frames before and plots its
 * new one. record_redraw_rect and erase_dirty_rects swap the lists, so each rectangle is wiped two
 * frames after it is recorded. make_redraw_lists must succeed before either is called.
 */
#include "frontend/star_field.h"

#include <allegro.h>
#include <cstdlib>
#include <new>
#include <utility>

#include "shell/pages.h"

// 100 or more projects heights straight; lower values scale heights above the floor to that
// percentage.
int star_tilt = 0;
redraw_list* redraw_list_new = nullptr;
redraw_list* redraw_list_old = nullptr;

// The field is never seeded: every run starts with the same sky.
star* make_star_field()
{
    star* stars = new (std::nothrow) star[STAR_COUNT];
    if (!stars)
        return nullptr;
    for (int g = 0; g < STAR_GROUPS; g++) {
        star& first = stars[g * STARS_PER_GROUP];
        first.x = static_cast<float>(random() % (2 * FIELD_W) - FIELD_W);
        first.y = static_cast<float>(random() % (2 * FIELD_H) - FIELD_H);
        first.z = static_cast<float>(random() % 2046 + 2);
        first.colour_base = (g % 3) * 16 + 96;
        // Each later star copies the one before and sits 10 further away.
        for (int i = 1; i < STARS_PER_GROUP; i++) {
            star& s = stars[g * STARS_PER_GROUP + i];
            s = stars[g * STARS_PER_GROUP + i - 1];
            s.z = s.z + 10.0f;
        }
        for (int i = 0; i < STARS_PER_GROUP; i++) {
            star& s = stars[g * STARS_PER_GROUP + i];
            s.screen_x = s.screen_y = s.old_x = s.old_y = 0;
        }
    }
    return stars;
}

void free_star_field(star* stars) { delete[] stars; }

int make_redraw_lists()
{
    redraw_list_new = new (std::nothrow) redraw_list();
    redraw_list_old = new (std::nothrow) redraw_list();
    if (redraw_list_new && redraw_list_old)
        return 0;
    free_redraw_lists();
    return -1;
}

void free_redraw_lists()
{
    delete redraw_list_new;
    delete redraw_list_old;
    redraw_list_new = redraw_list_old = nullptr;
}

void project_star(const star& s, int* sx, int* sy)
{
    *sx = static_cast<int>(s.x * 512.0f / s.z + 320.0f);
    if (star_tilt >= 100) {
        *sy = static_cast<int>(s.y * 512.0f / s.z + 240.0f);
        return;
    }
    // Heights are scaled about the floor 60 units below the eye, which
    // projects to the horizon at line 240.
    int yi = static_cast<int>(s.y - 60.0f);
    // yi in 16.16 by multiplication: itofix shifts, which a negative value
    // must not go through.
    fixed height = static_cast<fixed>(yi * 65536);
    // Tilt 50 gives 32768, a half, so 100 units above the floor become 50.
    int t = fixtoi(fixmul(height, star_tilt * 65536 / 100));
    *sy = static_cast<int>((t * 512.0f + 30720.0f) / s.z + 240.0f);
}

// Far points dark, near ones bright; nearer than 128 takes the entry just
// past the ramp.
int star_colour(const star& s) { return s.colour_base - static_cast<int>(s.z * 0.0078125f) + 16; }

void draw_star_field(star* stars, int elapsed)
{
    acquire_bitmap(back_page);
    for (int i = 0; i < STAR_COUNT; i++) {
        star& s = stars[i];
        putpixel(back_page, s.old_x, s.old_y, 0);
        // A star at z 10 goes to -6 and wraps to 2042.
        for (int step = 0; step < elapsed; step++) {
            s.z -= 16.0f;
            if (s.z <= 0.0f)
                s.z += 2048.0f;
        }
        int sx, sy;
        project_star(s, &sx, &sy);
        putpixel(back_page, sx, sy, star_colour(s));
        s.old_x = s.screen_x;
        s.old_y = s.screen_y;
        s.screen_x = sx;
        s.screen_y = sy;
    }
    release_bitmap(back_page);
}

void record_redraw_rect(int x, int y, int w, int h)
{
    if (redraw_list_new->count >= REDRAW_LIST_ENTRIES)
        return;
    redraw_list_new->rects[redraw_list_new->count++] = dirty_rect{x, y, w, h};
}

void erase_dirty_rects()
{
    acquire_bitmap(back_page);
    // The lists swap on each call, so calls must come once per frame, before that frame's records.
    for (int i = 0; i < redraw_list_old->count; i++) {
        const dirty_rect& r = redraw_list_old->rects[i];
        rectfill(back_page, r.x, r.y, r.x + r.w, r.y + r.h, 0);
    }
    release_bitmap(back_page);
    std::swap(redraw_list_new, redraw_list_old);
    redraw_list_new->count = 0;
}
