// The Mac's long-lived sync identity: the P-256 key phones seal their requests to, and the
// 32-byte token that requests are checked against. Its JSON form is what the keyring keeps.
#pragma once

#include <string>
#include <string_view>

#include "bytes.hpp"
#include "common/user_facing_error.hpp"
#include "p256.hpp"

namespace vqsync {

class IdentityError : public raid::UserFacingError {
public:
    enum class Kind {
        invalidSavedIdentity,        // a stored identity that cannot be used
        missingConcurrentIdentity,   // another writer created the item, but it cannot be read back
    };
    explicit IdentityError(Kind kind);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

struct MacPairingIdentity {
    P256PrivateKey privateKey;
    SecretBytes token;   // 32 bytes

    // A fresh key and token from the system's secure generator.
    static MacPairingIdentity make();

    // {"privateKey": base64 of the 32-byte scalar, "token": base64}, compact.
    SecretBytes encode() const;
    // Fails with IdentityError::invalidSavedIdentity unless both keys are present, the key is
    // a valid scalar and the token has 32 bytes.
    static MacPairingIdentity decode(ByteView json);
};

}  // namespace vqsync
