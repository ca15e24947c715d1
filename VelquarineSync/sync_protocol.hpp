// The fixed values of the phone sync protocol, version 1: texts both peers must hold
// byte for byte, the port, and every size limit of the exchange.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vqsync {

inline constexpr std::uint16_t kSyncPort = 47167;
inline constexpr std::int64_t kProtocolVersion = 1;

// HPKE info of every request, and the exporter context of the reply key. Changing either
// breaks every phone in the field.
inline constexpr std::string_view kRequestInfo = "Velquarine Sync v1 Query";
inline constexpr std::string_view kReplyExportContext = "Velquarine Sync v1 Reply AES Key.";
static_assert(kRequestInfo.size() == 24 && kReplyExportContext.size() == 33);

inline constexpr std::size_t kTokenSize = 32;
inline constexpr std::size_t kReplyKeySize = 32;
inline constexpr std::size_t kRawPublicKeySize = 64;    // X and Y, without a format prefix
inline constexpr std::size_t kRawPrivateKeySize = 32;

// The request line (envelope JSON without its newline). The Mac's receive buffer holds this
// many bytes newline included, so the longest line that gets an answer is one byte shorter.
inline constexpr std::size_t kRequestLineLimit = 32768;
// The Response JSON before sealing.
inline constexpr std::size_t kResponseJsonLimit = 4194304;
// The reply box, and the phone's reply buffer with its newline; the Mac sends only lines
// shorter than this.
inline constexpr std::size_t kReplyLimit = 6291456;
// AES-GCM combined box: nonce, ciphertext, tag.
inline constexpr std::size_t kReplyNonceSize = 12;
inline constexpr std::size_t kReplyTagSize = 16;
inline constexpr std::size_t kReplyBoxMinimum = kReplyNonceSize + kReplyTagSize;
// One receive of the phone.
inline constexpr std::size_t kClientReceiveChunk = 65536;

inline constexpr char kLineTerminator = '\n';

// Connection code text.
inline constexpr std::size_t kConnectionCodeLimit = 4096;
inline constexpr std::string_view kConnectionScheme = "velquarine-sync";
inline constexpr std::string_view kConnectionHost = "connect";
inline constexpr std::size_t kHostNameLimit = 253;

// What a phone receives before the Mac has published any capture.
inline constexpr std::string_view kNoCaptureMessage =
    "The computer is connected. Start reading RAID in Velquarine to publish a capture.";

}  // namespace vqsync
