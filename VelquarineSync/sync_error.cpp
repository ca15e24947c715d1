/*
 * Builds each fixed SyncError case from its kind and the one sentence a user sees, through the
 * private constructor that only these factories can reach.
 */
#include "sync_error.hpp"

namespace vqsync {

SyncError SyncError::invalidCode() {
    return {Kind::invalidCode, "That connection code is invalid. Copy a new code from Velquarine."};
}

SyncError SyncError::unauthorized() {
    return {Kind::unauthorized, "The connection to the computer has been revoked. Pair again with a new connection code."};
}

SyncError SyncError::timeout() {
    return {Kind::timeout,
            "The computer did not respond. Open Velquarine and connect both devices to the same local network."};
}

SyncError SyncError::invalidMessage() {
    // The kind lets callers branch without reading the sentence, which is only for display.
    return {Kind::invalidMessage, "The computer sent an invalid sync response. Your roster was not changed."};
}

}  // namespace vqsync
