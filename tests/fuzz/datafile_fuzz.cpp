// The datafile check, and the proof that it is enough: every input it
// passes (with or without the program's password) is given to the library's
// own loaders, which must then load it and every object in it, and the
// objects are drawn and played with as the game uses them. A crash, a
// sanitizer report or a failed load here is a hole in the check.
#include <allegro.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "build_config.h"
#include "shell/datafile_check.h"
#include "tests/fuzz/fuzz_support.h"

static void use_object(const DATAFILE& object, BITMAP* page)
{
    switch (object.type) {
    case DAT_RLE_SPRITE:
        for (int at : {-40, 0, 30})
            draw_rle_sprite(page, static_cast<RLE_SPRITE*>(object.dat), at, at / 2);
        break;
    case DAT_BITMAP: {
        BITMAP* b = static_cast<BITMAP*>(object.dat);
        blit(b, page, 0, 0, -3, 5, b->w, b->h);
        masked_blit(b, page, 0, 0, 10, 10, b->w, b->h);
        break;
    }
    case DAT_FONT: {
        FONT* f = static_cast<FONT*>(object.dat);
        textout_ex(page, f, "Kegton 0123 \xc3\xa9", 2, 2, -1, -1);
        textout_ex(page, f, "Ab", 2, 20, 5, 0);
        if (text_length(f, "x") < 0 || text_height(f) < 0)
            std::abort();
        break;
    }
    case DAT_PALETTE:
        if (object.size < static_cast<long>(sizeof(PALETTE)))
            std::abort();
        break;
    default: break;
    }
}

// What the check shows of each object (a tool's load without the objects)
// must be what the library loads: kind, name and a sprite's size.
struct shown_object {
    int type;
    std::string name;
    int w, h;
};

static void note_object(const datafile_object_view& o, void* list)
{
    int w = -1, h = -1;
    if (o.type == DAT_RLE_SPRITE) {
        w = (o.body[2] << 8) | o.body[3];
        h = (o.body[4] << 8) | o.body[5];
    }
    static_cast<std::vector<shown_object>*>(list)->push_back({o.type, o.name, w, h});
}

static void compare_shown(const DATAFILE* data, const char* password)
{
    std::vector<shown_object> shown;
    if (!visit_checked_datafile("KDATA\\F.DAT", password, note_object, &shown))
        std::abort();
    size_t i = 0;
    for (; data[i].type != DAT_END; i++) {
        if (i >= shown.size() || shown[i].type != data[i].type ||
            shown[i].name != get_datafile_property(&data[i], DAT_NAME))
            std::abort();
        const RLE_SPRITE* s = static_cast<const RLE_SPRITE*>(data[i].dat);
        if (data[i].type == DAT_RLE_SPRITE && (shown[i].w != s->w || shown[i].h != s->h))
            std::abort();
    }
    if (i != shown.size())
        std::abort();
}

static void load_everything(const char* password)
{
    packfile_password(password);
    DATAFILE* data = load_datafile("KDATA/F.DAT");
    if (!data)
        std::abort();   // the check passed a file the library cannot load
    compare_shown(data, password);
    BITMAP* page = create_bitmap(64, 48);
    for (int i = 0; data[i].type != DAT_END; i++) {
        use_object(data[i], page);
        const char* name = get_datafile_property(&data[i], DAT_NAME);
        if (!name[0] || std::strlen(name) > 100)
            continue;
        std::string path = std::string("KDATA/F.DAT#") + name;
        if (PACKFILE* f = pack_fopen(path.c_str(), F_READ)) {
            char buffer[512];
            while (pack_fread(buffer, sizeof buffer, f) > 0) {
            }
            pack_fclose(f);
        }
        if (DATAFILE* one = load_datafile_object("KDATA/F.DAT", name)) {
            use_object(*one, page);
            unload_datafile_object(one);
        }
    }
    destroy_bitmap(page);
    unload_datafile(data);
}

// ---- Small seeds of every object kind ---------------------------------------
// The shipped datafiles are large and mostly pixels; these hold one small
// object of each kind the library loads, plain and packed, so that the
// fuzzer's changes land on structure. Written when FUZZ_MAKE_SEEDS names a
// folder (run_fuzzer.sh does that once per corpus).

static void put_bytes(PACKFILE* f, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        pack_putc(b, f);
}

static void put_object(PACKFILE*& f, int type, const char* name, bool packed, void (*body)(PACKFILE*))
{
    pack_mputl(DAT_PROPERTY, f);
    pack_mputl(DAT_NAME, f);
    pack_mputl(static_cast<long>(std::strlen(name)), f);
    pack_fwrite(name, static_cast<long>(std::strlen(name)), f);
    pack_mputl(type, f);
    f = pack_fopen_chunk(f, packed);
    body(f);
    f = pack_fclose_chunk(f);
}

static void rle_body(PACKFILE* f)
{
    pack_mputw(8, f), pack_mputw(3, f), pack_mputw(2, f), pack_mputl(10, f);
    put_bytes(f, {2, 7, 7, -1, 0, -1, 2, 9, 9, 0});
}
static void bitmap_body(PACKFILE* f)
{
    pack_mputw(8, f), pack_mputw(2, f), pack_mputw(2, f);
    put_bytes(f, {1, 2, 3, 4});
}
static void palette_body(PACKFILE* f)
{
    for (int i = 0; i < 256 * 4; i++)
        pack_putc(i & 63, f);
}
static void mono_font_body(PACKFILE* f)
{
    pack_mputw(0, f), pack_mputw(1, f), pack_putc(1, f), pack_mputl('A', f), pack_mputl('B', f);
    for (int glyph = 0; glyph < 2; glyph++)
        pack_mputw(8, f), pack_mputw(2, f), put_bytes(f, {0x81, 0x7e});
}
static void colour_font_body(PACKFILE* f)
{
    pack_mputw(0, f), pack_mputw(2, f);
    pack_putc(8, f), pack_mputl(' ', f), pack_mputl(' ', f), pack_mputw(1, f), pack_mputw(1, f), pack_putc(0, f);
    pack_putc(8, f), pack_mputl('^', f), pack_mputl('_', f);
    for (int glyph = 0; glyph < 2; glyph++)
        pack_mputw(2, f), pack_mputw(1, f), put_bytes(f, {177, 178});
}
static void sample_body(PACKFILE* f)
{
    pack_mputw(8, f), pack_mputw(11025, f), pack_mputl(4, f);
    put_bytes(f, {128, 200, 60, 128});
}
static void midi_body(PACKFILE* f)
{
    pack_mputw(96, f);
    pack_mputl(2, f);
    put_bytes(f, {0xff, 0x2f});
    for (int track = 1; track < MIDI_TRACKS; track++)
        pack_mputl(0, f);
}
static void data_body(PACKFILE* f)
{
    pack_fputs("12 4 A list\nThe end.", f);
}
static void nested_body(PACKFILE* f)
{
    pack_mputl(1, f);
    put_object(f, DAT_RLE_SPRITE, "INNER", false, rle_body);
}

static void write_seed(const std::string& path, const char* password, bool packed_file, bool packed_objects)
{
    packfile_password(password);
    PACKFILE* f = pack_fopen(path.c_str(), packed_file ? F_WRITE_PACKED : F_WRITE_NOPACK);
    if (!f)
        std::abort();
    pack_mputl(DAT_MAGIC, f);
    pack_mputl(10, f);
    put_object(f, DAT_RLE_SPRITE, "BARA000", packed_objects, rle_body);
    put_object(f, DAT_BITMAP, "BARREL", packed_objects, bitmap_body);
    put_object(f, DAT_PALETTE, "ENDPAL", packed_objects, palette_body);
    put_object(f, DAT_FONT, "FONT", packed_objects, mono_font_body);
    put_object(f, DAT_FONT, "FONT2", packed_objects, colour_font_body);
    put_object(f, DAT_SAMPLE, "SFX", packed_objects, sample_body);
    put_object(f, DAT_MIDI, "TUNE", packed_objects, midi_body);
    put_object(f, DAT_DATA, "CONTROL", packed_objects, data_body);
    put_object(f, DAT_FILE, "INNER", packed_objects, nested_body);
    put_object(f, DAT_ID('X', 'M', ' ', ' '), "OTHER", packed_objects, data_body);
    pack_fclose(f);
    packfile_password(nullptr);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* folder = std::getenv("FUZZ_MAKE_SEEDS");
    if (!folder)
        return 0;
    fuzz_start();
    std::string base = std::string(folder) + "/small-";
    write_seed(base + "plain.DAT", nullptr, false, false);
    write_seed(base + "packed.DAT", nullptr, true, false);
    write_seed(base + "packed-objects.DAT", nullptr, false, true);
    write_seed(base + "encrypted.DAT", KEGTON_DATAFILE_PASSWORD, false, false);
    write_seed(base + "encrypted-packed.DAT", KEGTON_DATAFILE_PASSWORD, true, true);
    std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_start();
    bool written = false;
    for (const char* password : {static_cast<const char*>(nullptr), KEGTON_DATAFILE_PASSWORD}) {
        if (check_datafile_bytes(data, size, password) != DATAFILE_SOUND)
            continue;
        if (!written)
            fuzz_write("F.DAT", data, size);
        written = true;
        load_everything(password);
    }
    packfile_password(nullptr);
    return 0;
}
