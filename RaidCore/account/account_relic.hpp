// One equipped relic of a captured copy with its stone sockets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace json {
class Object;
class ObjectView;
class Value;
class Writer;
}  // namespace json

namespace raid {

// An empty socket has neither stone field; a filled one has both.
struct AccountRelicSocket {
    std::int64_t shapeID = 0;
    std::optional<std::string> stoneInstanceID;   // unique across a capture
    std::optional<std::int64_t> stoneTypeID;

    friend bool operator==(const AccountRelicSocket&, const AccountRelicSocket&) = default;
};

struct AccountRelic {
    std::string instanceID;   // unique across a capture
    std::int64_t typeID = 0;
    std::int64_t rank = 0;
    std::int64_t level = 0;
    std::vector<AccountRelicSocket> sockets;

    friend bool operator==(const AccountRelic&, const AccountRelic&) = default;
};

AccountRelicSocket decodeAccountRelicSocket(json::ObjectView object);   // throws json::DecodeError
json::Value encode(const AccountRelicSocket& socket);
void encode(json::Writer& out, const AccountRelicSocket& socket);

AccountRelic decodeAccountRelic(json::ObjectView object);   // throws json::DecodeError
json::Value encode(const AccountRelic& relic);
void encode(json::Writer& out, const AccountRelic& relic);

}  // namespace raid
