// The installed version and build as the screens, the update check and reports show them.
#pragma once

#include <optional>
#include <string>

namespace vq {

// A missing entry reads as "0.0.0" (version) or "0" (build).
std::string appVersion();
std::string appBuild();

// The same rules over given entries (an empty text counts as missing).
std::string versionOrDefault(const std::optional<std::string>& entry);
std::string buildOrDefault(const std::optional<std::string>& entry);

// The operating system as reports name it, Linux named once: "Debian GNU/Linux 12 (bookworm),
// kernel 6.1.0-18-amd64", "Ubuntu 24.04 LTS, Linux kernel 6.8.0-31-generic". From the
// distribution's own name (empty when it has none) and the kernel's release.
std::string operatingSystemVersionString(const std::string& distribution, const std::string& kernel);
std::string operatingSystemVersionString();

// "Velquarine 1.2.3 (Build 45) · " followed by the system's version text: the first line of
// failure reports and the help page's version line.
std::string productVersionLine(const std::string& version, const std::string& build, const std::string& system);
std::string productVersionLine();

}  // namespace vq
