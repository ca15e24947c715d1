// The Mac's registry of paired phones and the judge of every request's token. It accepts a
// paired phone's credential token (of which it keeps only the SHA-256 digest), the Mac
// identity's own token, and a setup token valid for 600 s; a phone that presents one of the
// last two with a registration id of its own is registered and issued a credential.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bytes.hpp"
#include "sync_records.hpp"
#include "uuid.hpp"

namespace vqsync {

inline constexpr std::size_t kMaxPairedPhones = 64;
inline constexpr std::size_t kPairedPhonesJsonLimit = 32768;
inline constexpr double kEnrollmentLifetime = 600;   // seconds
inline constexpr std::string_view kRegistryFullSentence = "Remove an unused phone in Account & Sync, then connect again.";

// Seconds from 1970-01-01 to 2001-01-01 (UTC): the stored registry counts from the latter.
inline constexpr double kReferenceDateOffset = 978307200;

struct PairedDevice {
    Uuid id;              // the registration id the phone sent
    double pairedAt = 0;  // seconds since 1970
    Bytes tokenDigest;    // SHA-256 of the phone's credential token

    friend bool operator==(const PairedDevice&, const PairedDevice&) = default;
};

// A compact JSON array of {"id", "pairedAt" (seconds since 2001), "tokenDigest"}.
std::string encodePairedDevices(const std::vector<PairedDevice>& devices);
// Fails with json::DecodeError when the text is not such an array. Checks form only.
std::vector<PairedDevice> decodePairedDevices(std::string_view json);

class PairingAuthority {
public:
    // Stores the encoded records; called under the authority's lock, so it must not call
    // back into the authority. A failure leaves the authority as it was.
    using Persist = std::function<void(std::string_view json)>;

    struct Access {
        std::optional<PairedCredential> credential;   // the reply is to carry it
    };

    // A setup token and the moment (seconds since 1970) it stops being accepted.
    struct Enrollment {
        SecretBytes token;
        double expiresAt = 0;
    };

    // Fails with SyncError::invalidMessage for a legacy token that is not 32 bytes, stored
    // records over 32768 bytes, more than 64 records, two with one id or a digest that is not
    // 32 bytes; with json::DecodeError when the stored records are not an array of records.
    PairingAuthority(SecretBytes legacyToken, std::optional<std::string_view> storedRecords, Persist persist);

    // The setup token valid at `now`: the current one while it lives, else a new one.
    SecretBytes enrollmentToken(double now);
    Enrollment enrollment(double now);
    // Runs each time a setup token handed out stops being accepted before its time (a revoke
    // drops it), on the thread that dropped it, after the lock is released: whoever shows the
    // token can show a new one at once. Expiry is not reported; `expiresAt` tells it.
    void setEnrollmentCancelled(std::function<void()> cancelled);
    std::vector<PairedDevice> pairedDevices() const;
    // Forgets one phone and drops the setup token shown so far; fails with persist's error.
    void revoke(const Uuid& id);
    // Fails with SyncError::unauthorized, SyncError::unavailable (64 phones paired), or the
    // error of persist.
    Access authorize(ByteView token, const std::optional<Uuid>& registrationID, double now);

private:
    PairedCredential credentialFor(const Uuid& id) const;

    mutable std::mutex lock_;
    const SecretBytes legacyToken_;
    std::vector<PairedDevice> records_;
    Persist persist_;
    std::optional<Enrollment> enrollment_;
    std::function<void()> enrollmentCancelled_;
};

}  // namespace vqsync
