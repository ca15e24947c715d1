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

json::Value encode(const AccountRelicSocket& socket) {
    json::Object object;
    object.reserve(3);
    object.add("shapeID", socket.shapeID);
    json::addOptional(object, "stoneInstanceID", socket.stoneInstanceID);
    json::addOptional(object, "stoneTypeID", socket.stoneTypeID);
    return object;
}

AccountRelic decodeAccountRelic(const json::Object& object) {
    AccountRelic relic;
    relic.instanceID = json::requiredString(object, "instanceID");
    relic.typeID = json::requiredInt64(object, "typeID");
    relic.rank = json::requiredInt64(object, "rank");
    relic.level = json::requiredInt64(object, "level");
    relic.sockets = json::decodeObjects(object, "sockets", decodeAccountRelicSocket);
    return relic;
}

json::Value encode(const AccountRelic& relic) {
    json::Object object;
    object.reserve(5);
    object.add("instanceID", relic.instanceID);
    object.add("typeID", relic.typeID);
    object.add("rank", relic.rank);
    object.add("level", relic.level);
    object.add("sockets", json::encodeEach(relic.sockets));
    return object;
}

}  // namespace raid
