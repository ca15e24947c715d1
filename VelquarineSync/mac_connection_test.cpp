/*
 * Tests MacConnection's connection codes: the text built by code(), read back by parse(), and the
 * JSON stored form from toJson and parseMacConnection. CodeFixture supplies a fixed key, a fixed
 * 32-byte token and their base64 texts, and builds query strings from the five items so a test can
 * swap one item for a bad value. Accepted inputs must round-trip to an equal MacConnection, and
 * refused ones must fail with the invalid-code kind of SyncError through expectInvalidCode. The
 * stored-form test shows which fields live only in JSON and how enrollment sets the code's
 * version.
 */
#include "mac_connection.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "base64.hpp"
#include "json/json.hpp"
#include "p256.hpp"
#include "sync_error.hpp"
#include "testing/sync_error_kind.hpp"

namespace vqsync {
namespace mac_connection_test {

// A fixed public key whose base64 holds a "+", so the tests see how plus signs are read.
Bytes keyWithPlusSign() {
    // Tries the scalars 1, 2, 3 and so on as 32-byte big-endian private keys, and returns the
    // first derived 64-byte public key whose base64 holds a plus, so every run uses the same key.
    for (std::uint8_t scalar = 1;; ++scalar) {
        Bytes raw(32, 0);
        raw.back() = scalar;
        Bytes key = P256PrivateKey::fromRaw(raw).publicKey().raw();
        if (base64Encode(key).find('+') != std::string::npos) return key;
    }
}

struct CodeFixture {
    Bytes key = keyWithPlusSign();
    SecretBytes token = copyBytes<SecretBytes>(Bytes(32, 0x5A));
    // keyText and tokenText read key and token, so they must stay declared after them; 64 bytes
    // encode to 88 characters and 32 bytes to 44, as the second test checks.
    std::string keyText = base64Encode(key);
    std::string tokenText = base64Encode(token);

    std::string code(const std::string& query) const { return "velquarine-sync://connect?" + query; }
    std::string items(const std::string& host = "MacBook.local", const std::string& port = "47167") const {
        // Version 1 with the items in the order code() writes them; host and port are spliced in
        // unescaped so tests can pass malformed values.
        return "v=1&host=" + host + "&port=" + port + "&key=" + keyText + "&token=" + tokenText;
    }
};

// Expects the call to fail with the invalid-code kind of SyncError, as read by
// testing::syncErrorKind.
void expectInvalidCode(auto&& call) { EXPECT_EQ(testing::syncErrorKind(call), SyncError::Kind::invalidCode); }

TEST(MacConnection, HostsAreLocalNamesOrPrivateIPv4) {
    const CodeFixture f;
    const char* accepted[] = {"192.168.1.20", "10.0.0.5",    "127.0.0.1",     "169.254.3.4", "172.16.0.1",
                              "172.31.255.255", "0.local", "MacBook.local", "localhost", "my-mac.local"};
    for (const char* host : accepted) {
        SCOPED_TRACE(host);
        // Each accepted host must survive make, code and parse unchanged.
        const MacConnection connection = MacConnection::make(host, 47167, f.key, f.token, false);
        EXPECT_EQ(MacConnection::parse(connection.code()), connection);
    }
    const std::string refused[] = {
        "192.169.1.20", "172.32.0.1", "172.15.0.1", "10.0.0", "10.0..1", "10.0.0.1.", "10.0.0.256", "8.8.8.8",
        "MacBook.LOCAL", "LocalHost", "mac_book.local", "m\xc3\xa4" "c.local", "local", "mac.local.",
        "010.0.0.1",    // read as octal by resolvers: 8.0.0.1
        "10.0.0.01", "192.168.001.1", "0x7f.0.0.1", "127.1", "",
        std::string(248, 'a') + ".local",   // 254 bytes
    };
    for (const std::string& host : refused) {
        SCOPED_TRACE(host);
        // Refused hosts must fail both when built directly and when read from a code, so the host
        // checks hold on both paths.
        expectInvalidCode([&] { MacConnection::make(host, 47167, f.key, f.token, false); });
        expectInvalidCode([&] { MacConnection::parse(f.code(f.items(host))); });
    }
    // The limit is exact: 247 letters plus ".local" is 253 bytes and is accepted, while one more
    // letter is refused above.
    EXPECT_NO_THROW(MacConnection::make(std::string(247, 'a') + ".local", 1, f.key, f.token, false)) << "253 bytes";
}

TEST(MacConnection, CodeTextHasTheFiveItemsInOrder) {
    const CodeFixture f;
    // An enrollment connection with a device id: enrollment writes version 2 instead of 1, and the
    // id must not appear in the code text.
    const MacConnection connection =
        MacConnection::make("192.168.1.20", 47167, f.key, f.token, true, Uuid::parse("6BA7B810-9DAD-11D1-80B4-00C04FD430C8"));
    EXPECT_EQ(connection.enrollment, true);
    EXPECT_EQ(connection.code(), "velquarine-sync://connect?v=2&host=192.168.1.20&port=47167&key=" + f.keyText +
                                     "&token=" + f.tokenText);
    EXPECT_EQ(f.keyText.size(), 88u);
    EXPECT_EQ(f.tokenText.size(), 44u);
    // The device id stays out of the code; parsing never sets it.
    const MacConnection parsed = MacConnection::parse(connection.code());
    EXPECT_FALSE(parsed.deviceID);
    EXPECT_EQ(parsed.enrollment, true);
    // Passing false for enrollment leaves it unset rather than false.
    EXPECT_EQ(MacConnection::make("localhost", 1, f.key, f.token, false).enrollment, std::nullopt);
}

TEST(MacConnection, ParsesCodesAsPhonesReceiveThem) {
    const CodeFixture f;
    const MacConnection expected = MacConnection::make("MacBook.local", 47167, f.key, f.token, false);
    // The same five items in another order; parse must not depend on position.
    const std::string reordered = "token=" + f.tokenText + "&port=47167&key=" + f.keyText + "&host=MacBook.local&v=1";
    std::string escaped = f.items();   // percent-escapes decode, a "+" stays a plus sign
    // Swaps the 12 characters "host=MacBook" for a percent-escaped spelling that decodes back to
    // the same host name.
    escaped.replace(escaped.find("host=MacBook"), 12, "host=Mac%42ook");
    // Besides trimmed white space, Unicode included, leading zeros in the port are read as
    // decimal, so 047167 is 47167, with any count of zeros; a slash before the query and a
    // trailing fragment are ignored.
    const std::string accepted[] = {
        f.code(f.items()),
        "  " + f.code(f.items()) + " \n",
        // Unicode white space as messages and notes carry it: no-break and ideographic spaces,
        // a line separator, a next-line character.
        "\u00A0\u3000" + f.code(f.items()) + "\u2028\u0085\u202F",
        f.code(f.items("MacBook.local", "047167")),
        f.code(f.items("MacBook.local", "00000000000000000047167")),
        f.code(reordered),
        f.code(escaped),
        "velquarine-sync://connect/?" + f.items(),
        f.code(f.items()) + "#shown-on-screen",
    };
    for (const std::string& code : accepted) {
        SCOPED_TRACE(code);
        EXPECT_EQ(MacConnection::parse(code), expected);
    }
}

TEST(MacConnection, RefusesEveryMalformedCode) {
    const CodeFixture f;
    const std::string items = f.items();
    // Replaces only the first occurrence of from in the valid items and wraps the result as a full
    // code; each from must appear in items for find to succeed.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = items;
        text.replace(text.find(from), from.size(), to);
        return f.code(text);
    };
    Bytes offCurve = f.key;
    // Flips the lowest bit of the last Y byte, which the test expects to leave the point off the
    // curve.
    offCurve.back() ^= 1;
    Bytes prefixed = {0x04};
    // Prepends the 0x04 format byte, giving 65 bytes where the code must hold the 64-byte raw
    // form.
    prefixed.insert(prefixed.end(), f.key.begin(), f.key.end());
    // Each case changes one thing in an otherwise valid code. The padded case shows that the
    // 4096-byte limit applies to the text before white space is trimmed, and the "plus read as
    // space" case shows that an escaped space in the key is not taken for a plus.
    const struct {
        const char* name;
        std::string code;
    } cases[] = {
        {"sixth item", f.code(items + "&extra=1")},
        {"a name twice", replaced("v=1", "host=MacBook.local")},
        {"four items", replaced("v=1&", "")},
        {"no query", "velquarine-sync://connect"},
        {"empty query", "velquarine-sync://connect?"},
        {"version 3", replaced("v=1", "v=3")},
        {"version without value", replaced("v=1", "v")},
        {"port 0", replaced("port=47167", "port=0")},
        {"port 65536", replaced("port=47167", "port=65536")},
        {"port 65536 after zeros", replaced("port=47167", "port=00065536")},
        {"port overflowing 32 bits", replaced("port=47167", "port=4294967296")},
        {"port of zeros", replaced("port=47167", "port=00000")},
        {"no port", replaced("port=47167", "port=")},
        {"zero-width space around", "\u200B" + f.code(items)},
        {"port with sign", replaced("port=47167", "port=+47167")},
        {"token of 31 bytes", replaced(f.tokenText, base64Encode(Bytes(31, 1)))},
        {"token without padding", replaced(f.tokenText, f.tokenText.substr(0, 43))},
        {"key off the curve", replaced(f.keyText, base64Encode(offCurve))},
        {"key with a format prefix", replaced(f.keyText, base64Encode(prefixed))},
        {"plus read as space", replaced(f.keyText, std::string(f.keyText).replace(f.keyText.find('+'), 1, "%20"))},
        {"other scheme", "velquarine://connect?" + items},
        {"scheme in capitals", "VELQUARINE-SYNC://connect?" + items},
        {"other host", "velquarine-sync://pair?" + items},
        {"no authority", "velquarine-sync:connect?" + items},
        {"space inside", replaced("host=", "host= ")},
        {"broken escape", replaced("host=MacBook", "host=Mac%4")},
        {"longer than 4096 bytes", std::string(4000, ' ') + f.code(items) + std::string(100, ' ')},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectInvalidCode([&] { MacConnection::parse(c.code); });
    }
    // Besides the kind, the exact user-facing message is fixed.
    EXPECT_THAT([] { MacConnection::parse("velquarine-sync://connect"); },
                ::testing::ThrowsMessage<SyncError>(
                    ::testing::StrEq("That connection code is invalid. Copy a new code from Velquarine.")));
}

TEST(MacConnection, StoredFormKeepsWhatTheCodeLeavesOut) {
    const CodeFixture f;
    MacConnection connection = MacConnection::make("localhost", 47167, f.key, f.token, false,
                                                   Uuid::parse("6ba7b810-9dad-11d1-80b4-00c04fd430c8"));
    const std::string stored = toJson(connection);
    // The device id lives only in the stored form, and it is written in capitals although it was
    // parsed from lowercase text.
    EXPECT_THAT(stored, ::testing::HasSubstr(R"("deviceID":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8")"));
    // An unset enrollment leaves no key at all in the JSON.
    EXPECT_THAT(stored, ::testing::Not(::testing::HasSubstr("enrollment")));
    EXPECT_EQ(parseMacConnection(stored), connection);

    // A stored "enrollment": false is kept as read, but its code says version 1, which
    // parses back without enrollment: a different connection.
    json::Value document = json::parse(stored);
    // The field is added by hand, since make never yields a false enrollment.
    document.object().add("enrollment", false);
    const MacConnection decoded = parseMacConnection(json::write(document));
    EXPECT_EQ(decoded.enrollment, false);
    EXPECT_THAT(decoded.code(), ::testing::StartsWith("velquarine-sync://connect?v=1&"));
    // A round trip through the code loses the false value: version 1 parses as unset, so the two
    // connections differ.
    const MacConnection reparsed = MacConnection::parse(decoded.code());
    EXPECT_EQ(reparsed.enrollment, std::nullopt);
    EXPECT_NE(reparsed, decoded);

    // A stored record with a port above 65535 and an empty key and token fails with
    // json::DecodeError, not with the invalid-code SyncError.
    EXPECT_THROW(parseMacConnection(R"({"host":"localhost","port":70000,"publicKey":"","token":""})"), json::DecodeError);
}

}  // namespace mac_connection_test
}  // namespace vqsync
