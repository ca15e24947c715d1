/*
 * Joins the fixed store-page prefix, app identifier, provider identifier and campaign into one
 * link, in that order.
 */
#include "ui/store_links.hpp"

namespace vq {

namespace {
constexpr std::string_view kStorePage = "https://apps.apple.com/app/apple-store/id";
constexpr std::string_view kPhoneAppID = "6739204815";
constexpr std::string_view kProviderID = "128374650";
}  // namespace

std::string appStoreURL(std::string_view campaign) {
    std::string url;
    url.append(kStorePage).append(kPhoneAppID).append("?pt=").append(kProviderID);
    // The campaign is appended unescaped.
    url.append("&ct=").append(campaign).append("&mt=8");
    return url;
}

}  // namespace vq
