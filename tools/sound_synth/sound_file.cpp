/*
 * Turns channels of float samples into complete Ogg Vorbis or WAV files. The Ogg path sends blocks
 * of samples through the encoder, whose packets are gathered into pages and written as they fill;
 * the WAV path builds the whole file in memory and writes it at once. Both clamp samples to -1..1,
 * take the length from the first channel, and report failure by returning false with a message in
 * the caller's string. Files and encoder state are released by destructors, so early returns need
 * no cleanup.
 */
#include "tools/sound_synth/sound_file.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace synth {

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// Empties a file that already exists. On failure the result is null and the error is set; fclose
// then never runs, since unique_ptr skips its deleter for null.
File OpenForWriting(const std::string& path, std::string& error) {
    File f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) error = "cannot write " + path + ": " + std::strerror(errno);
    return f;
}

// A page's header and body lie in separate buffers, so both must be written, in this order. A
// short write of either counts as failure.
bool WritePage(FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f) == static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f) == static_cast<size_t>(page.body_len);
}

// The encoder's state, released in one place whatever way the encoding ends.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Set once dsp, block and stream are initialized; until then the destructor must leave those
    // three alone. Info and comment are set up by the constructor and are always cleared.
    bool dspReady = false;
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (dspReady) {
            // Released in reverse order of use: the block refers to dsp and dsp to info, so info
            // goes last. For the same reason an Encoder must not be copied or moved once it is in
            // use.
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

// Low byte first, as WAV requires, whatever the byte order of the machine: 0x1234 becomes 34 12.
void Put16(std::string& out, uint16_t v) { out.append({static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}); }
void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

bool WriteOgg(const std::string& path, const std::vector<Mono>& channels, float quality, uint32_t serial,
              std::string& error) {
    const int count = static_cast<int>(channels.size());
    Encoder enc;
    // Comes before the file is opened, so refused settings leave an existing file untouched.
    if (vorbis_encode_init_vbr(&enc.info, count, kRate, quality) != 0) {
        error = "the Vorbis encoder refuses these settings";
        return false;
    }
    vorbis_comment_add_tag(&enc.comment, "TITLE", "Arcwyn");
    vorbis_analysis_init(&enc.dsp, &enc.info);
    vorbis_block_init(&enc.dsp, &enc.block);
    ogg_stream_init(&enc.stream, static_cast<int>(serial));
    enc.dspReady = true;
    File f = OpenForWriting(path, error);
    if (!f) return false;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &comments, &codebooks);
    // The decoder needs these three packets first and in this order. The flush below forces them
    // out, so that the audio starts on a page of its own.
    ogg_stream_packetin(&enc.stream, &header);
    ogg_stream_packetin(&enc.stream, &comments);
    ogg_stream_packetin(&enc.stream, &codebooks);
    ogg_page page;
    bool ok = true;
    while (ok && ogg_stream_flush(&enc.stream, &page)) ok = WritePage(f.get(), page);

    const size_t length = channels.empty() ? 0 : channels[0].size();
    constexpr size_t kBlock = 4096;
    // Ends through the break, not through a condition on length: 10000 samples go in as 4096, 4096
    // and 1808, and then a pass with 0 closes the stream. Empty input goes straight to that last
    // pass.
    for (size_t at = 0; ok; at += kBlock) {
        const size_t n = at < length ? std::min(kBlock, length - at) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
            for (int c = 0; c < count; ++c)
                for (size_t i = 0; i < n; ++i) buffer[c][i] = std::clamp(channels[c][at + i], -1.0f, 1.0f);
        }
        vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n));  // 0 ends the stream
        // The encoder's blocks do not line up with the 4096 samples fed in, so one pass may yield
        // several blocks or none.
        while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
            vorbis_analysis(&enc.block, nullptr);
            vorbis_bitrate_addblock(&enc.block);
            ogg_packet packet;
            // Page-out gives up only pages that are full enough; the flush after the loop writes
            // what remains.
            while (vorbis_bitrate_flushpacket(&enc.dsp, &packet)) {
                ogg_stream_packetin(&enc.stream, &packet);
                while (ok && ogg_stream_pageout(&enc.stream, &page)) ok = WritePage(f.get(), page);
            }
        }
        if (n == 0) break;
    }
    while (ok && ogg_stream_flush(&enc.stream, &page)) ok = WritePage(f.get(), page);
    if (!ok) error = "cannot write " + path + ": " + std::strerror(errno);
    return ok;
}

bool WriteWav(const std::string& path, const std::vector<Mono>& channels, std::string& error) {
    const auto count = static_cast<uint16_t>(channels.size());
    const size_t length = channels.empty() ? 0 : channels[0].size();
    const auto dataBytes = static_cast<uint32_t>(length * count * 2);
    std::string out = "RIFF";
    // The size counts everything after its own field: 44 bytes of header less the first 8, plus
    // the samples.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, count);
    Put32(out, kRate);
    // Bytes per second, then bytes per frame: a stereo frame takes 2 * 2 = 4.
    Put32(out, kRate * count * 2u);
    Put16(out, static_cast<uint16_t>(count * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    // Channels are interleaved frame by frame. Clamping comes before scaling, because a value
    // above 1 would not fit in 16 bits and would wrap to the opposite sign; 1.0 becomes 32767 and
    // -1.0 becomes -32767.
    for (size_t i = 0; i < length; ++i)
        for (const Mono& ch : channels)
            Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(ch[i], -1.0f, 1.0f) * 32767.0f))));
    File f = OpenForWriting(path, error);
    if (!f) return false;
    if (std::fwrite(out.data(), 1, out.size(), f.get()) != out.size()) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace synth
