#include "account/account_snapshot.hpp"

#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid {

AccountSnapshot decodeAccountSnapshot(const json::Object& object) {
    AccountSnapshot s;
    s.schemaVersion = json::requiredInt64(object, "schemaVersion");
    s.accountID = json::requiredString(object, "accountID");
    s.accountName = json::requiredString(object, "accountName");
    s.revision = json::requiredString(object, "revision");
    s.capturedAt = json::requiredDouble(object, "capturedAt");
    s.source = json::requiredString(object, "source");
    s.isSample = json::requiredBool(object, "isSample");
    s.isComplete = json::requiredBool(object, "isComplete");
    s.champions = json::decodeObjects(object, "champions", decodeAccountChampion);
    if (const auto* upgrades = json::optionalArray(object, "bonusUpgrades"))
        s.bonusUpgrades = json::decodeObjects(*upgrades, "bonusUpgrades", decodeAccountBonusUpgrade);
    return s;
}

json::Value encode(const AccountSnapshot& s) {
    json::Object object;
    object.reserve(10);
    object.add("schemaVersion", s.schemaVersion);
    object.add("accountID", s.accountID);
    object.add("accountName", s.accountName);
    object.add("revision", s.revision);
    object.add("capturedAt", s.capturedAt);
    object.add("source", s.source);
    object.add("isSample", s.isSample);
    object.add("isComplete", s.isComplete);
    object.add("champions", json::encodeEach(s.champions));
    if (s.bonusUpgrades) object.add("bonusUpgrades", json::encodeEach(*s.bonusUpgrades));
    return object;
}

}  // namespace raid
