/*
 * Converts sync records to and from compact JSON. Writers build json::Object trees and pass them
 * to json::write, except replies, which are appended by hand. That way a capture's JSON, cached
 * once per ReplyCapture through call_once, is pasted in rather than rebuilt. Readers parse a
 * json::Document in place through decodeDocument and hand its root object to a decoder that copies
 * out what it keeps. The field readers turn bad base64 or UUID text into a json::DecodeError that
 * names the key.
 */
#include "sync_records.hpp"

#include "base64.hpp"

namespace vqsync {

namespace {

// Writing a string value yields its quoted and escaped JSON form, ready to paste after a key.
std::string jsonQuoted(std::string_view text) { return json::write(json::Value(text)); }

// Reads the text in place, without building a tree: the records copy out what they keep
// before the document goes.
template <class Decode>
auto decodeDocument(std::string_view text, std::string_view what, Decode&& decode) {
    const json::Document document(text);
    // The root must be an object; the decoder runs while the document is still alive.
    return decode(json::view::asObject(document.root(), what));
}

[[noreturn]] void badField(std::string_view key, std::string_view form) {
    // For example, badField("token", "base64 text") throws with the text "token" (in quotes) must
    // be base64 text.
    throw json::DecodeError("\"" + std::string(key) + "\" must be " + std::string(form) + ".");
}

json::Value encodeCredential(const PairedCredential& credential) {
    json::Object object;
    object.add("deviceID", credential.deviceID.text());
    object.add("token", base64Encode(credential.token));
    return object;
}

PairedCredential decodeCredential(const json::ObjectView& object) {
    // Braced initialisation evaluates left to right, so a bad deviceID is reported before a bad
    // token.
    return {requiredUuid(object, "deviceID"), requiredSecretBase64(object, "token")};
}

SyncReply decodeReply(const json::ObjectView& object) {
    SyncReply reply;
    if (const auto snapshot = json::view::optionalObject(object, "snapshot"))
        reply.snapshot = ReplyCapture::make(raid::decodeAccountSnapshot(*snapshot));
    reply.message = json::view::optionalString(object, "message");
    if (const auto credential = json::view::optionalObject(object, "pairingCredential"))
        reply.pairingCredential = decodeCredential(*credential);
    return reply;
}

// Written by hand around the capture's JSON, which is made once per capture, not per reply.
void appendJson(std::string& out, const SyncReply& reply) {
    // out may already hold text, as in toJson(Response), so start marks where this object's brace
    // goes.
    const std::size_t start = out.size();
    out += '{';
    const auto separate = [&] {
        // A comma goes in only once something follows the brace. For example, a reply with only a
        // message gives {"message":"..."}, while a capture plus a message gets one comma between
        // them.
        if (out.size() > start + 1) out += ',';
    };
    if (reply.snapshot) {
        out += "\"snapshot\":";
        // The cached capture JSON is inserted as it is, without being parsed or re-encoded.
        out += reply.snapshot->json();
    }
    if (reply.message) {
        separate();
        out += "\"message\":" + jsonQuoted(*reply.message);
    }
    if (reply.pairingCredential) {
        separate();
        out += "\"pairingCredential\":" + json::write(encodeCredential(*reply.pairingCredential));
    }
    out += '}';
}

// Used only to size the reserve, so a reply with a capture avoids regrowing its string.
std::size_t captureSize(const SyncReply& reply) { return reply.snapshot ? reply.snapshot->json().size() : 0; }

}  // namespace

Bytes requiredBase64(const json::ObjectView& object, std::string_view key) {
    auto bytes = base64Decode<Bytes>(json::view::requiredString(object, key));
    if (!bytes) badField(key, "base64 text");
    return std::move(*bytes);
}

SecretBytes requiredSecretBase64(const json::ObjectView& object, std::string_view key) {
    auto bytes = base64Decode<SecretBytes>(json::view::requiredString(object, key));
    if (!bytes) badField(key, "base64 text");
    return std::move(*bytes);
}

Uuid requiredUuid(const json::ObjectView& object, std::string_view key) {
    auto uuid = Uuid::parse(json::view::requiredString(object, key));
    if (!uuid) badField(key, "a UUID");
    // A key that is present but holds text that is not a UUID throws instead of being skipped.
    return *uuid;
}

std::optional<Uuid> optionalUuid(const json::ObjectView& object, std::string_view key) {
    const auto text = json::view::optionalString(object, key);
    // An absent key gives nullopt; malformed text below still throws.
    if (!text) return std::nullopt;
    auto uuid = Uuid::parse(*text);
    if (!uuid) badField(key, "a UUID");
    return uuid;
}

const std::string& ReplyCapture::json() const {
    // The first caller encodes and any concurrent callers wait; every later call returns the same
    // cached string.
    std::call_once(encoded_, [this] { json_ = json::write(raid::encode(snapshot_)); });
    return json_;
}

bool operator==(const SyncReply& a, const SyncReply& b) {
    // Two present captures compare by snapshot value, not by pointer. Otherwise the pointers
    // compare, which is true only when both are empty.
    const bool sameSnapshot = a.snapshot && b.snapshot ? a.snapshot->snapshot() == b.snapshot->snapshot()
                                                       : a.snapshot == b.snapshot;
    return sameSnapshot && a.message == b.message && a.pairingCredential == b.pairingCredential;
}

std::string toJson(const RequestEnvelope& envelope) {
    json::Object object;
    object.add("encapsulatedKey", base64Encode(envelope.encapsulatedKey));
    object.add("ciphertext", base64Encode(envelope.ciphertext));
    return json::write(object);
}

std::string toJson(const Request& request) {
    json::Object object;
    object.add("version", request.version);
    object.add("token", base64Encode(request.token));
    object.add("nonce", request.nonce.text());
    // registrationID is written only when present.
    if (request.registrationID) object.add("registrationID", request.registrationID->text());
    return json::write(object);
}

std::string toJson(const PairedCredential& credential) { return json::write(encodeCredential(credential)); }

std::string toJson(const SyncReply& reply) {
    std::string out;
    // The extra 256 bytes are only a guess for the other fields; a longer message just grows the
    // string.
    out.reserve(captureSize(reply) + 256);
    appendJson(out, reply);
    return out;
}

std::string toJson(const Response& response) {
    std::string out;
    out.reserve(captureSize(response.reply) + 512);
    // Produces {"nonce":"…","reply":{…}}, with the reply appended in place by appendJson.
    out += "{\"nonce\":" + jsonQuoted(response.nonce.text()) + ",\"reply\":";
    appendJson(out, response.reply);
    out += '}';
    return out;
}

RequestEnvelope parseRequestEnvelope(std::string_view text) {
    return decodeDocument(text, "request envelope", [](const json::ObjectView& object) {
        return RequestEnvelope{requiredBase64(object, "encapsulatedKey"), requiredBase64(object, "ciphertext")};
    });
}

Request parseRequest(std::string_view text) {
    return decodeDocument(text, "request", [](const json::ObjectView& object) {
        Request request;
        request.version = json::view::requiredInt64(object, "version");
        request.token = requiredSecretBase64(object, "token");
        request.nonce = requiredUuid(object, "nonce");
        request.registrationID = optionalUuid(object, "registrationID");
        return request;
    });
}

PairedCredential parsePairedCredential(std::string_view text) {
    return decodeDocument(text, "pairing credential", decodeCredential);
}

SyncReply parseSyncReply(std::string_view text) { return decodeDocument(text, "sync reply", decodeReply); }

Response parseResponse(std::string_view text) {
    return decodeDocument(text, "response", [](const json::ObjectView& object) {
        // Here the reply is a required nested object, whereas parseSyncReply reads a reply as the
        // root.
        return Response{requiredUuid(object, "nonce"), decodeReply(json::view::requiredObject(object, "reply"))};
    });
}

}  // namespace vqsync
