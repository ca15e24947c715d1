#include "account/account_bonus_upgrade.hpp"

#include <functional>
#include <string_view>

#include "json/json.hpp"
#include "json/json_fields.hpp"

namespace raid {

std::size_t hashValue(AccountBonusUpgrade::System system) {
    return std::hash<std::string_view>{}(kBonusUpgradeSystemRaw.raw(system));
}

namespace {
constexpr json::Keys kUpgradeKeys{"system", "scopeID", "statID", "level"};
}  // namespace

AccountBonusUpgrade decodeAccountBonusUpgrade(json::ObjectView object) {
    const json::view::Fields<kUpgradeKeys> fields(object);
    AccountBonusUpgrade upgrade;
    upgrade.system = decodeRaw(kBonusUpgradeSystemRaw, fields.requiredString("system"), "system");
    upgrade.scopeID = fields.requiredInt64("scopeID");
    upgrade.statID = fields.requiredInt64("statID");
    upgrade.level = fields.requiredInt64("level");
    return upgrade;
}

void encode(json::Writer& out, const AccountBonusUpgrade& upgrade) {
    json::writeFields<kUpgradeKeys>(out, kBonusUpgradeSystemRaw.raw(upgrade.system), upgrade.scopeID, upgrade.statID,
                                    upgrade.level);
}

json::Value encode(const AccountBonusUpgrade& upgrade) { return json::encodeTree(upgrade); }

}  // namespace raid
