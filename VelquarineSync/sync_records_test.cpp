#include "sync_records.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "base64.hpp"
#include "json/json.hpp"
#include "testing/capture_fixtures.hpp"

namespace vqsync {
namespace {

const std::string kNonce = "0F8FAD5B-D9CB-469F-A165-70867728950E";
const std::string kDevice = "6BA7B810-9DAD-11D1-80B4-00C04FD430C8";
const std::string kToken = base64Encode(Bytes(32, 0xAB));

std::vector<std::string> keysOf(const std::string& text) {
    std::vector<std::string> keys;
    const json::Value document = json::parse(text);
    for (const auto& [key, value] : document.object().members()) keys.push_back(key);
    return keys;
}

TEST(SyncRecords, EmptyReplyIsAnEmptyObjectAndNullIsLikeMissing) {
    EXPECT_EQ(toJson(SyncReply{}), "{}");
    EXPECT_EQ(parseSyncReply("{}"), SyncReply{});
    EXPECT_EQ(parseSyncReply(R"({"message":null,"snapshot":null,"pairingCredential":null})"), SyncReply{});
    EXPECT_EQ(parseSyncReply(R"({"message":"Hi","unknown":[1,{"x":2}]})").message, "Hi");
}

TEST(SyncRecords, RequestKeysFollowTheRegistration) {
    Request request{1, copyBytes<SecretBytes>(Bytes(32, 0xAB)), *Uuid::parse(kNonce), std::nullopt};
    EXPECT_THAT(keysOf(toJson(request)), ::testing::ElementsAre("version", "token", "nonce"));
    EXPECT_EQ(parseRequest(toJson(request)), request);

    request.registrationID = Uuid::parse(kDevice);
    EXPECT_THAT(keysOf(toJson(request)), ::testing::ElementsAre("version", "token", "nonce", "registrationID"));
    EXPECT_EQ(parseRequest(toJson(request)), request);

    // Phones may write UUIDs in lower case; the Mac writes them in upper case.
    const Request lower = parseRequest(R"({"version":1,"token":")" + kToken + R"(","nonce":"0f8fad5b-d9cb-469f-a165-70867728950e"})");
    EXPECT_EQ(lower.nonce.text(), kNonce);
}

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

TEST(SyncRecords, UndecodableRecordsFailWhole) {
    const std::string token = R"("token":")" + kToken + R"(")";
    const struct {
        const char* name;
        std::string text;
        std::string (*parse)(std::string_view);
    } cases[] = {
        {"not JSON", "{", [](std::string_view t) { return toJson(parseRequest(t)); }},
        {"not an object", "[]", [](std::string_view t) { return toJson(parseRequest(t)); }},
        {"request without nonce", R"({"version":1,)" + token + "}", [](std::string_view t) { return toJson(parseRequest(t)); }},
        {"version as text", R"({"version":"1",)" + token + R"(,"nonce":")" + kNonce + "\"}",
         [](std::string_view t) { return toJson(parseRequest(t)); }},
        {"version with a fraction", R"({"version":1.5,)" + token + R"(,"nonce":")" + kNonce + "\"}",
         [](std::string_view t) { return toJson(parseRequest(t)); }},
        {"token in the URL alphabet", R"({"version":1,"token":"-_8=","nonce":")" + kNonce + "\"}",
         [](std::string_view t) { return toJson(parseRequest(t)); }},
        {"nonce not a UUID", R"({"version":1,)" + token + R"(,"nonce":"today"})",
         [](std::string_view t) { return toJson(parseRequest(t)); }},
        {"registration id not a UUID", R"({"version":1,)" + token + R"(,"nonce":")" + kNonce + R"(","registrationID":7})",
         [](std::string_view t) { return toJson(parseRequest(t)); }},
        {"envelope key missing", R"({"ciphertext":"AAAA"})", [](std::string_view t) { return toJson(parseRequestEnvelope(t)); }},
        {"envelope ciphertext null", R"({"encapsulatedKey":"AAAA","ciphertext":null})",
         [](std::string_view t) { return toJson(parseRequestEnvelope(t)); }},
        {"response without reply", R"({"nonce":")" + kNonce + "\"}", [](std::string_view t) { return toJson(parseResponse(t)); }},
        {"message a number", R"({"message":5})", [](std::string_view t) { return toJson(parseSyncReply(t)); }},
        {"credential without token", R"({"pairingCredential":{"deviceID":")" + kDevice + "\"}}",
         [](std::string_view t) { return toJson(parseSyncReply(t)); }},
        {"capture missing its fields", R"({"snapshot":{"schemaVersion":1}})",
         [](std::string_view t) { return toJson(parseSyncReply(t)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.parse(c.text), json::DecodeError);
    }
}

}  // namespace
}  // namespace vqsync
