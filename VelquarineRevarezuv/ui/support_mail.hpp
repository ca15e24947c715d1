// The prepared support e-mail: a mailto link carrying a subject and a body, and the same
// report as plain text for people with no mail program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vq {

inline constexpr std::string_view kSupportEmailAddress = "support@brimwellpath.com";

// "mailto:" + the address + "?subject=…&body=…". Every byte of the values but the
// unreserved characters (letters, digits, "-", ".", "_", "~") is percent-encoded, so a
// report holding "&", "=", "+" or "#" reaches the mail program whole. Nothing when the parts
// cannot form a link (an empty address).
std::optional<std::string> supportMailURL(std::string_view subject, std::string_view body,
                                          std::string_view address = kSupportEmailAddress);

// "To: " + address + "\nSubject: " + subject + "\n" + body, with subject and body read back
// from the link's query: the first item named exactly "subject", the first named exactly
// "body", empty when missing. A link whose query cannot be split (a broken percent-escape)
// has no items.
std::string supportReportText(std::string_view mailURL, std::string_view address = kSupportEmailAddress);

// Percent-encodes every byte but the unreserved characters.
std::string percentEncode(std::string_view text);
// Decodes %XX escapes; nothing on a malformed escape.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace vq
