// Where a phone reaches the Mac's sync listener, which key it seals to and which token it
// presents, and the connection code that carries them: a URI of the form
// velquarine-sync://connect?v=1&host=...&port=...&key=...&token=...
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bytes.hpp"
#include "uuid.hpp"

namespace vqsync {

struct MacConnection {
    std::string host;                  // a ".local" name, "localhost" or a private IPv4 literal
    std::uint16_t port = 0;
    Bytes publicKey;                   // 64-byte raw P-256 point
    SecretBytes token;                 // 32 bytes
    std::optional<Uuid> deviceID;      // kept by a phone with its stored connection; never in the code
    std::optional<bool> enrollment;    // true when `token` is a setup token; never false when validated

    // Validates every field; fails with SyncError::invalidCode.
    static MacConnection make(std::string host, std::uint16_t port, Bytes publicKey, SecretBytes token,
                              bool enrollment, std::optional<Uuid> deviceID = std::nullopt);

    // Four decimal pieces 0 to 255 in 10/8, 127/8, 169.254/16, 172.16/12 or 192.168/16. A piece
    // with a leading zero is refused: resolvers read it as octal, so "010.0.0.1" would not be
    // the local address it looks like.
    static bool isLocalIPv4(std::string_view host);

    // The code text; a connection that passed `make` always has one.
    std::string code() const;

    // Trims surrounding whitespace, reads the URI and validates; every failure is
    // SyncError::invalidCode.
    static MacConnection parse(std::string_view text);

    friend bool operator==(const MacConnection&, const MacConnection&) = default;
};

// The phone's stored connection; decoding checks the form only, not the rules of `make`.
std::string toJson(const MacConnection& connection);
MacConnection parseMacConnection(std::string_view text);   // json::DecodeError

}  // namespace vqsync
