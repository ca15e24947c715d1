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

void encode(json::Writer& out, const AccountSnapshot& s) {
    out.beginObject();
    out.field("schemaVersion", s.schemaVersion);
    out.field("accountID", s.accountID);
    out.field("accountName", s.accountName);
    out.field("revision", s.revision);
    out.field("capturedAt", s.capturedAt);
    out.field("source", s.source);
    out.field("isSample", s.isSample);
    out.field("isComplete", s.isComplete);
    out.key("champions");
    json::writeEach(out, s.champions);
    if (s.bonusUpgrades) {
        out.key("bonusUpgrades");
        json::writeEach(out, *s.bonusUpgrades);
    }
    out.endObject();
}

json::Value encode(const AccountSnapshot& s) { return json::encodeTree(s); }

}  // namespace raid
