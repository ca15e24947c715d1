#include "account/account_bonus_upgrade.hpp"

#include <functional>
#include <string_view>

#include "json/json.hpp"
#include "json/json_fields.hpp"

namespace raid {

std::size_t hashValue(AccountBonusUpgrade::System system) {
    return std::hash<std::string_view>{}(kBonusUpgradeSystemRaw.raw(system));
}

AccountBonusUpgrade decodeAccountBonusUpgrade(json::ObjectView object) {
    AccountBonusUpgrade upgrade;
    upgrade.system = decodeRaw(kBonusUpgradeSystemRaw, json::view::requiredString(object, "system"), "system");
    upgrade.scopeID = json::view::requiredInt64(object, "scopeID");
    upgrade.statID = json::view::requiredInt64(object, "statID");
    upgrade.level = json::view::requiredInt64(object, "level");
    return upgrade;
}

namespace {
constexpr json::Keys kUpgradeKeys{"system", "scopeID", "statID", "level"};
}  // namespace

void encode(json::Writer& out, const AccountBonusUpgrade& upgrade) {
    json::writeFields<kUpgradeKeys>(out, kBonusUpgradeSystemRaw.raw(upgrade.system), upgrade.scopeID, upgrade.statID,
                                    upgrade.level);
}

json::Value encode(const AccountBonusUpgrade& upgrade) { return json::encodeTree(upgrade); }

}  // namespace raid
