// The sync subsystem's error: one case per failure a user may see, what() its sentence.
#pragma once

#include <stdexcept>
#include <string>

#include "common/user_facing_error.hpp"

namespace vqsync {

class SyncError : public raid::UserFacingError {
public:
    enum class Kind { unavailable, invalidCode, unauthorized, timeout, invalidMessage };

    // A condition that carries its own sentence (the full phone registry, for one).
    static SyncError unavailable(const std::string& sentence) { return {Kind::unavailable, sentence}; }
    static SyncError invalidCode();
    static SyncError unauthorized();
    static SyncError timeout();
    static SyncError invalidMessage();

    Kind kind() const { return kind_; }

private:
    SyncError(Kind kind, const std::string& sentence) : UserFacingError(sentence), kind_(kind) {}
    Kind kind_;
};

// The caller gave up on an exchange before it ended; not a failure to show.
class SyncCancelled : public std::runtime_error {
public:
    SyncCancelled() : std::runtime_error("The sync exchange was cancelled.") {}
};

// A cryptographic operation failed: a key that is not a key, an opening that does not
// authenticate, a box of the wrong size.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vqsync
