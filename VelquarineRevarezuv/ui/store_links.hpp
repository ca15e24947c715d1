// Fixed web addresses of the maker, the phone edition's store page and the game's launcher.
#pragma once

#include <string>
#include <string_view>

namespace vq {

// The phone edition's App Store page tagged with a campaign name ("mac-help", "mac-account",
// "mac-sidebar", "teamcard"): letters, digits and hyphens, inserted unchanged.
std::string appStoreURL(std::string_view campaign);

inline constexpr std::string_view kSupportPageURL = "https://brimwellpath.com/support.html";
// Where a newer release is downloaded from.
inline constexpr std::string_view kDownloadPageURL = "https://brimwellpath.com/#mac";
// The launcher maker's public download page.
inline constexpr std::string_view kPlariumPlayDownloadURL = "https://plarium.com/en/plarium-play/";

}  // namespace vq
