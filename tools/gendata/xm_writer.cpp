/*
 * Turns an xm_module into Extended Module (XM) bytes. write_xm builds the whole file in memory:
 * write_header, then each pattern with write_pattern, then each instrument with its single sample
 * via write_instrument. Only then does it open the path and write everything in one call. The
 * header's pattern and instrument counts come from the same vectors that are written after it, so
 * sections must stay in this order. Every multi-byte value is little-endian through byte_writer.
 */
#include "tools/gendata/xm_writer.h"

#include <cstdio>
#include <cstring>

namespace {

// Byte buffer: u16 and u32 are built from u8 low byte first, so u16(0x0104) appends 04 01.
struct byte_writer {
    std::vector<uint8_t> bytes;
    void u8(int v) { bytes.push_back(static_cast<uint8_t>(v)); }
    void u16(int v) { u8(v & 0xff); u8((v >> 8) & 0xff); }
    void u32(long v) { u16(static_cast<int>(v & 0xffff)); u16(static_cast<int>((v >> 16) & 0xffff)); }
    // Fixed-width text field: shorter strings are padded with zero bytes and longer ones
    // truncated.
    void text(const std::string& s, size_t size)
    {
        for (size_t i = 0; i < size; i++)
            u8(i < s.size() ? s[i] : 0);
    }
    void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
};

// 276 = 4 (this field) + 8 fields of 2 bytes + the 256-byte order table.
const int header_size = 276;       // from the header-size field to the patterns
const int instrument_size = 263;   // the usual instrument header with its sample map
// 40 = three 4-byte lengths, six single bytes and a 22-byte name, matching the tail of
// write_instrument.
const int sample_header_size = 40;

void write_header(byte_writer& w, const xm_module& m)
{
    w.text("Extended Module: ", 17);
    w.text(m.name, 20);
    w.u8(0x1a);
    w.text("Kegton gendata", 20);
    w.u16(0x0104);
    w.u32(header_size);
    w.u16(static_cast<int>(m.order.size()));
    w.u16(m.restart);
    w.u16(m.channels);
    w.u16(static_cast<int>(m.patterns.size()));
    w.u16(static_cast<int>(m.instruments.size()));
    w.u16(1);   // linear frequency table
    w.u16(m.speed);
    w.u16(m.bpm);
    // The order table always takes 256 bytes: unused entries are zero and orders past 256 are not
    // written.
    for (int i = 0; i < 256; i++)
        w.u8(i < static_cast<int>(m.order.size()) ? m.order[i] : 0);
}

// Cells are packed: a flag byte (bit 7 set) says which of the five fields follow.
void write_pattern(byte_writer& w, const xm_pattern& p)
{
    // Cells are packed into their own buffer first because the packed size is written before the
    // data.
    byte_writer data;
    for (const xm_cell& c : p.cells) {
        // A zero field is omitted, so an empty cell costs only its flag byte.
        int mask = (c.note ? 1 : 0) | (c.instrument ? 2 : 0) | (c.volume ? 4 : 0) | (c.effect ? 8 : 0) |
                   (c.param ? 16 : 0);
        data.u8(0x80 | mask);
        if (c.note) data.u8(c.note);
        if (c.instrument) data.u8(c.instrument);
        if (c.volume) data.u8(c.volume);
        if (c.effect) data.u8(c.effect);
        if (c.param) data.u8(c.param);
    }
    // Pattern header length: 4 + 1 (packing type) + 2 (rows) + 2 (packed size) = 9.
    w.u32(9);
    w.u8(0);
    w.u16(p.rows);
    w.u16(static_cast<int>(data.bytes.size()));
    w.bytes.insert(w.bytes.end(), data.bytes.begin(), data.bytes.end());
}

void write_instrument(byte_writer& w, const xm_instrument& in)
{
    w.u32(instrument_size);
    w.text(in.name, 22);
    w.u8(0);
    w.u16(1);
    w.u32(sample_header_size);
    w.zeros(96);   // every note plays the one sample
    const auto& points = in.envelope.points;
    for (int i = 0; i < XM_MAX_ENVELOPE_POINTS; i++) {
        bool used = i < static_cast<int>(points.size());
        w.u16(used ? points[i].first : 0);
        w.u16(used ? points[i].second : 0);
    }
    w.zeros(48);   // no panning envelope
    w.u8(static_cast<int>(points.size()));
    w.u8(0);
    w.u8(in.envelope.sustain < 0 ? 0 : in.envelope.sustain);
    w.u8(0);
    w.u8(0);
    w.zeros(3);
    // Volume envelope flags: bit 0 on, bit 1 sustain; with points and sustain 2 this gives 3, with
    // no points 0.
    w.u8(points.empty() ? 0 : 1 | (in.envelope.sustain >= 0 ? 2 : 0));
    w.u8(0);
    w.zeros(4);    // no vibrato
    w.u16(in.fadeout);
    w.zeros(22);

    const long frames = static_cast<long>(in.sample.size());
    // Lengths are in bytes of 16-bit data, so 1000 frames give 2000; the loop start is written
    // only when a loop exists.
    w.u32(frames * 2);
    w.u32(in.loop_length ? in.loop_start * 2L : 0);
    w.u32(in.loop_length * 2L);
    w.u8(in.volume);
    // Signed values are stored as one byte, so a finetune of -16 becomes 0xF0.
    w.u8(in.finetune & 0xff);
    w.u8((in.loop_length ? 1 : 0) | 0x10);   // forward loop, 16-bit
    w.u8(in.panning);
    w.u8(in.relative_note & 0xff);
    w.u8(0);
    w.text(in.name, 22);
    // Each stored value is the difference from the previous sample, wrapping in 16 bits: samples
    // 100, 90 are written as 100 and -10 (0xFFF6).
    int16_t previous = 0;   // sample data is stored as differences
    for (int16_t s : in.sample) {
        w.u16(static_cast<uint16_t>(s - previous));
        previous = s;
    }
}

}  // namespace

bool write_xm(const xm_module& m, const std::string& path)
{
    byte_writer w;
    write_header(w, m);
    for (const xm_pattern& p : m.patterns)
        write_pattern(w, p);
    for (const xm_instrument& in : m.instruments)
        write_instrument(w, in);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // Success needs every byte written and fclose to succeed, since buffered data can still fail
    // on close.
    bool ok = std::fwrite(w.bytes.data(), 1, w.bytes.size(), f) == w.bytes.size();
    return std::fclose(f) == 0 && ok;
}
