#include "account/account_relic.hpp"

#include "json/json.hpp"
#include "json/json_fields.hpp"
#include "json/json_lists.hpp"

namespace raid {

AccountRelicSocket decodeAccountRelicSocket(json::ObjectView object) {
    AccountRelicSocket socket;
    socket.shapeID = json::view::requiredInt64(object, "shapeID");
    socket.stoneInstanceID = json::view::optionalString(object, "stoneInstanceID");
    socket.stoneTypeID = json::view::optionalInt64(object, "stoneTypeID");
    return socket;
}

namespace {
constexpr json::Keys kSocketKeys{"shapeID", "stoneInstanceID", "stoneTypeID"};
constexpr json::Keys kRelicKeys{"instanceID", "typeID", "rank", "level", "sockets"};
}  // namespace

void encode(json::Writer& out, const AccountRelicSocket& socket) {
    json::writeFields<kSocketKeys>(out, socket.shapeID, socket.stoneInstanceID, socket.stoneTypeID);
}

json::Value encode(const AccountRelicSocket& socket) { return json::encodeTree(socket); }

AccountRelic decodeAccountRelic(json::ObjectView object) {
    AccountRelic relic;
    relic.instanceID = json::view::requiredString(object, "instanceID");
    relic.typeID = json::view::requiredInt64(object, "typeID");
    relic.rank = json::view::requiredInt64(object, "rank");
    relic.level = json::view::requiredInt64(object, "level");
    relic.sockets = json::view::decodeObjects(object, "sockets", decodeAccountRelicSocket);
    return relic;
}

void encode(json::Writer& out, const AccountRelic& relic) {
    json::writeFields<kRelicKeys>(out, relic.instanceID, relic.typeID, relic.rank, relic.level, relic.sockets);
}

json::Value encode(const AccountRelic& relic) { return json::encodeTree(relic); }

}  // namespace raid
