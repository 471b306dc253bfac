// The structural check of datafiles. It follows the library's reader step
// by step: the file's header (with the password's stream cipher), the
// compression of the whole file and of single objects, the object list
// with its properties, and the body of every object kind the library has a
// loader for. Whatever that loader would read past its data, allocate from
// a negative or absurd size, fail on (its failure path frees memory twice),
// or recurse into without end is refused; so is anything the game never
// uses and the library cannot load safely (pictures of more than 8 bits,
// compiled sprites, the old file formats).
#include "shell/datafile_check.h"

#include <allegro.h>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "build_config.h"
#include "shell/paths.h"

namespace {

typedef std::vector<unsigned char> bytes;

// Sizes the library's reader is built around.
enum {
    RING_SIZE = 4096,          // the compressor's window
    RING_START = 4096 - 18,    // where it starts writing; entries below are zero
    PASSWORD_MAX = 255,        // characters of a password the library keeps
    NAME_PROPERTY_MAX = 511,   // longest NAME the object lookup copies into its buffer
    PALETTE_BYTES = 256 * 4,   // a PALETTE object: 256 RGB records with their filler
    MAX_NESTING = 4,           // datafiles inside datafiles
    MAX_CODEPOINT = 0x10FFFF,
    OLD_DATAFILE_MAGIC = 0x616C6C2E,   // "all.", the first format
};
// Unpacked bytes one check may produce: a bound on the memory the loader
// will then take, with room for any real datafile.
const size_t MAX_UNPACKED_BYTES = size_t(256) << 20;

struct refusal {};   // thrown to leave the walk at the first fault

struct check_state {
    std::string why;
    size_t unpacked = 0;
    datafile_object_visitor visit = nullptr;   // shown the top-level objects
    void* visit_context = nullptr;

    [[noreturn]] void refuse(const char* format, ...)
    {
        char text[160];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        why = text;
        throw refusal{};
    }
};

// Bounded big-endian reads over one stream of bytes (the library writes
// every number of the structure most significant byte first).
struct reader {
    const unsigned char* data;
    size_t size;
    size_t pos;
    check_state& state;

    size_t left() const { return size - pos; }
    void need(size_t n, const char* what)
    {
        if (n > left())
            state.refuse("%s runs past the end of its data", what);
    }
    const unsigned char* take(size_t n, const char* what)
    {
        need(n, what);
        const unsigned char* p = data + pos;
        pos += n;
        return p;
    }
    unsigned byte(const char* what) { return *take(1, what); }
    unsigned m16(const char* what)
    {
        const unsigned char* p = take(2, what);
        return (p[0] << 8) | p[1];
    }
    int32_t m32(const char* what)
    {
        const unsigned char* p = take(4, what);
        return static_cast<int32_t>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]);
    }
    short s16(const char* what) { return static_cast<short>(m16(what)); }
};

// The library's packed streams: flag bytes, literals and (position, length)
// pairs into a 4096-byte ring. Its ring starts with only the first
// RING_START entries zeroed, so a reference to an entry not yet written
// would read whatever memory held: such a stream is refused. Stops after
// `want` bytes (the library stops there too, even inside a pair) or at the
// end of the input; *consumed is the input it used.
bytes unpack(const unsigned char* in, size_t in_size, size_t want, size_t* consumed, check_state& state)
{
    unsigned char ring[RING_SIZE] = {};
    bool written[RING_SIZE] = {};
    for (int i = 0; i < RING_START; i++)
        written[i] = true;
    bytes out;
    size_t pos = 0;
    unsigned flags = 0;
    int r = RING_START;
    auto put = [&](unsigned char c) {
        if (++state.unpacked > MAX_UNPACKED_BYTES)
            state.refuse("unpacks to more than %zu MiB", MAX_UNPACKED_BYTES >> 20);
        ring[r] = c;
        written[r] = true;
        r = (r + 1) & (RING_SIZE - 1);
        out.push_back(c);
    };
    while (out.size() < want) {
        if (((flags >>= 1) & 256) == 0) {
            if (pos >= in_size)
                break;
            flags = in[pos++] | 0xFF00;
        }
        if (flags & 1) {
            if (pos >= in_size)
                break;
            put(in[pos++]);
            continue;
        }
        if (pos + 2 > in_size) {
            pos = in_size;
            break;
        }
        int from = in[pos] | ((in[pos + 1] & 0xF0) << 4);
        int length = (in[pos + 1] & 0x0F) + 3;
        pos += 2;
        for (int k = 0; k < length && out.size() < want; k++) {
            int at = (from + k) & (RING_SIZE - 1);
            if (!written[at])
                state.refuse("packed data refers to bytes never written");
            put(ring[at]);
        }
    }
    *consumed = pos;
    return out;
}

void check_datafile_body(reader& in, int depth);

// An 8-bit picture's width, height and pixels; a bitmap object has its
// colour depth in front, a font's glyph does not.
void check_pixels(reader& in, const char* what)
{
    unsigned w = in.m16(what), h = in.m16(what);
    if (w == 0 || h == 0)
        in.state.refuse("%s is empty", what);
    in.take(size_t(w) * h, what);
}

void check_bitmap(reader& in)
{
    if (in.s16("a bitmap") != 8)
        in.state.refuse("a bitmap is not an 8-bit picture");
    check_pixels(in, "a bitmap");
}

// An 8-bit run-length sprite: per line, runs of n > 0 pixels (n bytes
// follow) or -n transparent pixels, then 0. Drawing trusts every line to
// end within the sprite's width and the lines to end within the data.
void check_rle_sprite(reader& in)
{
    const char* what = "a run-length sprite";
    if (in.s16(what) != 8)
        in.state.refuse("%s is not 8-bit", what);
    unsigned w = in.m16(what), h = in.m16(what);
    int32_t size = in.m32(what);
    if (w == 0 || h == 0 || size < 0)
        in.state.refuse("%s has an impossible size", what);
    reader runs{in.take(size_t(size), what), size_t(size), 0, in.state};
    for (unsigned y = 0; y < h; y++) {
        unsigned x = 0;
        for (;;) {
            signed char n = static_cast<signed char>(runs.byte(what));
            if (n == 0)
                break;
            x += n > 0 ? n : -n;
            if (x > w)
                in.state.refuse("%s has a line wider than the sprite", what);
            if (n > 0)
                runs.take(n, what);
        }
    }
}

void check_font(reader& in)
{
    const char* what = "a font";
    if (in.s16(what) != 0)
        in.state.refuse("%s is in an old format", what);
    unsigned ranges = in.m16(what);
    if (ranges == 0)
        in.state.refuse("%s has no characters", what);
    int kind = -1;   // 1 mono, 8 colour: the library keeps one kind per font
    for (unsigned i = 0; i < ranges; i++) {
        unsigned depth = in.byte(what);
        int this_kind = (depth == 1 || depth == 255) ? 1 : (depth == 0 || depth == 8) ? 8 : 0;
        if (this_kind == 0 || (kind != -1 && this_kind != kind))
            in.state.refuse("%s mixes or has unknown glyph kinds", what);
        kind = this_kind;
        int32_t first = in.m32(what), last = in.m32(what);
        if (first < 0 || last < first || last > MAX_CODEPOINT)
            in.state.refuse("%s has an impossible character range", what);
        for (int32_t c = first; c <= last; c++) {
            if (kind == 8) {
                check_pixels(in, "a font glyph");
                continue;
            }
            unsigned w = in.m16(what), h = in.m16(what);
            in.take(size_t((w + 7) / 8) * h, what);
        }
    }
}

void check_sample(reader& in)
{
    const char* what = "a sample";
    int bits = in.s16(what);
    int channels = bits < 0 ? 2 : 1;
    bits = bits < 0 ? -bits : bits;
    unsigned freq = in.m16(what);
    uint32_t length = static_cast<uint32_t>(in.m32(what));
    if ((bits != 8 && bits != 16) || freq == 0 || length == 0)
        in.state.refuse("%s has an impossible format", what);
    in.take(size_t(length) * channels * (bits / 8), what);
}

void check_midi(reader& in)
{
    const char* what = "a MIDI tune";
    in.m16(what);
    for (int track = 0; track < MIDI_TRACKS; track++) {
        int32_t length = in.m32(what);
        if (length > 0)
            in.take(size_t(length), what);
    }
}

// An object's body, as the library's loader for its kind reads it. Kinds
// without a loader are kept as raw bytes, which is always safe.
void check_object(int32_t type, reader in, int depth, check_state& state)
{
    switch (type) {
    case DAT_FILE:
        if (depth >= MAX_NESTING)
            state.refuse("datafiles nested too deep");
        check_datafile_body(in, depth + 1);
        if (in.left() != 0)
            state.refuse("a nested datafile has bytes behind its last object");
        break;
    case DAT_BITMAP: check_bitmap(in); break;
    case DAT_RLE_SPRITE: check_rle_sprite(in); break;
    case DAT_FONT: check_font(in); break;
    case DAT_SAMPLE: check_sample(in); break;
    case DAT_MIDI: check_midi(in); break;
    case DAT_C_SPRITE:
    case DAT_XC_SPRITE: state.refuse("compiled sprites are not taken");
    case DAT_PALETTE:
        if (in.size != PALETTE_BYTES)
            state.refuse("a palette of %zu bytes", in.size);
        break;
    default: break;
    }
}

// One object's chunk: stored size, unpacked size (negative when packed),
// then the stored bytes. The loader reads a packed chunk for as long as it
// needs and the object lookup skips it by its stored size: both must agree.
// Gives a reader over the body: the stored bytes themselves, or the
// unpacked ones, which are kept in `unpacked`.
reader read_chunk(reader& in, bytes& unpacked_body)
{
    const char* what = "an object";
    int32_t stored = in.m32(what), unpacked = in.m32(what);
    if (stored < 0 || unpacked == INT32_MIN)
        in.state.refuse("%s has an impossible size", what);
    const unsigned char* data = in.take(size_t(stored), what);
    if (unpacked >= 0) {
        if (unpacked != stored)
            in.state.refuse("%s's two sizes disagree", what);
        in.state.unpacked += size_t(stored);
        if (in.state.unpacked > MAX_UNPACKED_BYTES)
            in.state.refuse("unpacks to more than %zu MiB", MAX_UNPACKED_BYTES >> 20);
        return reader{data, size_t(stored), 0, in.state};
    }
    size_t consumed = 0;
    unpacked_body = unpack(data, size_t(stored), size_t(-int64_t(unpacked)), &consumed, in.state);
    if (unpacked_body.size() != size_t(-int64_t(unpacked)) || consumed != size_t(stored))
        in.state.refuse("%s's packed data does not fit its sizes", what);
    return reader{unpacked_body.data(), unpacked_body.size(), 0, in.state};
}

// The object count, then each object: its properties, its kind, its chunk.
// An object's properties come before it; the library gives the first NAME
// among them (up to a zero byte) as the object's name.
void check_datafile_body(reader& in, int depth)
{
    int32_t count = in.m32("the object count");
    if (count < 0)
        in.state.refuse("a negative object count");
    bool show = depth == 0 && in.state.visit;
    std::string name;
    bool named = false;
    for (int32_t c = 0; c < count;) {
        int32_t type = in.m32("an object's kind");
        if (type == DAT_PROPERTY) {
            int32_t kind = in.m32("a property");
            int32_t size = in.m32("a property");
            if (size < 0 || (kind == DAT_NAME && size > NAME_PROPERTY_MAX))
                in.state.refuse("a property of impossible size");
            const unsigned char* text = in.take(size_t(size), "a property");
            if (show && kind == DAT_NAME && !named) {
                name.assign(reinterpret_cast<const char*>(text), size_t(size));
                named = true;
            }
            continue;
        }
        if (type == DAT_END)
            in.state.refuse("an object of the end marker's kind");
        bytes unpacked_body;
        reader body = read_chunk(in, unpacked_body);
        check_object(type, body, depth, in.state);
        if (show)
            in.state.visit({type, name.c_str(), body.data, body.size}, in.state.visit_context);
        name.clear();
        named = false;
        c++;
    }
}

// The library's mask over the magic numbers for a given password.
uint32_t password_mask(const std::string& password)
{
    if (password.empty())
        return 0;
    uint32_t mask = 0;
    for (size_t i = 0; i < password.size(); i++)
        mask ^= uint32_t(static_cast<unsigned char>(password[i])) << ((i & 3) * 8);
    for (size_t i = 0, pos = 0; i < 4; i++) {
        mask ^= uint32_t(static_cast<unsigned char>(password[pos++])) << (24 - i * 8);
        if (pos == password.size())
            pos = 0;
    }
    return mask;
}

datafile_verdict check_bytes(const unsigned char* raw, size_t size, const char* password, check_state& state)
{
    std::string key = password ? std::string(password).substr(0, PASSWORD_MAX) : std::string();
    key = key.substr(0, key.find('\0'));
    if (size < 4)
        return DATAFILE_OTHER_KEY;
    // With a password every byte of the file is XORed with it, over and over.
    // Without one the bytes are walked where they lie.
    bytes decrypted;
    const unsigned char* file = raw;
    if (!key.empty()) {
        decrypted.resize(size);
        for (size_t i = 0, k = 0; i < size; i++) {
            decrypted[i] = raw[i] ^ static_cast<unsigned char>(key[k]);
            if (++k == key.size())
                k = 0;
        }
        file = decrypted.data();
    }
    uint32_t header = (uint32_t(file[0]) << 24) | (uint32_t(file[1]) << 16) | (uint32_t(file[2]) << 8) | file[3];
    uint32_t mask = password_mask(key);
    uint32_t new_mask = key.empty() ? 0 : mask ^ 42;
    bytes unpacked;
    const unsigned char* body = file + 4;
    size_t body_size = size - 4;
    if (header == (F_NOPACK_MAGIC ^ new_mask)) {
        // the body is the file's own bytes
    } else if (header == (F_PACK_MAGIC ^ new_mask)) {
        size_t consumed = 0;
        unpacked = unpack(file + 4, size - 4, SIZE_MAX, &consumed, state);
        body = unpacked.data();
        body_size = unpacked.size();
    } else if (!key.empty() && (header == (F_NOPACK_MAGIC ^ mask) || header == (F_PACK_MAGIC ^ mask))) {
        state.why = "encrypted the old way";
        return DATAFILE_DAMAGED;
    } else {
        return DATAFILE_OTHER_KEY;
    }
    reader in{body, body_size, 0, state};
    int32_t magic = in.m32("the datafile header");
    if (magic == OLD_DATAFILE_MAGIC)
        state.refuse("a datafile of the first format");
    if (magic != DAT_MAGIC)
        state.refuse("a packed file that is no datafile");
    check_datafile_body(in, 0);
    // The object lookup reads on to the end of the data: nothing may follow.
    if (in.left() != 0)
        state.refuse("%zu bytes behind the last object", in.left());
    return DATAFILE_SOUND;
}

void copy_why(const std::string& text, char* why, size_t why_size)
{
    if (why && why_size > 0)
        std::snprintf(why, why_size, "%s", text.c_str());
}

// The file part of a data path: everything before its last "#".
host_path datafile_part(const char* dos_path, bool* has_object)
{
    host_path host = to_host_path(dos_path);
    char* hash = std::strrchr(host.text, '#');
    *has_object = hash != nullptr;
    if (hash)
        *hash = 0;
    return host;
}

bool regular_file(const char* host)
{
    struct stat s;
    return stat(host, &s) == 0 && S_ISREG(s.st_mode);
}

void report(const char* dos_path, datafile_verdict verdict, const char* why)
{
    bool has_object;
    host_path file = datafile_part(dos_path, &has_object);
    if (verdict == DATAFILE_OTHER_KEY)
        std::fprintf(stderr, "kegton: %s is not a datafile of the game; not used\n", file.text);
    else if (verdict == DATAFILE_DAMAGED)
        std::fprintf(stderr, "kegton: %s is damaged (%s); not used\n", file.text, why);
}

// The check, showing the top-level objects to state's visitor on the way.
datafile_verdict check_with(const unsigned char* bytes, size_t size, const char* password, char* why,
                            size_t why_size, check_state& state)
{
    datafile_verdict verdict;
    try {
        verdict = check_bytes(bytes, size, password, state);
    } catch (const refusal&) {
        verdict = DATAFILE_DAMAGED;
    } catch (const std::bad_alloc&) {
        state.why = "too large to check";
        verdict = DATAFILE_DAMAGED;
    }
    if (verdict != DATAFILE_SOUND)
        copy_why(verdict == DATAFILE_OTHER_KEY ? "no datafile with this password" : state.why, why, why_size);
    return verdict;
}

datafile_verdict check_file_with(const char* host_path, const char* password, char* why, size_t why_size,
                                 check_state& state)
{
    // Non-blocking, so that a FIFO cannot hold the game; only regular files pass.
    int fd = open(host_path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return DATAFILE_MISSING;
    struct stat s;
    if (fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
        close(fd);
        return DATAFILE_MISSING;
    }
    if (s.st_size > MAX_DATAFILE_BYTES) {
        close(fd);
        copy_why("larger than any datafile of the game", why, why_size);
        return DATAFILE_DAMAGED;
    }
    bytes data(static_cast<size_t>(s.st_size));
    size_t got = 0;
    while (got < data.size()) {
        ssize_t n = read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    data.resize(got);   // the library reads what is there now
    return check_with(data.data(), data.size(), password, why, why_size, state);
}

char last_why[160];

}  // namespace

datafile_verdict check_datafile_bytes(const unsigned char* bytes, size_t size, const char* password, char* why,
                                      size_t why_size)
{
    check_state state;
    return check_with(bytes, size, password, why, why_size, state);
}

datafile_verdict check_datafile_file(const char* host_path, const char* password, char* why, size_t why_size)
{
    check_state state;
    return check_file_with(host_path, password, why, why_size, state);
}

datafile_verdict check_data_path(const char* dos_path, const char* password)
{
    last_why[0] = 0;
    if (!dos_path || !dos_path[0] || dos_path[0] == '#')
        return DATAFILE_MISSING;
    bool has_object;
    host_path file = datafile_part(dos_path, &has_object);
    if (!has_object)
        return regular_file(file.text) ? DATAFILE_SOUND : DATAFILE_MISSING;
    return check_datafile_file(file.text, password, last_why, sizeof last_why);
}

datafile_verdict check_maybe_encrypted_path(const char* dos_path, const char** password)
{
    *password = nullptr;
    datafile_verdict verdict = check_data_path(dos_path, nullptr);
    if (verdict == DATAFILE_OTHER_KEY) {
        verdict = check_data_path(dos_path, KEGTON_DATAFILE_PASSWORD);
        if (verdict == DATAFILE_SOUND)
            *password = KEGTON_DATAFILE_PASSWORD;
    }
    report(dos_path, verdict, last_why);
    return verdict;
}

// A whole datafile is named without "#": checked as the file it is, with
// the library's password set as its loader will read it.
static bool whole_file_sound(const char* dos_path, const char* password, host_path* host,
                             check_state& state)
{
    packfile_password(password);
    *host = to_host_path(dos_path);
    datafile_verdict verdict = check_file_with(host->text, password, last_why, sizeof last_why, state);
    if (verdict != DATAFILE_MISSING)
        report(dos_path, verdict, last_why);
    return verdict == DATAFILE_SOUND;
}

bool visit_checked_datafile(const char* dos_path, const char* password, datafile_object_visitor visit,
                            void* context)
{
    host_path host;
    check_state state;
    state.visit = visit;
    state.visit_context = context;
    return whole_file_sound(dos_path, password, &host, state);
}

DATAFILE* load_checked_datafile(const char* dos_path, const char* password)
{
    host_path host;
    check_state state;
    return whole_file_sound(dos_path, password, &host, state) ? load_datafile(host.text) : nullptr;
}

DATAFILE* load_checked_datafile_object(const char* dos_path, const char* object_name, const char* password)
{
    host_path host;
    check_state state;
    return whole_file_sound(dos_path, password, &host, state) ? load_datafile_object(host.text, object_name)
                                                              : nullptr;
}
