/*
 * Keeps the registry of paired phones in memory and, through the caller's persist callback, in
 * storage, and judges the token on each request. authorize first hashes the token and compares it
 * against every stored digest. Failing that, it accepts the fixed legacy token or the live setup
 * token. With a registration id it then derives that phone's credential as an HMAC keyed by the
 * legacy token, so the same id always yields the same credential and nothing secret is stored.
 * Every change builds a new list, persists it and only then swaps it in, all under one mutex, so a
 * failed write changes nothing.
 */
#include "pairing_authority.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include "base64.hpp"
#include "common/sha256.hpp"
#include "hmac_sha256.hpp"
#include "json/json.hpp"
#include "sync_crypto.hpp"
#include "sync_error.hpp"
#include "sync_protocol.hpp"

namespace vqsync {

namespace {

// Eighteen characters ending in a space, before the registration id in the credential
// message. It must never change: a phone's credential is issued again from it and must equal
// the one whose digest was stored.
constexpr std::string_view kDeviceLabelPrefix = "Velquarine phone: ";
// Pins the prefix length, so any edit that changes the text's size stops the build.
static_assert(kDeviceLabelPrefix.size() == 18);

// Turns a token into the 32-byte SHA-256 of its raw bytes; only this digest is kept for a phone,
// never the credential token itself.
Bytes digestOf(ByteView token) {
    const raid::Sha256Digest digest = raid::sha256(asText(token));
    return Bytes(digest.begin(), digest.end());
}

}  // namespace

std::string encodePairedDevices(const std::vector<PairedDevice>& devices) {
    json::Array array;
    array.reserve(devices.size());
    for (const PairedDevice& device : devices) {
        json::Object object;
        object.add("id", device.id.text());
        // Stored as seconds since 2001: for example 1754000000 is written as 1754000000 −
        // 978307200 = 775692800.
        object.add("pairedAt", device.pairedAt - kReferenceDateOffset);
        object.add("tokenDigest", base64Encode(device.tokenDigest));
        array.emplace_back(std::move(object));
    }
    return json::write(json::Value(std::move(array)));
}

// Each field is read by name, so key order does not matter; limits on count, duplicate ids and
// digest length are left to the constructor.
std::vector<PairedDevice> decodePairedDevices(std::string_view text) {
    const json::Value document = json::parse(text);
    std::vector<PairedDevice> devices;
    for (const json::Value& element : json::asArray(document, "paired phones")) {
        const json::Object& object = json::asObject(element, "paired phone");
        // Adding the offset undoes the encoding, so 1.5 in storage becomes 978307201.5.
        devices.push_back({requiredUuid(object, "id"), json::requiredDouble(object, "pairedAt") + kReferenceDateOffset,
                           requiredBase64(object, "tokenDigest")});
    }
    return devices;
}

PairingAuthority::PairingAuthority(SecretBytes legacyToken, std::optional<std::string_view> storedRecords,
                                   Persist persist)
    : legacyToken_(std::move(legacyToken)), persist_(std::move(persist)) {
    // The legacy token keys every credential HMAC, so a token of the wrong size is refused before
    // anything is loaded.
    if (legacyToken_.size() != kTokenSize) throw SyncError::invalidMessage();
    if (!storedRecords) return;
    // The size is checked before parsing, so oversized text is refused without being parsed at
    // all.
    if (storedRecords->size() > kPairedPhonesJsonLimit) throw SyncError::invalidMessage();
    records_ = decodePairedDevices(*storedRecords);
    if (records_.size() > kMaxPairedPhones) throw SyncError::invalidMessage();
    std::set<std::string> ids;
    for (const PairedDevice& device : records_) {
        // A 32-byte digest is the SHA-256 size that digestOf produces; any other size could never
        // match a presented token.
        if (!ids.insert(device.id.text()).second || device.tokenDigest.size() != 32) throw SyncError::invalidMessage();
    }
}

SecretBytes PairingAuthority::enrollmentToken(double now) { return enrollment(now).token; }

PairingAuthority::Enrollment PairingAuthority::enrollment(double now) {
    const std::lock_guard guard(lock_);
    // The `!(now < expiresAt)` test makes the token stale at exactly its expiry. A token made at
    // 1000 expires at 1600: asking at 1599 returns it again, asking at 1600 makes a new one.
    if (!enrollment_ || !(now < enrollment_->expiresAt))
        enrollment_ = Enrollment{SyncCrypto::makeToken(), now + kEnrollmentLifetime};
    return *enrollment_;
}

void PairingAuthority::setEnrollmentCancelled(std::function<void()> cancelled) {
    const std::lock_guard guard(lock_);
    enrollmentCancelled_ = std::move(cancelled);
}

std::vector<PairedDevice> PairingAuthority::pairedDevices() const {
    const std::lock_guard guard(lock_);
    return records_;
}

// Persists even when the id is not registered, and still drops the setup token in that case.
void PairingAuthority::revoke(const Uuid& id) {
    std::function<void()> cancelled;
    {
        const std::lock_guard guard(lock_);
        std::vector<PairedDevice> remaining;
        std::copy_if(records_.begin(), records_.end(), std::back_inserter(remaining),
                     [&](const PairedDevice& device) { return device.id != id; });
        // Persisting before the assignment means a throwing persist leaves both records_ and
        // enrollment_ as they were.
        persist_(encodePairedDevices(remaining));
        records_ = std::move(remaining);
        // The listener is copied only when a setup token was actually out, so a revoke with no
        // token shown notifies no one.
        if (std::exchange(enrollment_, std::nullopt)) cancelled = enrollmentCancelled_;
    }
    // Outside the lock: the listener may well ask for the next token.
    if (cancelled) cancelled();
}

// Derives the credential as an HMAC-SHA256 under the legacy token of the prefix followed by the id
// text. Because it is deterministic, a known phone can be issued the same credential again without
// storing it.
PairedCredential PairingAuthority::credentialFor(const Uuid& id) const {
    std::string message(kDeviceLabelPrefix);
    message += id.text();
    return {id, hmacSha256(legacyToken_, asBytes(message))};
}

PairingAuthority::Access PairingAuthority::authorize(ByteView token, const std::optional<Uuid>& registrationID,
                                                     double now) {
    const std::lock_guard guard(lock_);
    const Bytes digest = digestOf(token);
    for (const PairedDevice& device : records_) {
        // A paired phone's own credential only grants a fetch; it never registers a phone or
        // issues a credential, even when a registration id is present.
        if (constantTimeEquals(device.tokenDigest, digest)) return {};   // a paired phone just fetches
    }
    const bool legacy = constantTimeEquals(token, legacyToken_);
    // Expiry is strict here as in enrollment: at exactly expiresAt the setup token is refused.
    const bool enrolling = enrollment_ && now < enrollment_->expiresAt && constantTimeEquals(token, enrollment_->token);
    if (!legacy && !enrolling) throw SyncError::unauthorized();
    // A valid legacy or setup token without a registration id grants a fetch only and writes
    // nothing.
    if (!registrationID) return {};

    PairedCredential credential = credentialFor(*registrationID);
    const auto known = std::find_if(records_.begin(), records_.end(),
                                    [&](const PairedDevice& device) { return device.id == *registrationID; });
    // An already registered id gets its credential again with no write; this also works when the
    // registry is full.
    if (known != records_.end()) return {std::move(credential)};
    if (records_.size() >= kMaxPairedPhones) throw SyncError::unavailable(std::string(kRegistryFullSentence));

    // The copy is persisted first and swapped in only after persist returns, so a failed write
    // leaves no half-added phone.
    std::vector<PairedDevice> updated = records_;
    updated.push_back({*registrationID, now, digestOf(credential.token)});
    persist_(encodePairedDevices(updated));
    records_ = std::move(updated);
    return {std::move(credential)};
}

}  // namespace vqsync
