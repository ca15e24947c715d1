#include "account/account_relic.hpp"

#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid {

AccountRelicSocket decodeAccountRelicSocket(const json::Object& object) {
    AccountRelicSocket socket;
    socket.shapeID = json::requiredInt64(object, "shapeID");
    socket.stoneInstanceID = json::optionalString(object, "stoneInstanceID");
    socket.stoneTypeID = json::optionalInt64(object, "stoneTypeID");
    return socket;
}

void encode(json::Writer& out, const AccountRelicSocket& socket) {
    out.beginObject();
    out.field("shapeID", socket.shapeID);
    out.optionalField("stoneInstanceID", socket.stoneInstanceID);
    out.optionalField("stoneTypeID", socket.stoneTypeID);
    out.endObject();
}

json::Value encode(const AccountRelicSocket& socket) { return json::encodeTree(socket); }

AccountRelic decodeAccountRelic(const json::Object& object) {
    AccountRelic relic;
    relic.instanceID = json::requiredString(object, "instanceID");
    relic.typeID = json::requiredInt64(object, "typeID");
    relic.rank = json::requiredInt64(object, "rank");
    relic.level = json::requiredInt64(object, "level");
    relic.sockets = json::decodeObjects(object, "sockets", decodeAccountRelicSocket);
    return relic;
}

void encode(json::Writer& out, const AccountRelic& relic) {
    out.beginObject();
    out.field("instanceID", relic.instanceID);
    out.field("typeID", relic.typeID);
    out.field("rank", relic.rank);
    out.field("level", relic.level);
    out.key("sockets");
    json::writeEach(out, relic.sockets);
    out.endObject();
}

json::Value encode(const AccountRelic& relic) { return json::encodeTree(relic); }

}  // namespace raid
