/*
 * Checks the HPKE contexts against the base-mode P-256/SHA-256/AES-128-GCM known-answer vectors of
 * RFC 9180, which are read from a markdown copy of the vectors, and then round-trips the
 * AES-256-GCM suite, refuses malformed encapsulated keys and checks the accepted range of P-256
 * private scalars. readBaseVectors parses the file once per test into setup fields, encryptions
 * and exports, and the two known-answer tests drive the sender and the recipient from the same
 * parsed values.
 */
#include "hpke.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "sync_error.hpp"

namespace vqsync {
namespace hpke_test {

// Reads two hex digits at a time; an odd trailing digit is dropped, and a non-hex pair makes
// std::stoi throw.
Bytes hex(const std::string& text) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Copies any byte range, such as SecretBytes or std::string, into Bytes so that EXPECT_EQ compares
// like types.
template <class A>
Bytes plain(const A& bytes) {
    return Bytes(bytes.begin(), bytes.end());
}

// The base-mode section of the published vectors: its fields, the encryptions and the
// exported values, each a list of fields in file order. Hexadecimal values may wrap.
struct BaseVectors {
    // Only the setup fields are decoded from hex; the encryption and export blocks stay as text
    // because they also hold decimal fields ("sequence number", "L").
    std::map<std::string, Bytes> setup;
    std::vector<std::map<std::string, std::string>> encryptions;
    std::vector<std::map<std::string, std::string>> exports;
};

BaseVectors readBaseVectors() {
    std::ifstream file(std::string(VQ_SYNC_TEST_DATA) + "/rfc9180-a3-p256-sha256-aes128gcm.md");
    EXPECT_TRUE(file) << "the vector file is missing";
    BaseVectors vectors;
    // Sections advance only in file order: before, then Base Setup, then Encryptions, then
    // Exported; any other "### " heading after the start ends the read.
    enum { before, setup, encryptions, exports } section = before;
    std::map<std::string, std::string>* block = nullptr;
    std::map<std::string, std::string> setupText;
    std::string key, line;
    // A field is a name of letters, underscores and spaces, a colon, then zero or more lowercase
    // hex digits, so decimal values such as "sequence number: 0" also match; a continuation line
    // is hex alone, for values wrapped over several lines.
    const std::regex field(R"(^([A-Za-z_ ]+):\s*([0-9a-f]*)$)"), continuation(R"(^[0-9a-f]+$)");
    std::smatch match;
    // Setup fields go to one map; in the later sections fields go to the latest block, which stays
    // null until the first block opens, so earlier fields there are dropped.
    const auto current = [&]() -> std::map<std::string, std::string>* {
        return section == setup ? &setupText : block;
    };
    while (std::getline(file, line)) {
        if (line.starts_with("### Base Setup")) section = setup;
        else if (line.starts_with("#### Encryptions") && section == setup) section = encryptions;
        else if (line.starts_with("#### Exported") && section == encryptions) section = exports;
        else if (line.starts_with("### ") && section != before) break;
        if (section == before) continue;
        if (std::regex_match(line, match, field)) {
            key = match[1];
            // "sequence number" and "exporter_context" are the first field of each entry, so each
            // one opens a new block that collects the fields after it.
            if (section == encryptions && key == "sequence number") block = &vectors.encryptions.emplace_back();
            if (section == exports && key == "exporter_context") block = &vectors.exports.emplace_back();
            if (auto* target = current()) (*target)[key] = match[2];
        } else if (std::regex_match(line, continuation) && !key.empty() && current()) {
            (*current())[key] += line;
        } else {
            // Any other line, blank ones included, ends the field, so later hex-only lines cannot
            // extend it.
            key.clear();
        }
    }
    for (const auto& [name, value] : setupText) vectors.setup[name] = hex(value);
    return vectors;
}

TEST(Hpke, SenderMatchesTheKnownAnswerVectors) {
    const BaseVectors v = readBaseVectors();
    // These counts are those of the vector file; the loops below assume them.
    ASSERT_EQ(v.encryptions.size(), 6u);
    ASSERT_EQ(v.exports.size(), 3u);

    const P256PrivateKey recipient = P256PrivateKey::fromRaw(v.setup.at("skRm"));
    EXPECT_EQ(recipient.publicKey().uncompressed(), v.setup.at("pkRm"));
    const P256PrivateKey ephemeral = P256PrivateKey::fromRaw(v.setup.at("skEm"));
    HpkeSender sender = hpkeSetupBaseSender(P256PublicKey::fromUncompressed(v.setup.at("pkRm")), v.setup.at("info"),
                                            HpkeAead::aes128gcm, ephemeral);
    EXPECT_EQ(sender.encapsulatedKey, v.setup.at("enc"));
    EXPECT_EQ(plain(sender.context.key()), v.setup.at("key"));
    EXPECT_EQ(plain(sender.context.baseNonce()), v.setup.at("base_nonce"));
    EXPECT_EQ(plain(sender.context.exporterSecret()), v.setup.at("exporter_secret"));

    // Messages are sealed in sequence; the vectors list a few sequence numbers up to 256.
    std::size_t next = 0;
    // Every sequence number from 0 is sealed, even the ones the vectors do not list, because each
    // seal advances the context's nonce; the ciphertext is compared only when the number matches
    // the next listed entry, and an unlisted seal reuses that entry's plaintext and associated
    // data and is discarded.
    for (int sequence = 0; sequence <= 256 && next < v.encryptions.size(); ++sequence) {
        const auto& e = v.encryptions[next];
        const Bytes ciphertext = sender.context.seal(hex(e.at("pt")), hex(e.at("aad")));
        if (std::stoi(e.at("sequence number")) != sequence) continue;
        SCOPED_TRACE(sequence);
        EXPECT_EQ(ciphertext, hex(e.at("ct")));
        ++next;
    }
    // Fails if any listed sequence number beyond 256 was never reached.
    EXPECT_EQ(next, v.encryptions.size());

    for (const auto& e : v.exports) {
        SCOPED_TRACE(e.at("exporter_context"));
        // L is decimal, so std::stoul reads it directly rather than through hex.
        EXPECT_EQ(plain(sender.context.exportSecret(hex(e.at("exporter_context")), std::stoul(e.at("L")))),
                  hex(e.at("exported_value")));
    }
}

TEST(Hpke, RecipientOpensTheKnownAnswerCiphertexts) {
    const BaseVectors v = readBaseVectors();
    HpkeContext recipient = hpkeSetupBaseRecipient(v.setup.at("enc"), P256PrivateKey::fromRaw(v.setup.at("skRm")),
                                                   v.setup.at("info"), HpkeAead::aes128gcm);
    EXPECT_EQ(plain(recipient.key()), v.setup.at("key"));
    EXPECT_EQ(plain(recipient.exporterSecret()), v.setup.at("exporter_secret"));
    const auto& first = v.encryptions.at(0);
    // Opening without the associated data must fail, and the successful open right after it still
    // uses sequence number 0.
    EXPECT_THROW(recipient.open(hex(first.at("ct")), {}), CryptoError) << "the vectors carry associated data";
    EXPECT_EQ(recipient.open(hex(first.at("ct")), hex(first.at("aad"))), hex(first.at("pt")));
    // The failed attempt did not advance the sequence; the next ciphertext is number 1.
    const auto& second = v.encryptions.at(1);
    EXPECT_EQ(recipient.open(hex(second.at("ct")), hex(second.at("aad"))), hex(second.at("pt")));
}

TEST(Hpke, Aes256GcmSuiteRoundTripsAndAgreesOnExports) {
    const P256PrivateKey mac = P256PrivateKey::generate();
    const Bytes info = plain(std::string("request info"));
    HpkeSender sender = hpkeSetupBaseSender(mac.publicKey(), info, HpkeAead::aes256gcm);
    // The AES-256-GCM suite derives a 32-byte key.
    EXPECT_EQ(sender.context.key().size(), 32u);
    HpkeContext recipient = hpkeSetupBaseRecipient(sender.encapsulatedKey, mac, info, HpkeAead::aes256gcm);

    const Bytes first = sender.context.seal(plain(std::string("one"))), second = sender.context.seal({});
    EXPECT_EQ(recipient.open(first), plain(std::string("one")));
    // An empty plaintext still gives a ciphertext (the tag) that opens to empty bytes.
    EXPECT_EQ(recipient.open(second), Bytes{});
    const Bytes context = plain(std::string("ctx"));
    EXPECT_EQ(sender.context.exportSecret(context, 32), recipient.exportSecret(context, 32));
    // The exporter context changes the exported value.
    EXPECT_NE(sender.context.exportSecret(context, 32), sender.context.exportSecret({}, 32));

    // Another recipient key, other info, another suite, or an altered ciphertext: no opening.
    HpkeSender again = hpkeSetupBaseSender(mac.publicKey(), info, HpkeAead::aes256gcm);
    const Bytes sealed = again.context.seal(plain(std::string("secret")));
    const auto opens = [&](const P256PrivateKey& key, const Bytes& withInfo, HpkeAead aead, Bytes ciphertext) {
        try {
            hpkeSetupBaseRecipient(again.encapsulatedKey, key, withInfo, aead).open(ciphertext);
            return true;
        } catch (const CryptoError&) {
            return false;
        }
    };
    EXPECT_TRUE(opens(mac, info, HpkeAead::aes256gcm, sealed));
    EXPECT_FALSE(opens(P256PrivateKey::generate(), info, HpkeAead::aes256gcm, sealed));
    EXPECT_FALSE(opens(mac, {}, HpkeAead::aes256gcm, sealed));
    EXPECT_FALSE(opens(mac, info, HpkeAead::aes128gcm, sealed));
    // Flips the lowest bit of each byte in turn, tag bytes included; every single change must fail
    // to authenticate.
    for (std::size_t i = 0; i < sealed.size(); ++i) {
        Bytes altered = sealed;
        altered[i] ^= 0x01;
        EXPECT_FALSE(opens(mac, info, HpkeAead::aes256gcm, altered)) << "byte " << i;
    }
}

TEST(Hpke, RefusesEncapsulatedKeysThatAreNotUncompressedCurvePoints) {
    const P256PrivateKey mac = P256PrivateKey::generate();
    const Bytes good = P256PrivateKey::generate().publicKey().uncompressed();
    // Copies the valid point and applies one change to the copy.
    const auto changed = [&](auto change) {
        Bytes point = good;
        change(point);
        return point;
    };
    const struct {
        const char* name;
        Bytes point;
    } cases[] = {
        {"raw form without prefix", Bytes(good.begin() + 1, good.end())},
        {"compressed form", changed([](Bytes& p) { p.resize(33); p[0] = 0x02; })},
        {"hybrid prefix", changed([](Bytes& p) { p[0] = 0x06; })},
        {"off the curve", changed([](Bytes& p) { p[64] ^= 0x01; })},
        {"coordinates of all ones, above the field prime", changed([](Bytes& p) { std::fill(p.begin() + 1, p.end(), 0xFF); })},
        {"both coordinates zero", changed([](Bytes& p) { std::fill(p.begin() + 1, p.end(), 0x00); })},
        {"point at infinity", Bytes{0x00}},
        {"one byte too many", changed([](Bytes& p) { p.push_back(0); })},
        {"empty", Bytes{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each malformed point must be refused both by recipient setup and by the public-key
        // parser.
        EXPECT_THROW(hpkeSetupBaseRecipient(c.point, mac, {}, HpkeAead::aes256gcm), CryptoError);
        EXPECT_THROW(P256PublicKey::fromUncompressed(c.point), CryptoError);
    }
    // The unchanged point is accepted, so the failures above come from the changes alone.
    EXPECT_NO_THROW(hpkeSetupBaseRecipient(good, mac, {}, HpkeAead::aes256gcm));
}

TEST(P256, PrivateScalarsLieBetweenOneAndTheOrderLessOne) {
    // The test's value for the order of the P-256 group, big-endian.
    const Bytes order = hex("ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551");
    // Subtracts from the last byte only, without borrow; for example, d = 255 turns the last byte
    // 0x51 into 0x52, so minus(order, -1) is the order plus one.
    const auto minus = [](Bytes b, std::uint8_t d) {
        b.back() = static_cast<std::uint8_t>(b.back() - d);
        return b;
    };
    Bytes one(32, 0);
    one.back() = 1;
    EXPECT_NO_THROW(P256PrivateKey::fromRaw(one));
    EXPECT_NO_THROW(P256PrivateKey::fromRaw(minus(order, 1)));
    const struct {
        const char* name;
        Bytes scalar;
    } refused[] = {
        {"zero", Bytes(32, 0)},
        {"the order", order},
        {"the order plus one", minus(order, static_cast<std::uint8_t>(-1))},
        {"all ones", Bytes(32, 0xFF)},
        {"31 bytes", Bytes(31, 1)},
        {"33 bytes", Bytes(33, 1)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(P256PrivateKey::fromRaw(c.scalar), CryptoError);
    }
    // A key read back from its raw forms is the same key.
    const P256PrivateKey key = P256PrivateKey::generate();
    // Round-trips the private scalar and then the public key through their raw forms.
    EXPECT_EQ(P256PrivateKey::fromRaw(key.raw()).publicKey(), key.publicKey());
    EXPECT_EQ(P256PublicKey::fromRaw(key.publicKey().raw()), key.publicKey());
}

}  // namespace hpke_test
}  // namespace vqsync
