// The sealing of one exchange. The phone seals its Request to the Mac's P-256 key with HPKE
// and both sides export the same reply key from that context; the Mac seals its Response
// with AES-256-GCM under that key; the phone checks that the reply echoes its nonce.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "account/account_coding.hpp"
#include "bytes.hpp"
#include "hpke.hpp"
#include "mac_connection.hpp"
#include "p256.hpp"
#include "sync_records.hpp"
#include "uuid.hpp"

namespace vqsync::SyncCrypto {

// The phone's side of one exchange in flight.
struct PendingRequest {
    std::string data;          // the RequestEnvelope JSON, without the newline
    SecretBytes responseKey;   // 32 bytes
    Uuid nonce;
};

// The Mac's side of one request: the request and the context that opened it, kept for the
// single export of the reply key.
struct OpenedRequest {
    Request request;
    HpkeContext recipient;
};

// 32 bytes from the system's secure generator.
SecretBytes makeToken();

// Phone. Fails with CryptoError for a public key off the curve, SyncError::invalidMessage
// for an envelope over the request line limit.
PendingRequest sealRequest(const MacConnection& connection, std::optional<Uuid> registrationID);

// Phone. Fails with SyncError::invalidMessage for a box over the reply limit, a nonce that is
// not the request's or a credential token that is not 32 bytes; with CryptoError for a box
// shorter than nonce and tag or one that does not authenticate; with json::DecodeError for a
// response that does not decode; with raid::AccountSnapshotError for a capture that is not
// valid as of `now`.
SyncReply openResponse(ByteView box, const PendingRequest& pending, double now = raid::currentCaptureTime());

// Mac. Fails with SyncError::invalidMessage for a line over the limit, json::DecodeError for
// an envelope or request that does not decode, CryptoError for an encapsulated key off the
// curve or a ciphertext that does not authenticate. Checks neither version nor token.
OpenedRequest openRequest(std::string_view line, const P256PrivateKey& macKey);

// Mac, once per authorised request.
SecretBytes exportReplyKey(const OpenedRequest& opened);

// Mac. The combined box: 12-byte random nonce, ciphertext, 16-byte tag. Fails with
// SyncError::invalidMessage when the Response JSON is over its limit.
Bytes sealResponse(const SyncReply& reply, const Uuid& nonce, ByteView replyKey);

}  // namespace vqsync::SyncCrypto
