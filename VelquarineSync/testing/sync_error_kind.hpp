// The kind of SyncError a call fails with, for table tests of the sync subsystem.
#pragma once

#include <gtest/gtest.h>

#include "sync_error.hpp"

namespace vqsync::testing {

// Records a test failure and gives `unavailable` when the call does not fail with a SyncError.
template <class Call>
SyncError::Kind syncErrorKind(Call&& call) {
    try {
        call();
    } catch (const SyncError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no SyncError";
    return SyncError::Kind::unavailable;
}

}  // namespace vqsync::testing
