/*
 * Compresses, unpacks and hashes recordings held in memory. The three functions share no state
 * beyond the gzip window setting. Bad input to unpacking is reported as an outcome, while a
 * failure to compress or hash throws.
 */
#include "server/store/run_bytes.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <stdexcept>

namespace leaderboard {

namespace {
constexpr int kGzipWindow = 15 + 16;  // zlib's window bits with the gzip wrapper
// The output grows by at most this much per step, so memory follows the data really unpacked and
// not the cap.
constexpr size_t kPiece = 64 * 1024;
}  // namespace

Unpacked Gunzip(std::string_view gzip, size_t maxBytes) {
    // The outcome starts as Damaged, so a return that does not set it reports that.
    Unpacked result;
    z_stream z{};
    if (inflateInit2(&z, kGzipWindow) != Z_OK) return result;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data()));
    z.avail_in = static_cast<uInt>(gzip.size());
    std::string out;
    int rc = Z_OK;
    while (rc == Z_OK) {
        // With a cap of 100000 and a full first piece, the rooms are 65536 and then 34465, which
        // ends at 100001. The room is never zero, because a size above the cap has already
        // returned.
        const size_t done = out.size();
        // One byte past the cap tells "larger" from "exactly the cap".
        const size_t room = std::min(kPiece, maxBytes + 1 - done);
        out.resize(done + room);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + done);
        z.avail_out = static_cast<uInt>(room);
        rc = inflate(&z, Z_NO_FLUSH);
        // Cuts off the part of the piece that inflate left unused.
        out.resize(done + room - z.avail_out);
        if (out.size() > maxBytes) {
            inflateEnd(&z);
            result.outcome = Unpacked::Outcome::TooLarge;
            return result;
        }
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // the input ended before the stream did
    }
    // Bytes left after the stream's end, such as a second gzip member, make the input count as
    // damaged.
    const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole) return result;
    result.outcome = Unpacked::Outcome::Ok;
    result.bytes = std::move(out);
    return result;
}

std::string Gzip(std::string_view plain) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot start gzip");
    // The bound depends on the compression settings, so it is asked for after deflateInit2. It
    // leaves room for the whole result, which lets a single deflate call finish.
    std::string out(deflateBound(&z, static_cast<uLong>(plain.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    // Checked after deflateEnd, so that zlib's memory is released before the throw.
    if (rc != Z_STREAM_END) throw std::runtime_error("gzip failed");
    return out;
}

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Each byte gives two digits, high half first: 0xAF becomes "af", and the 32 bytes of the
    // digest become 64 characters.
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

}  // namespace leaderboard
