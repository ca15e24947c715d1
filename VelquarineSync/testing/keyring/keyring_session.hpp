// For tests run through run_in_keyring_session.sh: why the private keyring session is not
// there, or nothing when it is. Tests skip with the reason.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vqsync::testing {

inline std::optional<std::string> keyringSessionMissing() {
    if (const char* why = std::getenv("VQ_KEYRING_UNAVAILABLE")) return std::string("needs gnome-keyring-daemon: ") + why;
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
        return "needs a private D-Bus session with gnome-keyring-daemon; run it through ctest";
    return std::nullopt;
}

}  // namespace vqsync::testing
