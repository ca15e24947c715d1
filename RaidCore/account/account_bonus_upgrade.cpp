#include "account/account_bonus_upgrade.hpp"

#include <functional>
#include <string_view>

#include "json/json.hpp"

namespace raid {

std::size_t hashValue(AccountBonusUpgrade::System system) {
    return std::hash<std::string_view>{}(kBonusUpgradeSystemRaw.raw(system));
}

AccountBonusUpgrade decodeAccountBonusUpgrade(const json::Object& object) {
    AccountBonusUpgrade upgrade;
    upgrade.system = decodeRaw(kBonusUpgradeSystemRaw, json::requiredString(object, "system"), "system");
    upgrade.scopeID = json::requiredInt64(object, "scopeID");
    upgrade.statID = json::requiredInt64(object, "statID");
    upgrade.level = json::requiredInt64(object, "level");
    return upgrade;
}

void encode(json::Writer& out, const AccountBonusUpgrade& upgrade) {
    out.beginObject();
    out.field("system", kBonusUpgradeSystemRaw.raw(upgrade.system));
    out.field("scopeID", upgrade.scopeID);
    out.field("statID", upgrade.statID);
    out.field("level", upgrade.level);
    out.endObject();
}

json::Value encode(const AccountBonusUpgrade& upgrade) { return json::encodeTree(upgrade); }

}  // namespace raid
