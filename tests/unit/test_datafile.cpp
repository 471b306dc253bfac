/*
 * Builds small datafiles and raw object bodies for loader tests. write_test_datafile writes the
 * magic and object count, then for each object its NAME properties, its type and its body inside
 * an unpacked chunk. The body builders write multi-byte fields big-endian through put16 and put32,
 * the same order pack_mputl uses.
 */
#include "tests/unit/test_datafile.h"

#include <allegro.h>

namespace {

void put16(std::vector<unsigned char>& b, int v)
{
    b.push_back((v >> 8) & 0xff);
    b.push_back(v & 0xff);
}

void put32(std::vector<unsigned char>& b, long v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back((v >> shift) & 0xff);
}

}  // namespace

bool write_test_datafile(const char* path, const std::vector<test_object>& objects, const char* password)
{
    // The password must be set before pack_fopen, and it is cleared on every return path so later
    // loads in the same process see no password.
    packfile_password(password);
    PACKFILE* f = pack_fopen(path, F_WRITE_NOPACK);
    if (!f) {
        packfile_password(nullptr);
        return false;
    }
    pack_mputl(DAT_MAGIC, f);
    pack_mputl(static_cast<long>(objects.size()), f);
    for (const test_object& o : objects) {
        // A non-empty name goes first, then more_names; an empty name with no more_names gives an
        // object with no NAME property at all.
        std::vector<std::string> names = o.more_names;
        if (!o.name.empty())
            names.insert(names.begin(), o.name);
        for (const std::string& name : names) {
            pack_mputl(DAT_PROPERTY, f);
            pack_mputl(DAT_NAME, f);
            pack_mputl(static_cast<long>(name.size()), f);
            pack_fwrite(name.data(), static_cast<long>(name.size()), f);
        }
        pack_mputl(o.type, f);
        // The chunk is a new PACKFILE opened unpacked; closing it writes its sizes and hands back
        // the parent, which is why f is reassigned both times.
        f = pack_fopen_chunk(f, FALSE);
        pack_fwrite(o.body.data(), static_cast<long>(o.body.size()), f);
        f = pack_fclose_chunk(f);
    }
    // Write errors only surface when the file is closed, so the result comes from pack_fclose.
    bool ok = pack_fclose(f) == 0;
    packfile_password(nullptr);
    return ok;
}

std::vector<unsigned char> rle_body(int w, int h, int colour)
{
    std::vector<unsigned char> b;
    put16(b, 8);
    put16(b, w);
    put16(b, h);
    // Each line is one count byte, w pixels and a 0 terminator, so the size is h * (w + 2); w = 3,
    // h = 2 gives 10 bytes.
    put32(b, static_cast<long>(h) * (w + 2));
    for (int y = 0; y < h; y++) {
        b.push_back(static_cast<unsigned char>(w));  // one run of w pixels (w < 128)
        b.insert(b.end(), w, static_cast<unsigned char>(colour));
        b.push_back(0);                              // end of line
    }
    return b;
}

std::vector<unsigned char> bitmap_body(int w, int h, int colour)
{
    std::vector<unsigned char> b;
    put16(b, 8);
    put16(b, w);
    put16(b, h);
    b.insert(b.end(), static_cast<size_t>(w) * h, static_cast<unsigned char>(colour));
    return b;
}

std::vector<unsigned char> palette_body(int r, int g, int b)
{
    // 256 entries of four bytes each; entry 1 starts at byte 4 and its fourth byte stays 0.
    std::vector<unsigned char> p(256 * 4, 0);
    p[4] = r;
    p[5] = g;
    p[6] = b;
    return p;
}

std::vector<unsigned char> font_body()
{
    std::vector<unsigned char> b;
    put16(b, 0);   // the current font format
    put16(b, 1);   // one range
    b.push_back(1);  // mono
    // The range starts and ends at 'A', so it holds one glyph 8 wide and 8 high, stored as 8 bytes
    // of one fully set row each.
    put32(b, 'A');
    put32(b, 'A');
    put16(b, 8);
    put16(b, 8);
    b.insert(b.end(), 8, 0xff);
    return b;
}

std::vector<unsigned char> data_body(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}
