#include "shell/display.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <xalleg.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "shell/leaving.h"

// The library's own X event helpers, exported but declared only in its
// private headers.
extern "C" {
void _xwin_keyboard_handler(XKeyEvent* event, int dga2_hack);
void _xwin_keyboard_focus_handler(XFocusChangeEvent* event);
void _xwin_get_keyboard_mapping(void);
void _xwin_mouse_leave_notify(void);
void _xwin_mouse_enter_notify(void);
void _xwin_lock(BITMAP* bmp);
void _xwin_unlock(BITMAP* bmp);
}

int display_fullscreen = 0;
int display_window_scale = 0;

static const int page_w = 640;
static const int page_h = 480;
// Room a window frame (title bar and borders) needs on top of the picture.
static const int frame_allowance = 40;

int largest_scale(int area_width, int area_height)
{
    int s = std::min(area_width / page_w, area_height / page_h);
    return std::max(1, s);
}

int window_scale_for(int work_width, int work_height, int chosen_scale)
{
    int fits = largest_scale(work_width, work_height - frame_allowance);
    if (chosen_scale >= 1)
        return std::min(chosen_scale, fits);
    return fits;
}

// State of the X window while the hooks are in place; everything below runs
// with the library's X lock held (its input thread, or the main thread
// through _xwin_lock).
static bool hooked = false;
static int scale = 1;
static bool fullscreen_now = false;
static XImage* scaled_image = nullptr;
static XShmSegmentInfo scaled_shm;
static bool scaled_uses_shm = false;
static void (*library_redrawer)(int, int, int, int) = nullptr;
static Atom wm_delete_window_atom;
static Atom net_wm_state, net_wm_state_fullscreen;
static int parent_w = 0, parent_h = 0;

int picture_scale()
{
    return scale;
}

bool display_is_windowed()
{
    return hooked && !fullscreen_now;
}

static void destroy_scaled_image()
{
    if (!scaled_image)
        return;
    if (scaled_uses_shm) {
        XShmDetach(_xwin.display, &scaled_shm);
        XSync(_xwin.display, False);
        scaled_image->data = nullptr;
        XDestroyImage(scaled_image);
        shmdt(scaled_shm.shmaddr);
    } else {
        XDestroyImage(scaled_image); // frees the pixels too
    }
    scaled_image = nullptr;
}

// An image of the whole scaled picture in the desktop's format, in shared
// memory where the server offers it (the picture then reaches the server
// without a copy through the socket).
static bool create_scaled_image(int w, int h)
{
    Display* d = _xwin.display;
    XImage* like = _xwin.ximage;
    scaled_uses_shm = false;
    if (XShmQueryExtension(d)) {
        scaled_image = XShmCreateImage(d, _xwin.visual, like->depth, ZPixmap, nullptr, &scaled_shm, w, h);
        if (scaled_image) {
            scaled_shm.shmid = shmget(IPC_PRIVATE, scaled_image->bytes_per_line * h, IPC_CREAT | 0600);
            void* addr = scaled_shm.shmid >= 0 ? shmat(scaled_shm.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
            if (addr != reinterpret_cast<void*>(-1)) {
                scaled_shm.shmaddr = scaled_image->data = static_cast<char*>(addr);
                scaled_shm.readOnly = False;
                if (XShmAttach(d, &scaled_shm)) {
                    XSync(d, False);
                    // Marked for removal now, so it goes with the process
                    // however the process ends.
                    shmctl(scaled_shm.shmid, IPC_RMID, nullptr);
                    scaled_uses_shm = true;
                    return true;
                }
                shmdt(addr);
            }
            if (scaled_shm.shmid >= 0)
                shmctl(scaled_shm.shmid, IPC_RMID, nullptr);
            scaled_image->data = nullptr;
            XDestroyImage(scaled_image);
            scaled_image = nullptr;
        }
    }
    int pad = like->bitmap_pad;
    scaled_image = XCreateImage(d, _xwin.visual, like->depth, ZPixmap, 0, nullptr, w, h, pad, 0);
    if (!scaled_image)
        return false;
    scaled_image->data = static_cast<char*>(std::calloc(scaled_image->bytes_per_line, h));
    if (!scaled_image->data) {
        XDestroyImage(scaled_image);
        scaled_image = nullptr;
        return false;
    }
    return true;
}

// Copies one row of the library's image, each pixel repeated `scale` times.
template <typename pixel>
static void widen_row(const unsigned char* from, unsigned char* to, int count)
{
    const pixel* s = reinterpret_cast<const pixel*>(from);
    pixel* d = reinterpret_cast<pixel*>(to);
    for (int i = 0; i < count; i++)
        for (int k = 0; k < scale; k++)
            *d++ = s[i];
}

static void widen_row_24(const unsigned char* from, unsigned char* to, int count)
{
    for (int i = 0; i < count; i++, from += 3)
        for (int k = 0; k < scale; k++, to += 3)
            std::memcpy(to, from, 3);
}

static bool clip_to_page(int* x, int* y, int* w, int* h)
{
    int x1 = std::min(*x + *w, page_w), y1 = std::min(*y + *h, page_h);
    *x = std::max(*x, 0);
    *y = std::max(*y, 0);
    *w = x1 - *x;
    *h = y1 - *y;
    return *w > 0 && *h > 0;
}

static unsigned char* source_row(int page_y, int page_x)
{
    XImage* src = _xwin.ximage;
    int bytes = src->bits_per_pixel / 8;
    return reinterpret_cast<unsigned char*>(src->data) + (src->xoffset + page_x + _xwin.scroll_x) * bytes +
           (page_y + _xwin.scroll_y) * src->bytes_per_line;
}

// Brings pixels [from, to) of one page row of the scaled image up to date
// with the library's image.
static void widen_span(int y, int from, int to)
{
    if (scale == 1 || !scaled_image || to <= from)
        return;
    int bytes = _xwin.ximage->bits_per_pixel / 8, w = to - from;
    const unsigned char* source = source_row(y, from);
    unsigned char* first = reinterpret_cast<unsigned char*>(scaled_image->data) +
                           y * scale * scaled_image->bytes_per_line + from * scale * bytes;
    switch (bytes) {
    case 4: widen_row<uint32_t>(source, first, w); break;
    case 2: widen_row<uint16_t>(source, first, w); break;
    case 1: widen_row<uint8_t>(source, first, w); break;
    default: widen_row_24(source, first, w); break;
    }
    for (int k = 1; k < scale; k++)
        std::memcpy(first + k * scaled_image->bytes_per_line, first, static_cast<size_t>(w) * scale * bytes);
}

// Sends a rectangle of the picture (page pixels, already widened) to the
// window.
static void put_rectangle(int x, int y, int w, int h)
{
    if (scale == 1 || !scaled_image) {
        library_redrawer(x, y, w, h);
        return;
    }
    int sx = x * scale, sy = y * scale, sw = w * scale, sh = h * scale;
    if (scaled_uses_shm)
        XShmPutImage(_xwin.display, _xwin.window, _xwin.gc, scaled_image, sx, sy, sx, sy, sw, sh, False);
    else
        XPutImage(_xwin.display, _xwin.window, _xwin.gc, scaled_image, sx, sy, sx, sy, sw, sh);
}

// What the window shows, row by row in the desktop's format. Every present
// shows a whole page, but from one frame to the next most of it is the same
// (in a level only barrels, gauges and texts move): only the rows and
// columns that differ go to the server, which keeps both this process and
// the X server near what a 1x picture costs.
static unsigned char* shown = nullptr;
static int shown_row_bytes = 0;
static bool shown_row_valid[page_h];

static void forget_shown()
{
    std::fill(std::begin(shown_row_valid), std::end(shown_row_valid), false);
}

static bool have_shown()
{
    if (!shown) {
        shown_row_bytes = page_w * (_xwin.ximage->bits_per_pixel / 8);
        shown = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(shown_row_bytes) * page_h));
        forget_shown();
    }
    return shown != nullptr;
}

static void note_shown(int y, int from, int to)
{
    int bytes = _xwin.ximage->bits_per_pixel / 8;
    std::memcpy(shown + y * shown_row_bytes + from * bytes, source_row(y, from), static_cast<size_t>(to - from) * bytes);
}

// The first and one past the last pixel of [x, x + w) where the page's row
// differs from what is shown; false when none does. Updates what is shown.
static bool changed_span(int y, int x, int w, int bytes, int* from, int* to)
{
    unsigned char* now = source_row(y, x);
    unsigned char* was = shown + y * shown_row_bytes + x * bytes;
    size_t length = static_cast<size_t>(w) * bytes;
    if (shown_row_valid[y] && std::memcmp(now, was, length) == 0)
        return false;
    int first = 0, last = w;
    if (shown_row_valid[y]) {
        // Eight bytes at a time from both ends (one load each), then pixel
        // by pixel: changes are mostly a few narrow pieces of a long row.
        size_t lo = 0, hi = length;
        while (lo + 8 <= hi && std::memcmp(now + lo, was + lo, 8) == 0)
            lo += 8;
        while (hi >= lo + 8 && std::memcmp(now + hi - 8, was + hi - 8, 8) == 0)
            hi -= 8;
        first = static_cast<int>(lo / bytes);
        last = static_cast<int>((hi + bytes - 1) / bytes);
        while (first < last && std::memcmp(now + first * bytes, was + first * bytes, bytes) == 0)
            first++;
        while (last > first && std::memcmp(now + (last - 1) * bytes, was + (last - 1) * bytes, bytes) == 0)
            last--;
    }
    std::memcpy(was, now, length);
    if (x == 0 && w == page_w)
        shown_row_valid[y] = true;
    *from = x + first;
    *to = x + last;
    return true;
}

// The part of each page row that changed since the last put ([from, to),
// empty when from >= to).
struct row_span {
    int from, to;
};
static row_span changed_rows[page_h];

// Changed rows are gathered into rectangles, and the next rows join the
// rectangle whenever the unchanged pixels that come with them cost less
// than one more rectangle. The rectangles go in one request, clipped to
// them, so a rectangle costs the server little more than its pixels: with
// the menu's star field at 2x, a request a rectangle (about 100 a frame)
// cost the server as much as 60 full pages a second, one clipped request
// a frame some 10% less.
static const long rectangle_cost_pixels = 64;

// Window pixels a page pixel: the scale, or 1 where the library puts the
// page itself.
static int put_factor()
{
    return scale == 1 || !scaled_image ? 1 : scale;
}

// The rectangles of one present, in window pixels, and the page rectangle
// round them all.
static XRectangle put_boxes[page_h];
static int put_box_count = 0;
static int put_x0, put_y0, put_x1, put_y1;

static void gather_rectangle(int x, int y, int w, int h)
{
    int f = put_factor();
    if (put_box_count == 0) {
        put_x0 = x;
        put_y0 = y;
        put_x1 = x + w;
    }
    put_x0 = std::min(put_x0, x);
    put_x1 = std::max(put_x1, x + w);
    put_y1 = y + h;
    put_boxes[put_box_count++] = XRectangle{static_cast<short>(x * f), static_cast<short>(y * f),
                                            static_cast<unsigned short>(w * f), static_cast<unsigned short>(h * f)};
}

// The gathered rectangles go as one image request clipped to them: the
// server then copies only their pixels, without a request for each.
static void put_gathered()
{
    int n = put_box_count;
    put_box_count = 0;
    if (n == 0)
        return;
    Display* d = _xwin.display;
    if (n > 1)
        XSetClipRectangles(d, _xwin.gc, 0, 0, put_boxes, n, YXBanded);
    put_rectangle(put_x0, put_y0, put_x1 - put_x0, put_y1 - put_y0);
    if (n > 1)
        XSetClipMask(d, _xwin.gc, None);
}

static void put_changed_rows(int top, int bottom)
{
    long overhead = rectangle_cost_pixels / (put_factor() * put_factor());
    int x0 = 0, x1 = 0, y0 = -1, y1 = 0;
    for (int y = top; y < bottom; y++) {
        const row_span& r = changed_rows[y];
        if (r.to <= r.from)
            continue;
        if (y0 >= 0) {
            int nx0 = std::min(x0, r.from), nx1 = std::max(x1, r.to);
            long joined = static_cast<long>(nx1 - nx0) * (y + 1 - y0);
            if (joined <= static_cast<long>(x1 - x0) * (y1 - y0) + (r.to - r.from) + overhead) {
                x0 = nx0;
                x1 = nx1;
                y1 = y + 1;
                continue;
            }
            gather_rectangle(x0, y0, x1 - x0, y1 - y0);
        }
        x0 = r.from;
        x1 = r.to;
        y0 = y;
        y1 = y + 1;
    }
    if (y0 >= 0)
        gather_rectangle(x0, y0, x1 - x0, y1 - y0);
    put_gathered();
}

static void scaled_redraw(int x, int y, int w, int h);

// Palette changes. The library converts both pages of the virtual screen
// into the desktop's format at every palette change (640x960 pixels, a
// dozen times a second during the title's fades). Only the entries that
// really changed matter, and only pixels of those colours need converting;
// the page on view is converted at once, the other when it comes into view.
static void (*library_set_palette)(const RGB*, int, int, int) = nullptr;
static RGB palette_now[PAL_SIZE];
static bool palette_now_known = false;
// Per page, the entries changed since the page was last converted
// (first > last: none).
static int stale_first[2] = {PAL_SIZE, PAL_SIZE};
static int stale_last[2] = {-1, -1};

static void convert_page_if_stale()
{
    int page = _xwin.scroll_y >= page_h ? 1 : 0;
    void (*convert)(int, int, int, int) = _xwin.screen_to_buffer;
    int lo = stale_first[page], hi = stale_last[page];
    if (lo > hi || !convert)
        return;
    stale_first[page] = PAL_SIZE;
    stale_last[page] = -1;
    int top = page * page_h;
    if (lo == 0 && hi == PAL_SIZE - 1) {
        convert(0, top, page_w, page_h);
        return;
    }
    for (int y = 0; y < page_h; y++) {
        const unsigned char* line = _xwin.screen_line[top + y];
        int first = 0, last = page_w - 1;
        while (first < page_w && (line[first] < lo || line[first] > hi))
            first++;
        if (first == page_w)
            continue;
        while (line[last] < lo || line[last] > hi)
            last--;
        convert(first, top + y, last - first + 1, 1);
    }
}

static void visible_page_set_palette(const RGB* p, int from, int to, int retrace_sync)
{
    if (_xwin.matching_formats) {
        library_set_palette(p, from, to, retrace_sync);
        return;
    }
    if (retrace_sync)
        vsync();
    _xwin_lock(nullptr);
    int lo = PAL_SIZE, hi = -1;
    for (int i = from; i <= to; i++) {
        const RGB& c = p[i];
        RGB& was = palette_now[i];
        if (!palette_now_known || c.r != was.r || c.g != was.g || c.b != was.b) {
            lo = std::min(lo, i);
            hi = i;
            was = c;
        }
    }
    if (from == 0 && to == PAL_SIZE - 1)
        palette_now_known = true;
    if (hi < 0) {
        _xwin_unlock(nullptr);
        return;
    }
    // Without its converter the library only sets the colours.
    void (*convert)(int, int, int, int) = _xwin.screen_to_buffer;
    _xwin.screen_to_buffer = nullptr;
    library_set_palette(p, lo, hi, 0);
    _xwin.screen_to_buffer = convert;
    for (int page = 0; page < 2; page++) {
        stale_first[page] = std::min(stale_first[page], lo);
        stale_last[page] = std::max(stale_last[page], hi);
    }
    scaled_redraw(0, 0, page_w, page_h);
    _xwin_unlock(nullptr);
}

// Replaces the library's redrawer: called with a rectangle of the visible
// page (page pixels) that may have changed.
static void scaled_redraw(int x, int y, int w, int h)
{
    if (_xwin.window == None || !_xwin.ximage)
        return;
    convert_page_if_stale();
    if (!clip_to_page(&x, &y, &w, &h))
        return;
    int bytes = _xwin.ximage->bits_per_pixel / 8;
    for (int row = y; row < y + h; row++) {
        row_span& r = changed_rows[row];
        r.from = x;
        r.to = x + w;
        if (have_shown() && !changed_span(row, x, w, bytes, &r.from, &r.to))
            r.to = r.from;
        widen_span(row, r.from, r.to);
    }
    put_changed_rows(y, y + h);
}

// Pixels compared at a time, and how many unchanged ones may lie inside one
// copied run before it is split.
static const int run_step = 8;
static const int run_gap = 32;

bool show_memory_page(BITMAP* page)
{
    if (!hooked || _xwin.window == None || !_xwin.ximage || !_xwin.screen_line || page->w != page_w ||
        page->h != page_h || is_video_bitmap(page) || !have_shown())
        return false;
    _xwin_lock(nullptr);
    convert_page_if_stale();
    void (*convert)(int, int, int, int) = _xwin.screen_to_buffer;
    int top = _xwin.scroll_y, left = _xwin.scroll_x;
    for (int y = 0; y < page_h; y++) {
        const unsigned char* now = page->line[y];
        unsigned char* on = _xwin.screen_line[top + y] + left;
        row_span& r = changed_rows[y];
        r.from = page_w;
        r.to = 0;
        for (int x = 0; x < page_w;) {
            if (std::memcmp(now + x, on + x, run_step) == 0) {
                x += run_step;
                continue;
            }
            int start = x, gap = 0;
            for (x += run_step; x < page_w && gap < run_gap; x += run_step)
                gap = std::memcmp(now + x, on + x, run_step) == 0 ? gap + run_step : 0;
            int end = x - gap;
            std::memcpy(on + start, now + start, end - start);
            if (convert)
                convert(left + start, top + y, end - start, 1);
            widen_span(y, start, end);
            note_shown(y, start, end);
            r.from = std::min(r.from, start);
            r.to = std::max(r.to, end);
        }
        if (!shown_row_valid[y]) {
            // What the window shows here is not known: all of the row goes.
            widen_span(y, 0, page_w);
            note_shown(y, 0, page_w);
            shown_row_valid[y] = true;
            r.from = 0;
            r.to = page_w;
        }
    }
    put_changed_rows(0, page_h);
    _xwin_unlock(nullptr);
    return true;
}

static bool window_manager_present()
{
    Display* d = _xwin.display;
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool present = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                                      &count, &after, &data) == Success &&
                   data && count == 1;
    if (data)
        XFree(data);
    return present;
}

// The part of the desktop not taken by panels, where a window can go.
static void work_area(int* x, int* y, int* w, int* h)
{
    Display* d = _xwin.display;
    *x = *y = 0;
    *w = DisplayWidth(d, _xwin.screen);
    *h = DisplayHeight(d, _xwin.screen);
    Atom area = XInternAtom(d, "_NET_WORKAREA", True);
    if (area == None)
        return;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), area, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && count >= 4 && format == 32) {
        long* v = reinterpret_cast<long*>(data);
        if (v[2] > 0 && v[3] > 0) {
            *x = static_cast<int>(v[0]);
            *y = static_cast<int>(v[1]);
            *w = static_cast<int>(v[2]);
            *h = static_cast<int>(v[3]);
        }
    }
    if (data)
        XFree(data);
}

static void set_size_hints(int w, int h, bool fixed)
{
    XSizeHints* hints = XAllocSizeHints();
    if (!hints)
        return;
    hints->flags = PBaseSize | PMinSize;
    hints->min_width = hints->base_width = w;
    hints->min_height = hints->base_height = h;
    if (fixed) {
        hints->flags |= PMaxSize;
        hints->max_width = w;
        hints->max_height = h;
    }
    XSetWMNormalHints(_xwin.display, _xwin.wm_window, hints);
    XFree(hints);
}

static void send_fullscreen_state(bool on)
{
    Display* d = _xwin.display;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = _xwin.wm_window;
    e.xclient.message_type = net_wm_state;
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
    e.xclient.data.l[1] = static_cast<long>(net_wm_state_fullscreen);
    e.xclient.data.l[3] = 1;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

// Puts the picture window in the middle of its parent (the managed window,
// which fullscreen makes as large as the monitor).
static void centre_picture()
{
    int w = page_w * scale, h = page_h * scale;
    int x = std::max(0, (parent_w - w) / 2), y = std::max(0, (parent_h - h) / 2);
    XMoveResizeWindow(_xwin.display, _xwin.window, x, y, w, h);
    forget_shown();
    scaled_redraw(0, 0, page_w, page_h);
}

static void set_scale(int s)
{
    if (s == scale && (s == 1 || scaled_image))
        return;
    destroy_scaled_image();
    scale = s;
    if (scale > 1 && !create_scaled_image(page_w * scale, page_h * scale))
        scale = 1;
}

// Sizes and places the windows for the current mode. Called with the lock.
static void apply_layout()
{
    Display* d = _xwin.display;
    int dw = DisplayWidth(d, _xwin.screen), dh = DisplayHeight(d, _xwin.screen);
    bool wm = window_manager_present();
    if (fullscreen_now) {
        set_scale(largest_scale(dw, dh));
        set_size_hints(page_w * scale, page_h * scale, false);
        if (wm) {
            send_fullscreen_state(true);
        } else {
            XMoveResizeWindow(d, _xwin.wm_window, 0, 0, dw, dh);
            XRaiseWindow(d, _xwin.wm_window);
            parent_w = dw;
            parent_h = dh;
        }
    } else {
        int wx, wy, ww, wh;
        work_area(&wx, &wy, &ww, &wh);
        set_scale(window_scale_for(ww, wh, display_window_scale));
        int w = page_w * scale, h = page_h * scale;
        if (wm)
            send_fullscreen_state(false);
        set_size_hints(w, h, true);
        if (wm) {
            // The window grew from the library's 640x480: put it back in
            // the middle of the desktop, frame included.
            int x = wx + std::max(0, (ww - w) / 2);
            int y = wy + std::max(0, (wh - h - frame_allowance) / 2);
            XMoveResizeWindow(d, _xwin.wm_window, x, y, w, h);
        } else {
            XResizeWindow(d, _xwin.wm_window, w, h);
        }
        parent_w = w;
        parent_h = h;
    }
    centre_picture();
    XFlush(d);
}

// Window to fullscreen or back; the choice is kept in the preferences.
static void switch_display_mode()
{
    fullscreen_now = !fullscreen_now;
    display_fullscreen = fullscreen_now ? 1 : 0;
    apply_layout();
}

// Mouse state kept between events, as the library's own handler keeps it.
static int mouse_buttons = 0;

static int page_coordinate(int window_pixel)
{
    // Floor division: a pointer just left of or above the picture is at -1.
    return window_pixel >= 0 ? window_pixel / scale : -((-window_pixel + scale - 1) / scale);
}

static void move_pointer_to(int wx, int wy)
{
    int dx = page_coordinate(wx) - _mouse_x, dy = page_coordinate(wy) - _mouse_y;
    if ((dx || dy) && _xwin_mouse_interrupt)
        (*_xwin_mouse_interrupt)(dx, dy, 0, 0, mouse_buttons);
}

static int button_bit(unsigned int button)
{
    switch (button) {
    case Button1: return 1;
    case Button3: return 2;
    case Button2: return 4;
    case 8: return 8;
    case 9: return 16;
    default: return 0;
    }
}

static void button_event(XButtonEvent* e, bool pressed)
{
    int dz = 0, dw = 0;
    if (pressed) {
        // A press on the black around a fullscreen picture is not a click
        // on the picture's edge.
        if (e->window != _xwin.window)
            return;
        mouse_buttons |= button_bit(e->button);
        dz = e->button == Button4 ? 1 : e->button == Button5 ? -1 : 0;
        dw = e->button == 6 ? -1 : e->button == 7 ? 1 : 0;
    } else {
        mouse_buttons &= ~button_bit(e->button);
    }
    if (_xwin_mouse_interrupt)
        (*_xwin_mouse_interrupt)(0, 0, dz, dw, mouse_buttons);
}

// F11 and Alt+Enter belong to the window, not to the game: they toggle
// fullscreen on every screen and never reach the key array.
static bool is_toggle_key(XKeyEvent* e)
{
    KeySym sym = XLookupKeysym(e, 0);
    if (sym == XK_F11)
        return true;
    return (sym == XK_Return || sym == XK_KP_Enter) && (e->state & Mod1Mask);
}

static void expose(XExposeEvent* e)
{
    if (e->window != _xwin.window)
        return;
    forget_shown();
    int x0 = e->x / scale, y0 = e->y / scale;
    int x1 = (e->x + e->width + scale - 1) / scale, y1 = (e->y + e->height + scale - 1) / scale;
    scaled_redraw(x0, y0, x1 - x0, y1 - y0);
}

static void process_event(XEvent* e)
{
    switch (e->type) {
    case KeyPress:
        if (is_toggle_key(&e->xkey)) {
            switch_display_mode();
            return;
        }
        _xwin_keyboard_handler(&e->xkey, FALSE);
        break;
    case KeyRelease:
        if (!is_toggle_key(&e->xkey))
            _xwin_keyboard_handler(&e->xkey, FALSE);
        break;
    case FocusIn:
        _switch_in();
        _xwin_keyboard_focus_handler(&e->xfocus);
        break;
    case FocusOut:
        _switch_out();
        _xwin_keyboard_focus_handler(&e->xfocus);
        break;
    case ButtonPress:
        button_event(&e->xbutton, true);
        break;
    case ButtonRelease:
        button_event(&e->xbutton, false);
        break;
    case MotionNotify:
        if (e->xmotion.window == _xwin.window)
            move_pointer_to(e->xmotion.x, e->xmotion.y);
        break;
    case EnterNotify:
        if (e->xcrossing.window == _xwin.window) {
            _mouse_on = TRUE;
            _xwin_mouse_enter_notify();
            move_pointer_to(e->xcrossing.x, e->xcrossing.y);
        }
        break;
    case LeaveNotify:
        if (e->xcrossing.window == _xwin.window) {
            _mouse_on = FALSE;
            if (_xwin_mouse_interrupt)
                (*_xwin_mouse_interrupt)(0, 0, 0, 0, mouse_buttons);
            _xwin_mouse_leave_notify();
        }
        break;
    case Expose:
        expose(&e->xexpose);
        break;
    case ConfigureNotify:
        if (e->xconfigure.window == _xwin.wm_window &&
            (e->xconfigure.width != parent_w || e->xconfigure.height != parent_h)) {
            parent_w = e->xconfigure.width;
            parent_h = e->xconfigure.height;
            centre_picture();
        }
        break;
    case MappingNotify:
        XRefreshKeyboardMapping(&e->xmapping);
        if (e->xmapping.request == MappingKeyboard)
            _xwin_get_keyboard_mapping();
        break;
    case ClientMessage:
        if (static_cast<Atom>(e->xclient.data.l[0]) == wm_delete_window_atom)
            request_leave(LEAVE_CLOSE);
        break;
    }
}

// Replaces the library's input handler; called about every 10 ms from its
// input thread with the X lock held.
static void handle_input()
{
    Display* d = _xwin.display;
    if (!d)
        return;
    // Pointer moves are always absolute here: the game never asks for
    // mickeys, so the library's warped mode is never wanted.
    _xwin.mouse_warped = 0;
    XSync(d, False);
    const int most = 256;
    static XEvent events[most + 1];
    int queued = XEventsQueued(d, QueuedAlready);
    if (queued <= 0)
        return;
    int n = std::min(queued, most);
    for (int i = 0; i < n; i++)
        XNextEvent(d, &events[i]);
    // A KeyRelease last might be half of an auto-repeat pair.
    if (queued > n && events[n - 1].type == KeyRelease)
        XNextEvent(d, &events[n++]);
    for (int i = 0; i < n; i++) {
        // Auto-repeat sends a release and a press with one time stamp; the
        // key array must not see the key go up in between.
        if (events[i].type == KeyRelease && i + 1 < n && events[i + 1].type == KeyPress &&
            events[i].xkey.keycode == events[i + 1].xkey.keycode && events[i].xkey.time == events[i + 1].xkey.time)
            continue;
        process_event(&events[i]);
    }
}

// The window is gone (destroyed by another client) or the server is: the
// program cannot go on, and Xlib's default handlers would call exit() from
// the library's input thread, which then waits for itself for ever.
static int on_x_error(Display*, XErrorEvent* e)
{
    XID id = e->resourceid;
    bool ours = id == _xwin.window || id == _xwin.wm_window || (id == _xwin.fs_window && id != None);
    if (ours && (e->error_code == BadWindow || e->error_code == BadDrawable))
        leave_after_display_lost("the game's window was destroyed");
    return 0;
}

static int on_x_io_error(Display*)
{
    leave_after_display_lost("lost the connection to the display");
}

static void install_hooks()
{
    Display* d = _xwin.display;
    wm_delete_window_atom = XInternAtom(d, "WM_DELETE_WINDOW", False);
    net_wm_state = XInternAtom(d, "_NET_WM_STATE", False);
    net_wm_state_fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    XSetErrorHandler(on_x_error);
    XSetIOErrorHandler(on_x_io_error);
    library_redrawer = _xwin_window_redrawer;
    library_set_palette = gfx_driver->set_palette;
    gfx_driver->set_palette = visible_page_set_palette;
    _xwin_window_redrawer = scaled_redraw;
    _xwin_input_handler = handle_input;
    hooked = true;
}

// The class names the window as the desktop entry does (StartupWMClass),
// so that docks and task lists show the running game under its launcher.
// The library names only its inner window; window managers read the outer
// one, before it is shown.
static void name_window_class()
{
    char name[] = "kegton", group[] = "Kegton";
    XClassHint hint{name, group};
    XLOCK();
    if (_xwin.wm_window != None)
        XSetClassHint(_xwin.display, _xwin.wm_window, &hint);
    XUNLOCK();
}

int open_game_display()
{
    set_window_title("Kegton");
    if (!system_driver || system_driver->id != SYSTEM_XWINDOWS)
        return set_gfx_mode(GFX_AUTODETECT, page_w, page_h, 0, 960);
    name_window_class();
    if (set_gfx_mode(GFX_XWINDOWS, page_w, page_h, 0, 960) != 0)
        return -1;
    _xwin_lock(nullptr);
    install_hooks();
    fullscreen_now = display_fullscreen != 0;
    apply_layout();
    _xwin_unlock(nullptr);
    return 0;
}
