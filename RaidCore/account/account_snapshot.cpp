#include "account/account_snapshot.hpp"

#include "json/json.hpp"
#include "json/json_fields.hpp"
#include "json/json_lists.hpp"

namespace raid {

AccountSnapshot decodeAccountSnapshot(json::ObjectView object) {
    AccountSnapshot s;
    s.schemaVersion = json::view::requiredInt64(object, "schemaVersion");
    s.accountID = json::view::requiredString(object, "accountID");
    s.accountName = json::view::requiredString(object, "accountName");
    s.revision = json::view::requiredString(object, "revision");
    s.capturedAt = json::view::requiredDouble(object, "capturedAt");
    s.source = json::view::requiredString(object, "source");
    s.isSample = json::view::requiredBool(object, "isSample");
    s.isComplete = json::view::requiredBool(object, "isComplete");
    s.champions = json::view::decodeObjects(object, "champions", decodeAccountChampion);
    if (const auto upgrades = json::view::optionalArray(object, "bonusUpgrades"))
        s.bonusUpgrades = json::view::decodeObjects(*upgrades, "bonusUpgrades", decodeAccountBonusUpgrade);
    return s;
}

namespace {
constexpr json::Keys kSnapshotKeys{"schemaVersion", "accountID", "accountName", "revision",  "capturedAt",
                                   "source",        "isSample",  "isComplete",  "champions", "bonusUpgrades"};
}  // namespace

void encode(json::Writer& out, const AccountSnapshot& s) {
    json::writeFields<kSnapshotKeys>(out, s.schemaVersion, s.accountID, s.accountName, s.revision, s.capturedAt,
                                     s.source, s.isSample, s.isComplete, s.champions, s.bonusUpgrades);
}

json::Value encode(const AccountSnapshot& s) { return json::encodeTree(s); }

}  // namespace raid
