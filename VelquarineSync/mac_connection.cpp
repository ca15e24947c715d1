/*
 * Reads and writes the connection code a phone uses to reach the Mac's sync listener, and the JSON
 * form in which a phone stores a connection. `parse` hands the text to `parseCode`, which trims it
 * and checks the URI grammar with `splitUri`. It then takes exactly five query items,
 * percent-decodes them and checks version, port, key and token before `MacConnection::make`
 * validates the host, port, token size and public key. `code` writes the same five items back,
 * with `percentEncode` applied to the host. `toJson` and `parseMacConnection` also carry
 * `deviceID` and `enrollment`, and they check only the form.
 */
#include "mac_connection.hpp"

#include <array>
#include <charconv>
#include <vector>

#include "base64.hpp"
#include "clanboss/bounded_text.hpp"
#include "json/json.hpp"
#include "p256.hpp"
#include "sync_error.hpp"
#include "sync_protocol.hpp"
#include "sync_records.hpp"

namespace vqsync {

namespace {

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHexDigit(char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Always returns at least one piece: "" gives one empty piece and "a..b" gives "a", "", "b". In
// `parseCode` an empty query therefore still counts as one item.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

// A decimal number of at most `maxDigits` digits, nothing else.
std::optional<unsigned> decimal(std::string_view text, std::size_t maxDigits) {
    // The length bound does the range work for callers: with maxDigits 3, "255" passes and "0255"
    // is refused before parsing.
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring every character to be consumed and the first to be a digit means a sign, a
    // trailing letter or a space makes the whole text fail.
    if (error != std::errc() || end != text.data() + text.size() || !isAsciiDigit(text.front())) return std::nullopt;
    return value;
}

// --- RFC 3986 character classes ---

bool isUnreserved(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

bool isSubDelimiter(char c) {
    switch (c) {
        case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',': case ';': case '=':
            return true;
        default:
            return false;
    }
}

// Every character is unreserved, a sub-delimiter, one of `extra`, or part of a %HH escape.
bool isEncodedText(std::string_view text, std::string_view extra) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // An escape needs two hex digits after '%', so a "%" or "%4" at the end of the text
            // fails.
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return false;
            i += 2;
        } else if (!isUnreserved(c) && !isSubDelimiter(c) && extra.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];   // "+" stays a plus sign
            continue;
        }
        unsigned value = 0;
        // The `ptr` check demands that both characters were consumed as hex, so "%4G" fails. Two
        // digits keep the value at 0xFF or below.
        if (i + 2 >= text.size() ||
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr != text.data() + i + 3)
            return std::nullopt;
        // Decoding runs after the query was split, so an escaped "%26" becomes '&' inside a value
        // without starting a new item.
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

std::string percentEncode(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Hosts that passed `make` use only letters, digits, '-' and '.', so for them nothing is
        // escaped.
        if (isUnreserved(c) || c == '+' || c == '/' || c == '=') {
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            // Each byte other than those kept becomes an uppercase escape, for example byte 0xC3
            // becomes "%C3".
            out += {'%', kDigits[byte >> 4], kDigits[byte & 0x0F]};
        }
    }
    return out;
}

struct UriParts {
    std::string_view scheme;
    std::string_view host;
    std::optional<std::string_view> query;
};

// The parts of an absolute URI with an authority, each checked against its grammar.
std::optional<UriParts> splitUri(std::string_view text) {
    UriParts parts;
    const std::size_t colon = text.find(':');
    // The scheme must be non-empty and start with a letter, so ":x" and "1a:x" are refused.
    if (colon == std::string_view::npos || colon == 0 || !isAsciiLetter(text[0])) return std::nullopt;
    parts.scheme = text.substr(0, colon);
    for (const char c : parts.scheme)
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;

    std::string_view rest = text.substr(colon + 1);
    if (!rest.starts_with("//")) return std::nullopt;
    rest.remove_prefix(2);

    // The authority runs up to the first '/', '?' or '#'. When there is none, npos is clamped to
    // the size so the authority takes the rest.
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    std::string_view authority = rest.substr(0, authorityEnd);
    rest.remove_prefix(authorityEnd);

    // Everything before the last '@' is user information: it is checked and then dropped, and it
    // never reaches `host`.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        if (!isEncodedText(authority.substr(0, at), ":")) return std::nullopt;
        authority.remove_prefix(at + 1);
    }
    // The last ':' starts the port. The port may be empty ("h:" passes) and is discarded, and a
    // bracketed IPv6 literal fails the host check below.
    if (const std::size_t portColon = authority.rfind(':'); portColon != std::string_view::npos) {
        for (const char c : authority.substr(portColon + 1))
            if (!isAsciiDigit(c)) return std::nullopt;
        authority = authority.substr(0, portColon);
    }
    if (!isEncodedText(authority, "")) return std::nullopt;
    parts.host = authority;

    // The fragment is cut off before the query is searched, so a '?' inside the fragment is never
    // read as a query.
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        if (!isEncodedText(rest.substr(hash + 1), ":@/?")) return std::nullopt;
        rest = rest.substr(0, hash);
    }
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
        parts.query = rest.substr(question + 1);
        if (!isEncodedText(*parts.query, ":@/?")) return std::nullopt;
        rest = rest.substr(0, question);
    }
    if (!isEncodedText(rest, ":@/")) return std::nullopt;
    return parts;
}

// A decimal number of any length (leading zeros are digits too) whose value fits 16 bits.
std::optional<std::uint16_t> codePortNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        if (!isAsciiDigit(c)) return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // The check runs after every digit, so the value never exceeds 655359 and cannot overflow.
        // "00080" gives 80, while "65536" is refused.
        if (value > 0xFFFF) return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

MacConnection parseCode(std::string_view text) {
    // The length limit applies to the untrimmed text, white space included.
    if (text.size() > kConnectionCodeLimit) throw SyncError::invalidCode();
    // A code copied out of a message or a note may come with any white space around it,
    // such as no-break spaces or a line separator.
    const auto uri = splitUri(raid::trimWhiteSpaceAndLineBreaks(text));
    // The URI's own host must equal the fixed connection host; the Mac's address travels in the
    // "host" query item instead.
    if (!uri || uri->scheme != kConnectionScheme || uri->host != kConnectionHost) throw SyncError::invalidCode();

    constexpr std::array<std::string_view, 5> kNames = {"v", "host", "port", "key", "token"};
    std::array<std::optional<std::string>, kNames.size()> values;
    const std::vector<std::string_view> items =
        uri->query ? split(*uri->query, '&') : std::vector<std::string_view>{};
    // Exactly five items are required, so "?v=1&host=a" fails here before any names are looked at.
    if (items.size() != kNames.size()) throw SyncError::invalidCode();
    for (const std::string_view item : items) {
        const std::size_t equals = item.find('=');
        const auto name = percentDecode(item.substr(0, equals));
        // An item without '=' is a name with an empty value, which later fails the checks for
        // version, port, key or token.
        const auto value = percentDecode(equals == std::string_view::npos ? "" : item.substr(equals + 1));
        if (!name || !value) throw SyncError::invalidCode();
        // Five items under the five names, each once: any other name, or a repeated one,
        // leaves one of the five unset or set twice.
        std::size_t slot = 0;
        while (slot < kNames.size() && kNames[slot] != *name) ++slot;
        if (slot == kNames.size() || values[slot]) throw SyncError::invalidCode();
        values[slot] = *value;
    }
    // Five items each filled a distinct slot, so all five values are set when this runs.
    const std::string& version = *values[0];
    const auto port = codePortNumber(*values[2]);
    auto key = base64Decode<Bytes>(*values[3]);
    auto token = base64Decode<SecretBytes>(*values[4]);
    // Only "1" and "2" are accepted, and "2" marks the token as an enrollment token.
    if ((version != "1" && version != "2") || !port || !key || !token) throw SyncError::invalidCode();
    return MacConnection::make(*values[1], *port, std::move(*key), std::move(*token), version == "2");
}

}  // namespace

bool MacConnection::isLocalIPv4(std::string_view host) {
    const std::vector<std::string_view> pieces = split(host, '.');
    if (pieces.size() != 4) return false;
    std::array<unsigned, 4> octets{};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto value = decimal(pieces[i], 3);
        // Refuses "256" on its value and "01" for its leading zero, while "0" on its own is
        // accepted; "1234" never gets past `decimal`'s three-digit limit.
        if (!value || *value > 255 || (pieces[i].size() > 1 && pieces[i][0] == '0')) return false;
        octets[i] = *value;
    }
    const unsigned a = octets[0], b = octets[1];
    return a == 10 || a == 127 || (a == 169 && b == 254) || (a == 172 && b >= 16 && b <= 31) ||
           (a == 192 && b == 168);
}

MacConnection MacConnection::make(std::string host, std::uint16_t port, Bytes publicKey, SecretBytes token,
                                  bool enrollment, std::optional<Uuid> deviceID) {
    const bool localIPv4 = isLocalIPv4(host);
    if (host.size() > kHostNameLimit) throw SyncError::invalidCode();
    for (const char c : host)
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '-' && c != '.') throw SyncError::invalidCode();
    // An IPv4 literal also passes the character check above, since it is made only of digits and
    // dots.
    if (!host.ends_with(".local") && host != "localhost" && !localIPv4) throw SyncError::invalidCode();
    if (port == 0 || token.size() != kTokenSize) throw SyncError::invalidCode();
    try {
        // The key is parsed only to validate it; the result is discarded and a CryptoError becomes
        // invalidCode.
        P256PublicKey::fromRaw(publicKey);
    } catch (const CryptoError&) {
        throw SyncError::invalidCode();
    }
    MacConnection connection;
    connection.host = std::move(host);
    connection.port = port;
    connection.publicKey = std::move(publicKey);
    connection.token = std::move(token);
    connection.deviceID = deviceID;
    // A connection without enrollment keeps the field unset rather than false, so codes of both
    // versions compare and store the same way.
    if (enrollment) connection.enrollment = true;
    return connection;
}

std::string MacConnection::code() const {
    std::string text(kConnectionScheme);
    text += "://";
    text += kConnectionHost;
    // Comparing the optional with true treats unset and false alike, and both write "v=1".
    text += enrollment == true ? "?v=2" : "?v=1";
    text += "&host=" + percentEncode(host);
    text += "&port=" + std::to_string(port);
    // `deviceID` is left out: the code carries only what `parseCode` reads back.
    text += "&key=" + base64Encode(publicKey);
    text += "&token=" + base64Encode(token);
    return text;
}

MacConnection MacConnection::parse(std::string_view text) { return parseCode(text); }

std::string toJson(const MacConnection& connection) {
    json::Object object;
    object.add("host", connection.host);
    object.add("port", static_cast<int>(connection.port));
    object.add("publicKey", base64Encode(connection.publicKey));
    object.add("token", base64Encode(connection.token));
    // The device ID and enrollment flag are written only in this stored form.
    if (connection.deviceID) object.add("deviceID", connection.deviceID->text());
    json::addOptional(object, "enrollment", connection.enrollment);
    return json::write(object);
}

MacConnection parseMacConnection(std::string_view text) {
    const json::Value document = json::parse(text);
    const json::Object& object = json::asObject(document, "connection");
    MacConnection connection;
    connection.host = json::requiredString(object, "host");
    const std::int64_t port = json::requiredInt64(object, "port");
    // The range is checked before narrowing, so 70000 is refused instead of wrapping. Port 0
    // passes here, although `make` would refuse it.
    if (port < 0 || port > 0xFFFF) throw json::DecodeError("\"port\" must be a port number.");
    connection.port = static_cast<std::uint16_t>(port);
    connection.publicKey = requiredBase64(object, "publicKey");
    connection.token = requiredSecretBase64(object, "token");
    connection.deviceID = optionalUuid(object, "deviceID");
    connection.enrollment = json::optionalBool(object, "enrollment");
    return connection;
}

}  // namespace vqsync
