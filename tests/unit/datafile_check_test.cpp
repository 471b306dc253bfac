// The structural check of datafiles: the shipped files pass, every damaged
// variant of them is either refused or loads whole in the library, and each
// kind of fault the library does not survive is refused.
#include <allegro.h>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "build_config.h"
#include "shell/common_data.h"
#include "shell/datafile_check.h"
#include "shell/packed_files.h"
#include "tests/unit/scratch_kdata.h"
#include "tests/unit/test_datafile.h"

namespace {

// A file's contents as raw bytes.
typedef std::vector<unsigned char> bytes;

bytes read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // istreambuf_iterator copies every byte, zeros included; a missing file yields an empty
    // vector.
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const bytes& b)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                static_cast<std::streamsize>(b.size()));
}

struct shipped_file {
    const char* name;
    const char* password;
};
// The five files shipped in KDATA, each with the password it was written with; null means none.
const shipped_file shipped[] = {
    {"COMMON.DAT", nullptr}, {"LEVSET01.DAT", nullptr}, {"DEFLEVS.DAT", nullptr},
    {"KEGTON2.DAT", KEGTON_DATAFILE_PASSWORD}, {"MUSIC.DAT", KEGTON_DATAFILE_PASSWORD},
};

datafile_verdict check(const bytes& b, const char* password = nullptr)
{
    return check_datafile_bytes(b.data(), b.size(), password);
}

// What the library does with a file the check passed: load it whole, and
// every object again on its own by name.
::testing::AssertionResult loads_whole(const std::string& path, const char* password)
{
    // The password is global library state, so it is set before loading and reset on every return
    // path to keep it from leaking into later loads.
    packfile_password(password);
    DATAFILE* data = load_datafile(path.c_str());
    if (!data) {
        packfile_password(nullptr);
        return ::testing::AssertionFailure() << "passed the check but does not load";
    }
    // Each named object is read again on its own, both through load_datafile_object and through
    // the "file#object" form of pack_fopen; the results are discarded, and only a crash or a
    // sanitizer report would count as a failure.
    for (int i = 0; data[i].type != DAT_END; i++) {
        const char* name = get_datafile_property(&data[i], DAT_NAME);
        // Objects without a name are skipped, because neither lookup by name can reach them.
        if (!name[0])
            continue;
        if (DATAFILE* one = load_datafile_object(path.c_str(), name))
            unload_datafile_object(one);
        if (PACKFILE* f = pack_fopen((path + "#" + name).c_str(), F_READ))
            pack_fclose(f);
    }
    unload_datafile(data);
    packfile_password(nullptr);
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(datafile_check, shipped_files_pass_with_their_password_only)
{
    for (const shipped_file& f : shipped) {
        bytes b = read_file(std::string("KDATA/") + f.name);
        ASSERT_FALSE(b.empty()) << f.name;
        EXPECT_EQ(check(b, f.password), DATAFILE_SOUND) << f.name;
        const char* other = f.password ? nullptr : KEGTON_DATAFILE_PASSWORD;
        // The other key is the password for unencrypted files and none for encrypted ones; the
        // check must report it as a wrong key rather than as damage.
        EXPECT_EQ(check(b, other), DATAFILE_OTHER_KEY) << f.name;
    }
}

namespace {

// The file packed whole by the library's own packer (as the grabber's
// global compression writes it), with the same password.
bytes packed_copy(const std::string& path, const char* password)
{
    packfile_password(password);
    bytes unpacked;
    // The file is read back unpacked through F_READ_PACKED, then written again with
    // F_WRITE_PACKED; each call overwrites the same KDATA/PACKED.DAT.
    if (PACKFILE* in = pack_fopen(path.c_str(), F_READ_PACKED)) {
        int c;
        while ((c = pack_getc(in)) != EOF)
            unpacked.push_back(static_cast<unsigned char>(c));
        pack_fclose(in);
    }
    if (PACKFILE* out = pack_fopen("KDATA/PACKED.DAT", F_WRITE_PACKED)) {
        pack_fwrite(unpacked.data(), static_cast<long>(unpacked.size()), out);
        pack_fclose(out);
    }
    packfile_password(nullptr);
    return read_file("KDATA/PACKED.DAT");
}

}  // namespace

// The damaged-datafile table: each shipped file (and two of them packed
// whole) truncated at several points and with bytes of its header and body
// changed. Under the sanitizer build a variant that passes and then
// misleads the library fails here.
TEST(datafile_check, damaged_shipped_files_are_refused_or_load_whole)
{
    scratch_kdata dir;
    struct subject {
        std::string name;
        bytes whole;
        const char* password;
    };
    std::vector<subject> subjects;
    // dir.previous is the folder the test started in, where the shipped KDATA lives.
    for (const shipped_file& f : shipped)
        subjects.push_back({f.name, read_file(dir.previous + "/KDATA/" + f.name), f.password});
    subjects.push_back({"LEVSET01.DAT packed", packed_copy(dir.previous + "/KDATA/LEVSET01.DAT", nullptr), nullptr});
    subjects.push_back({"KEGTON2.DAT packed", packed_copy(dir.previous + "/KDATA/KEGTON2.DAT", KEGTON_DATAFILE_PASSWORD),
                        KEGTON_DATAFILE_PASSWORD});
    for (const subject& f : subjects) {
        const bytes& whole = f.whole;
        // Files above 1000 bytes keep every cut and header offset below inside the file.
        ASSERT_GT(whole.size(), 1000u) << f.name;
        EXPECT_EQ(check(whole, f.password), DATAFILE_SOUND) << f.name;
        std::vector<std::pair<std::string, bytes>> variants;
        // The cuts fall inside the first word, on word boundaries and at fractions of the file,
        // the last one being a single byte short.
        for (size_t cut : {size_t(0), size_t(3), size_t(4), size_t(8), size_t(12), size_t(30), size_t(200),
                           whole.size() / 3, whole.size() / 2, whole.size() - 1})
            variants.push_back({"cut at " + std::to_string(cut), bytes(whole.begin(), whole.begin() + cut)});
        // In an unpacked file, bytes 0 to 3 are the pack magic, 4 to 7 DAT_MAGIC, 8 to 11 the
        // object count, and 12 onwards the first object's header.
        const size_t header_at[] = {0, 3, 4, 7, 8, 11, 12, 16, 20, 24, 28};
        for (size_t at : header_at)
            for (unsigned char value : {0x00, 0xFF, 0x80})
                variants.push_back({"header byte " + std::to_string(at), whole}),
                    variants.back().second[at] = value;
        for (int k = 1; k < 20; k++) {
            // Spreads 19 positions over the body. With a size of 2000 and k of 19, the position is
            // 1900 + 19 = 1919, which stays below the size for any file above 380 bytes.
            size_t at = whole.size() * k / 20 + k;
            for (unsigned char flip : {0xFF, 0x80, 0x01}) {
                variants.push_back({"body byte " + std::to_string(at), whole});
                variants.back().second[at] ^= flip;
            }
        }
        variants.push_back({"trailing byte", whole});
        variants.back().second.push_back(0);
        int refused = 0;
        for (const auto& v : variants) {
            // A refused variant is only counted; one that passes must not be a truncation and must
            // load whole.
            if (check(v.second, f.password) != DATAFILE_SOUND) {
                refused++;
                continue;
            }
            EXPECT_NE(v.first.substr(0, 3), "cut") << f.name << ": a truncated file passed";
            write_file("KDATA/X.DAT", v.second);
            EXPECT_TRUE(loads_whole("KDATA/X.DAT", f.password)) << f.name << ", " << v.first;
        }
        // The summary shows how many variants were refused and how many were accepted as loadable.
        std::printf("%s: %zu damaged variants, %d refused, %zu loaded whole\n", f.name.c_str(), variants.size(),
                    refused, variants.size() - refused);
    }
}

namespace {

// A datafile written byte by byte, for faults the library's writer never makes.
struct raw_datafile {
    bytes b;
    // Starts an unpacked, unencrypted file with its magic and object count, so every following
    // byte reaches the check exactly as written.
    raw_datafile(int count)
    {
        put32(0x736C682E);   // "slh.": not packed
        put32(DAT_MAGIC);
        put32(count);
    }
    raw_datafile& put32(long v)
    {
        // Writes the value high byte first: 0x736C682E becomes 73 6C 68 2E.
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back((v >> shift) & 0xff);
        return *this;
    }
    raw_datafile& put(const bytes& more)
    {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    raw_datafile& property(long kind, const std::string& text)
    {
        // A property is its marker, kind and length, followed by the text with no terminator.
        put32(DAT_PROPERTY).put32(kind).put32(static_cast<long>(text.size()));
        b.insert(b.end(), text.begin(), text.end());
        return *this;
    }
    raw_datafile& object(long kind, const bytes& body)
    {
        // Both chunk sizes equal the body length, which marks the body as stored unpacked; the
        // fault table writes unequal sizes by hand.
        put32(kind).put32(static_cast<long>(body.size())).put32(static_cast<long>(body.size()));
        return put(body);
    }
};

bytes be16(std::initializer_list<int> values)
{
    bytes b;
    // Each value becomes two bytes, high byte first; bits above 16 are dropped.
    for (int v : values)
        b.push_back((v >> 8) & 0xff), b.push_back(v & 0xff);
    return b;
}

bytes be32(long v)
{
    // Splits the value into two 16-bit halves: 'A' (0x41) becomes 00 00 00 41.
    return be16({static_cast<int>((v >> 16) & 0xffff), static_cast<int>(v & 0xffff)});
}

bytes join(std::initializer_list<bytes> parts)
{
    bytes b;
    for (const bytes& p : parts)
        b.insert(b.end(), p.begin(), p.end());
    return b;
}

}  // namespace

TEST(datafile_check, faults_the_library_does_not_survive_are_refused)
{
    bytes sprite16 = rle_body(3, 2, 5);
    // Sets the low byte of the sprite's leading depth field to 16, leaving an otherwise sound
    // sprite.
    sprite16[1] = 16;
    struct fault {
        const char* what;
        bytes file;
    } faults[] = {
        {"negative object count", raw_datafile(-1).b},
        {"more objects counted than written", raw_datafile(2).object(DAT_DATA, {1, 2}).b},
        {"negative property size", raw_datafile(1).put32(DAT_PROPERTY).put32(DAT_NAME).put32(-5).b},
        {"name longer than the lookup's buffer", raw_datafile(1).property(DAT_NAME, std::string(600, 'N')).object(DAT_DATA, {1}).b},
        {"chunk sizes that disagree", raw_datafile(1).put32(DAT_DATA).put32(2).put32(3).put({1, 2, 3}).b},
        {"object of the end marker's kind", raw_datafile(1).object(DAT_END, {1}).b},
        {"bytes behind the last object", raw_datafile(1).object(DAT_DATA, {1}).put({0}).b},
        {"4-byte palette", raw_datafile(1).object(DAT_PALETTE, {1, 2, 3, 4}).b},
        {"24-bit bitmap", raw_datafile(1).object(DAT_BITMAP, join({be16({24, 1, 1}), {1, 2, 3}})).b},
        {"bitmap shorter than its size", raw_datafile(1).object(DAT_BITMAP, join({be16({8, 4, 4}), {1, 2}})).b},
        {"sprite line wider than the sprite", raw_datafile(1).object(DAT_RLE_SPRITE, join({be16({8, 2, 1, 0, 5}), {3, 1, 1, 1, 0}})).b},
        {"sprite line without its end", raw_datafile(1).object(DAT_RLE_SPRITE, join({be16({8, 3, 1, 0, 4}), {3, 1, 1, 1}})).b},
        {"sprite of 16 bits", raw_datafile(1).object(DAT_RLE_SPRITE, sprite16).b},
        {"font without ranges", raw_datafile(1).object(DAT_FONT, be16({0, 0})).b},
        {"font range backwards", raw_datafile(1).object(DAT_FONT, join({be16({0, 1}), {1}, be32('B'), be32('A')})).b},
        {"font mixing glyph kinds", raw_datafile(1).object(DAT_FONT, join({be16({0, 2}), {1}, be32('A'), be32('A'), be16({8, 1}), {0xff},
                                                                             {8}, be32('B'), be32('B'), be16({1, 1}), {7}})).b},
        {"sample of 12 bits", raw_datafile(1).object(DAT_SAMPLE, join({be16({12, 8000, 0, 1}), {0, 0}})).b},
        {"compiled sprite", raw_datafile(1).object(DAT_C_SPRITE, join({be16({8, 1, 1}), {1}})).b},
    };
    // Every fault is checked without a password and must be reported as damaged.
    for (const fault& f : faults)
        EXPECT_EQ(check(f.file), DATAFILE_DAMAGED) << f.what;

    // Datafiles inside datafiles, four deep at most.
    bytes inner = raw_datafile(0).b;
    // raw_datafile(0) is 12 bytes; dropping the pack magic and DAT_MAGIC leaves only the zero
    // count.
    inner.erase(inner.begin(), inner.begin() + 8);        // a nested datafile is its count and objects
    // Each round wraps the previous outer file, minus its first 8 bytes, in one more DAT_FILE.
    // Depths 1 to 4 pass, 5 and 6 are refused.
    for (int depth = 1; depth <= 6; depth++) {
        bytes outer = raw_datafile(1).object(DAT_FILE, inner).b;
        EXPECT_EQ(check(outer), depth <= 4 ? DATAFILE_SOUND : DATAFILE_DAMAGED) << depth << " deep";
        inner.assign(outer.begin() + 8, outer.end());
    }
}

TEST(datafile_check, packed_data_may_not_refer_to_bytes_never_written)
{
    // A packed file whose first item copies from the ring's unwritten end.
    raw_datafile plain(0);
    bytes packed = {0x73, 0x6C, 0x68, 0x21, 0x0F};   // "slh!"; flags: four literals, then pairs
    packed.insert(packed.end(), plain.b.begin() + 4, plain.b.begin() + 8);
    EXPECT_EQ(check(packed), DATAFILE_DAMAGED) << "ends inside the header";
    // Both variants extend the same prefix, so each differs from the header-only case only by its
    // one pair.
    bytes reference = packed;
    reference.insert(reference.end(), {0xFF, 0xF0});   // position 0xFFF, length 3: never written
    EXPECT_EQ(check(reference), DATAFILE_DAMAGED);
    bytes zeros = packed;
    zeros.insert(zeros.end(), {0x00, 0x11});   // position 0x100 (zeroed at start), 4 bytes: count 0, sound
    EXPECT_EQ(check(zeros), DATAFILE_SOUND);
}

TEST(datafile_check, small_files_of_every_kind_pass_and_load)
{
    scratch_kdata dir;
    // One small object of each kind, written both unencrypted and with the password.
    std::vector<test_object> objects = {
        {DAT_RLE_SPRITE, "S", rle_body(5, 3, 2)},  {DAT_BITMAP, "B", bitmap_body(4, 4, 1)},
        {DAT_PALETTE, "P", palette_body(1, 2, 3)}, {DAT_FONT, "F", font_body()},
        {DAT_DATA, "D", data_body("text")},
    };
    for (const char* password : {static_cast<const char*>(nullptr), KEGTON_DATAFILE_PASSWORD}) {
        ASSERT_TRUE(write_test_datafile("KDATA/S.DAT", objects, password));
        EXPECT_EQ(check_datafile_file("KDATA/S.DAT", password), DATAFILE_SOUND);
        EXPECT_TRUE(loads_whole("KDATA/S.DAT", password));
    }
}

TEST(datafile_check, refused_and_missing_files_load_as_nothing)
{
    scratch_kdata dir;
    // A 4-byte palette, which the fault table shows the check refuses.
    ASSERT_TRUE(write_test_datafile("KDATA/S.DAT", {{DAT_PALETTE, "ENDPAL", {1, 2, 3, 4}}}));
    // A named pipe exists but is not a regular file, like the KDATA folder in the list below.
    mkfifo("KDATA/FIFO.DAT", 0644);
    // Backslash paths, covering a damaged file, a missing one, a pipe and a folder; each must give
    // null through every loader.
    for (const char* path : {"KDATA\\S.DAT", "KDATA\\NONE.DAT", "KDATA\\FIFO.DAT", "KDATA"}) {
        EXPECT_EQ(load_checked_datafile(path, nullptr), nullptr) << path;
        EXPECT_EQ(load_checked_datafile_object(path, "ENDPAL", nullptr), nullptr) << path;
        EXPECT_EQ(open_maybe_encrypted((std::string(path) + "#ENDPAL").c_str()), nullptr) << path;
    }
    // The "#object" suffix is removed and the file part checked, so the damaged file reports
    // damage, while the pipe counts as missing.
    EXPECT_EQ(check_data_path("KDATA\\S.DAT#ENDPAL", nullptr), DATAFILE_DAMAGED);
    EXPECT_EQ(check_data_path("KDATA\\FIFO.DAT", nullptr), DATAFILE_MISSING);
    // Resets the global password so later tests start without one.
    packfile_password(nullptr);
}

// COMMON.DAT's objects are taken by index: each index must hold its kind.
TEST(common_datafile, every_index_must_hold_its_kind)
{
    DATAFILE* data = load_datafile("KDATA/COMMON.DAT");
    ASSERT_NE(data, nullptr);
    char why[96];
    EXPECT_TRUE(common_datafile_usable(data, why, sizeof why));
    for (int i = 0; i < COMMON_OBJECT_COUNT; i++) {
        // Each index gets an object of another kind: the font, or the first sample when the index
        // is the font itself.
        int other = i == COMMON_FONT ? COMMON_FIRST_SAMPLE : COMMON_FONT;
        std::swap(data[i], data[other]);
        EXPECT_FALSE(common_datafile_usable(data, why, sizeof why)) << "wrong kind at " << i;
        std::swap(data[i], data[other]);
    }
    DATAFILE end = data[20];
    // An end marker at index 20 cuts the list to 20 objects, which must be refused; the entry is
    // restored before unloading so every object is freed.
    data[20].type = DAT_END;
    EXPECT_FALSE(common_datafile_usable(data, why, sizeof why)) << "20 objects";
    data[20] = end;
    unload_datafile(data);

    DATAFILE* tileset = load_datafile("KDATA/LEVSET01.DAT");
    ASSERT_NE(tileset, nullptr);
    // A tileset loads as a valid datafile but holds different kinds at COMMON.DAT's indexes.
    EXPECT_FALSE(common_datafile_usable(tileset, why, sizeof why)) << "a valid but different datafile";
    unload_datafile(tileset);
}

TEST(common_datafile, a_different_or_damaged_file_is_not_loaded)
{
    scratch_kdata dir;
    bytes common = read_file(dir.previous + "/KDATA/COMMON.DAT");
    // The shipped COMMON.DAT is kept in memory first, so it can be written back whole after the
    // tileset and half-file cases.
    write_file("KDATA/COMMON.DAT", read_file(dir.previous + "/KDATA/LEVSET01.DAT"));
    EXPECT_EQ(load_common_datafile(), nullptr) << "the tileset as COMMON.DAT";
    write_file("KDATA/COMMON.DAT", bytes(common.begin(), common.begin() + common.size() / 2));
    EXPECT_EQ(load_common_datafile(), nullptr) << "half of it";
    write_file("KDATA/COMMON.DAT", common);
    DATAFILE* data = load_common_datafile();
    EXPECT_NE(data, nullptr);
    if (data)
        unload_datafile(data);
}
