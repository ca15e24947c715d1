#include "account/account_snapshot.hpp"

#include "json/json.hpp"
#include "json/json_fields.hpp"
#include "json/json_lists.hpp"

namespace raid {

namespace {
constexpr json::Keys kSnapshotKeys{"schemaVersion", "accountID", "accountName", "revision",  "capturedAt",
                                   "source",        "isSample",  "isComplete",  "champions", "bonusUpgrades"};
}  // namespace

AccountSnapshot decodeAccountSnapshot(json::ObjectView object) {
    const json::view::Fields<kSnapshotKeys> fields(object);
    AccountSnapshot s;
    s.schemaVersion = fields.requiredInt64("schemaVersion");
    s.accountID = fields.requiredString("accountID");
    s.accountName = fields.requiredString("accountName");
    s.revision = fields.requiredString("revision");
    s.capturedAt = fields.requiredDouble("capturedAt");
    s.source = fields.requiredString("source");
    s.isSample = fields.requiredBool("isSample");
    s.isComplete = fields.requiredBool("isComplete");
    s.champions = json::view::decodeObjects(fields.requiredArray("champions"), "champions", decodeAccountChampion);
    if (const auto upgrades = fields.optionalArray("bonusUpgrades"))
        s.bonusUpgrades = json::view::decodeObjects(*upgrades, "bonusUpgrades", decodeAccountBonusUpgrade);
    return s;
}

void encode(json::Writer& out, const AccountSnapshot& s) {
    json::writeFields<kSnapshotKeys>(out, s.schemaVersion, s.accountID, s.accountName, s.revision, s.capturedAt,
                                     s.source, s.isSample, s.isComplete, s.champions, s.bonusUpgrades);
}

json::Value encode(const AccountSnapshot& s) { return json::encodeTree(s); }

}  // namespace raid
