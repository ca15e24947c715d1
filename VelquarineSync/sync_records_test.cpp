/*
 * Tests the JSON form of the sync records: requests, request envelopes, responses and replies are
 * written with toJson and read back with their parse functions. The checks cover the order of keys
 * in written objects, a null key reading like a missing one, unknown keys being skipped, and
 * lower-case UUIDs reading back equal to their upper-case text. They also check that every
 * malformed record in a fixed table fails whole with a json::DecodeError whose message matches
 * exactly. keysOf lists an object's keys so the written order can be compared.
 */
#include "sync_records.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "base64.hpp"
#include "json/json.hpp"
#include "testing/capture_fixtures.hpp"

namespace vqsync {
namespace sync_records_test {

// Upper-case UUID text, the form the lower-case nonce is expected to come back as from text().
const std::string kNonce = "0F8FAD5B-D9CB-469F-A165-70867728950E";
const std::string kDevice = "6BA7B810-9DAD-11D1-80B4-00C04FD430C8";
// Base64 text of the same 32 bytes of 0xAB used for the token in the request test, so hand-written
// request texts carry a readable token.
const std::string kToken = base64Encode(Bytes(32, 0xAB));

// Lists the keys of the top-level object in the order the parsed object stores them, which the
// tests compare with the order toJson wrote.
std::vector<std::string> keysOf(const std::string& text) {
    std::vector<std::string> keys;
    const json::Value document = json::parse(text);
    for (const auto& [key, value] : document.object().members()) keys.push_back(key);
    return keys;
}

// An empty reply writes as {}, so unset optional fields are left out rather than written as null.
// Reading accepts null for each of them and skips unknown keys, even ones with nested values.
TEST(SyncRecords, EmptyReplyIsAnEmptyObjectAndNullIsLikeMissing) {
    EXPECT_EQ(toJson(SyncReply{}), "{}");
    EXPECT_EQ(parseSyncReply("{}"), SyncReply{});
    EXPECT_EQ(parseSyncReply(R"({"message":null,"snapshot":null,"pairingCredential":null})"), SyncReply{});
    EXPECT_EQ(parseSyncReply(R"({"message":"Hi","unknown":[1,{"x":2}]})").message, "Hi");
}

TEST(SyncRecords, RequestKeysFollowTheRegistration) {
    // With no registration ID the written keys are only version, token and nonce, so an absent
    // optional is omitted rather than written.
    Request request{1, copyBytes<SecretBytes>(Bytes(32, 0xAB)), *Uuid::parse(kNonce), std::nullopt};
    EXPECT_THAT(keysOf(toJson(request)), ::testing::ElementsAre("version", "token", "nonce"));
    EXPECT_EQ(parseRequest(toJson(request)), request);

    // Setting the registration adds its key last, after the three that are always written.
    request.registrationID = Uuid::parse(kDevice);
    EXPECT_THAT(keysOf(toJson(request)), ::testing::ElementsAre("version", "token", "nonce", "registrationID"));
    EXPECT_EQ(parseRequest(toJson(request)), request);

    // Phones may write UUIDs in lower case; the Mac writes them in upper case.
    const Request lower = parseRequest(R"({"version":1,"token":")" + kToken + R"(","nonce":"0f8fad5b-d9cb-469f-a165-70867728950e"})");
    // Comparing text() with kNonce shows the lower-case nonce is read into the same value and
    // written back in upper case.
    EXPECT_EQ(lower.nonce.text(), kNonce);
}

// Every reply field is set, and the message holds quotes and a slash, so the round trip also
// covers escaping and the credential's bytes.
TEST(SyncRecords, ReplyWithCaptureAndCredentialRoundTrips) {
    Response response;
    response.nonce = *Uuid::parse(kNonce);
    response.reply.snapshot = ReplyCapture::make(raid::testing::smallCapture());
    response.reply.message = "Latest \"capture\" / ready";
    response.reply.pairingCredential = PairedCredential{*Uuid::parse(kDevice), copyBytes<SecretBytes>(Bytes(32, 1))};

    const std::string text = toJson(response);
    EXPECT_THAT(keysOf(text), ::testing::ElementsAre("nonce", "reply"));
    const json::Value document = json::parse(text);
    EXPECT_THAT(keysOf(json::write(*document.object().find("reply"))),
                ::testing::ElementsAre("snapshot", "message", "pairingCredential"));
    EXPECT_EQ(parseResponse(text), response);
    // The capture inside is the capture's own JSON, as the capture file holds it.
    EXPECT_EQ(json::write(*document.object().find("reply")->object().find("snapshot")),
              json::write(raid::encode(raid::testing::smallCapture())));
}

// Each refusal keeps its reader's sentence, whether the record is read from a tree or in place.
TEST(SyncRecords, UndecodableRecordsFailWholeWithTheirSentence) {
    // A "token" key and value fragment spliced into the hand-written request texts below.
    const std::string token = R"("token":")" + kToken + R"(")";
    // Each lambda parses and then writes back, so all four record kinds fit one function-pointer
    // type; the write is reached only if parsing succeeds.
    const auto request = [](std::string_view t) { return toJson(parseRequest(t)); };
    const auto envelope = [](std::string_view t) { return toJson(parseRequestEnvelope(t)); };
    const auto response = [](std::string_view t) { return toJson(parseResponse(t)); };
    const auto reply = [](std::string_view t) { return toJson(parseSyncReply(t)); };
    // Each case pairs a text with the reader expected to refuse it and the exact sentence that
    // refusal must carry.
    const struct {
        const char* name;
        std::string text;
        std::string (*parse)(std::string_view);
        const char* sentence;   // null: the JSON reader's own sentence for the text
    } cases[] = {
        {"not JSON", "{", request, nullptr},
        {"not an object", "[]", request, "\"request\" must be an object."},
        {"request without nonce", R"({"version":1,)" + token + "}", request, "The key \"nonce\" is missing."},
        {"version as text", R"({"version":"1",)" + token + R"(,"nonce":")" + kNonce + "\"}", request, "\"version\" must be an integer."},
        {"version with a fraction", R"({"version":1.5,)" + token + R"(,"nonce":")" + kNonce + "\"}", request, "\"version\" must be an integer."},
        {"token in the URL alphabet", R"({"version":1,"token":"-_8=","nonce":")" + kNonce + "\"}", request, "\"token\" must be base64 text."},
        {"nonce not a UUID", R"({"version":1,)" + token + R"(,"nonce":"today"})", request, "\"nonce\" must be a UUID."},
        {"registration id not a UUID", R"({"version":1,)" + token + R"(,"nonce":")" + kNonce + R"(","registrationID":7})",
         request, "\"registrationID\" must be a string."},
        {"envelope key missing", R"({"ciphertext":"AAAA"})", envelope, "The key \"encapsulatedKey\" is missing."},
        {"envelope ciphertext null", R"({"encapsulatedKey":"AAAA","ciphertext":null})", envelope, "The key \"ciphertext\" is missing."},
        {"response not an object", "7", response, "\"response\" must be an object."},
        {"response without reply", R"({"nonce":")" + kNonce + "\"}", response, "The key \"reply\" is missing."},
        {"response reply a list", R"({"nonce":")" + kNonce + R"(","reply":[]})", response, "\"reply\" must be an object."},
        {"response nonce twice", R"({"nonce":")" + kNonce + R"(","reply":{},"nonce":")" + kNonce + "\"}", response, "The JSON object has the key \"nonce\" more than once."},
        {"response capture a string", R"({"nonce":")" + kNonce + R"(","reply":{"snapshot":"x"}})", response, "\"snapshot\" must be an object."},
        {"message a number", R"({"message":5})", reply, "\"message\" must be a string."},
        {"credential without token", R"({"pairingCredential":{"deviceID":")" + kDevice + "\"}}", reply, "The key \"token\" is missing."},
        {"capture missing its fields", R"({"snapshot":{"schemaVersion":1}})", reply, "The key \"accountID\" is missing."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For the case without a given sentence, the expected text is whatever json::parse throws
        // for the same input, so the reader's wording is not pinned here; the assertion fails if
        // that text unexpectedly parses.
        std::string sentence = c.sentence ? c.sentence : "";
        if (!c.sentence) {
            try {
                json::parse(c.text);
            } catch (const json::DecodeError& error) {
                sentence = error.what();
            }
            ASSERT_FALSE(sentence.empty());
        }
        // StrEq needs the whole message to match, so a refusal that adds a prefix or wraps the
        // reader's sentence fails. Note the table's edge cases: a null ciphertext counts as
        // missing, 1.5 is not an integer, and the URL alphabet is not base64.
        EXPECT_THAT([&] { c.parse(c.text); }, ::testing::ThrowsMessage<json::DecodeError>(::testing::StrEq(sentence)));
    }
}

}  // namespace sync_records_test
}  // namespace vqsync
