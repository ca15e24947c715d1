// The records of one sync exchange and their JSON form: the phone's envelope and the request
// sealed inside it, the Mac's response and the reply it carries, and a paired phone's
// credential. Writers produce compact JSON in field order; readers take any valid JSON,
// ignore keys they do not know and treat null like a missing optional key.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "account/account_snapshot.hpp"
#include "bytes.hpp"
#include "json/json.hpp"
#include "uuid.hpp"

namespace vqsync {

// Sent in clear as the request line.
struct RequestEnvelope {
    Bytes encapsulatedKey;   // the HPKE sender's 65-byte uncompressed point
    Bytes ciphertext;        // the sealed Request JSON with its 16-byte tag

    friend bool operator==(const RequestEnvelope&, const RequestEnvelope&) = default;
};

struct Request {
    std::int64_t version = 1;
    SecretBytes token;                    // 32 bytes when valid; the Mac checks the length
    Uuid nonce;                           // fresh for every request; the reply echoes it
    std::optional<Uuid> registrationID;   // asks to be registered as a paired phone

    friend bool operator==(const Request&, const Request&) = default;
};

struct PairedCredential {
    Uuid deviceID;
    SecretBytes token;   // 32 bytes

    friend bool operator==(const PairedCredential&, const PairedCredential&) = default;
};

// A capture as replies carry it: shared by every copy of a reply and never changed, so a
// reply copies cheaply and a reader's copy stays as it was whatever is published later. Its
// compact JSON is written once, on first use, for all the requests that seal it.
class ReplyCapture {
public:
    explicit ReplyCapture(raid::AccountSnapshot snapshot) : snapshot_(std::move(snapshot)) {}
    static std::shared_ptr<const ReplyCapture> make(raid::AccountSnapshot snapshot) {
        return std::make_shared<const ReplyCapture>(std::move(snapshot));
    }

    const raid::AccountSnapshot& snapshot() const { return snapshot_; }
    const std::string& json() const;

private:
    raid::AccountSnapshot snapshot_;
    mutable std::once_flag encoded_;
    mutable std::string json_;
};

struct SyncReply {
    std::shared_ptr<const ReplyCapture> snapshot;   // empty: no capture
    std::optional<std::string> message;
    std::optional<PairedCredential> pairingCredential;

    friend bool operator==(const SyncReply& a, const SyncReply& b);
};

struct Response {
    Uuid nonce;
    SyncReply reply;

    friend bool operator==(const Response&, const Response&) = default;
};

// Compact JSON of each record.
std::string toJson(const RequestEnvelope& envelope);
std::string toJson(const Request& request);
std::string toJson(const PairedCredential& credential);
std::string toJson(const SyncReply& reply);
std::string toJson(const Response& response);

// Each fails with json::DecodeError on text that is not JSON, a missing required key, a value
// of the wrong type, or a byte field or UUID of the wrong form. A capture is read for its form
// only; the phone validates it after opening.
RequestEnvelope parseRequestEnvelope(std::string_view text);
Request parseRequest(std::string_view text);
PairedCredential parsePairedCredential(std::string_view text);
SyncReply parseSyncReply(std::string_view text);
Response parseResponse(std::string_view text);

// Field readers shared with the other records of the sync subsystem; they read a parsed tree
// (json::Object converts) or a document in place alike.
Bytes requiredBase64(const json::ObjectView& object, std::string_view key);
SecretBytes requiredSecretBase64(const json::ObjectView& object, std::string_view key);
Uuid requiredUuid(const json::ObjectView& object, std::string_view key);
std::optional<Uuid> optionalUuid(const json::ObjectView& object, std::string_view key);

}  // namespace vqsync
