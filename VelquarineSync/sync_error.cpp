#include "sync_error.hpp"

namespace vqsync {

SyncError SyncError::invalidCode() {
    return {Kind::invalidCode, "That connection code is invalid. Copy a new code from the Mac revarezuv."};
}

SyncError SyncError::unauthorized() {
    return {Kind::unauthorized, "The Mac connection has been revoked. Pair again with a new connection code."};
}

SyncError SyncError::timeout() {
    return {Kind::timeout,
            "The Mac did not respond. Open the revarezuv and connect both devices to the same local network."};
}

SyncError SyncError::invalidMessage() {
    return {Kind::invalidMessage, "The Mac sent an invalid sync response. Your roster was not changed."};
}

}  // namespace vqsync
