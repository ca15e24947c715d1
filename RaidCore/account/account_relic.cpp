#include "account/account_relic.hpp"

#include "json/json.hpp"
#include "json/json_fields.hpp"
#include "json/json_lists.hpp"

namespace raid {

namespace {
constexpr json::Keys kSocketKeys{"shapeID", "stoneInstanceID", "stoneTypeID"};
constexpr json::Keys kRelicKeys{"instanceID", "typeID", "rank", "level", "sockets"};
}  // namespace

AccountRelicSocket decodeAccountRelicSocket(json::ObjectView object) {
    const json::view::Fields<kSocketKeys> fields(object);
    AccountRelicSocket socket;
    socket.shapeID = fields.requiredInt64("shapeID");
    socket.stoneInstanceID = fields.optionalString("stoneInstanceID");
    socket.stoneTypeID = fields.optionalInt64("stoneTypeID");
    return socket;
}

void encode(json::Writer& out, const AccountRelicSocket& socket) {
    json::writeFields<kSocketKeys>(out, socket.shapeID, socket.stoneInstanceID, socket.stoneTypeID);
}

json::Value encode(const AccountRelicSocket& socket) { return json::encodeTree(socket); }

AccountRelic decodeAccountRelic(json::ObjectView object) {
    const json::view::Fields<kRelicKeys> fields(object);
    AccountRelic relic;
    relic.instanceID = fields.requiredString("instanceID");
    relic.typeID = fields.requiredInt64("typeID");
    relic.rank = fields.requiredInt64("rank");
    relic.level = fields.requiredInt64("level");
    relic.sockets = json::view::decodeObjects(fields.requiredArray("sockets"), "sockets", decodeAccountRelicSocket);
    return relic;
}

void encode(json::Writer& out, const AccountRelic& relic) {
    json::writeFields<kRelicKeys>(out, relic.instanceID, relic.typeID, relic.rank, relic.level, relic.sockets);
}

json::Value encode(const AccountRelic& relic) { return json::encodeTree(relic); }

}  // namespace raid
