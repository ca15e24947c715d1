#include "champions/synced_build_rows.hpp"

#include <cmath>
#include <string>

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/brand_panels.hpp"
#include "ui/disclosure_group.hpp"

namespace vq {

namespace {

// Ties go to the even neighbour, whatever the floating-point rounding mode.
double roundHalfToEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5) return below + 1;
    if (fraction < 0.5) return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// `value` with `maxDigits` fraction digits, trailing zeros dropped down to `minDigits`.
QString decimalText(double value, int minDigits, int maxDigits, const QLocale& locale) {
    QString text = locale.toString(value, 'f', maxDigits);
    const QString point = locale.decimalPoint();
    const qsizetype at = text.lastIndexOf(point);
    if (at < 0) return text;
    const QString zero = locale.zeroDigit();
    qsizetype digits = text.size() - at - point.size();
    while (digits > minDigits && text.endsWith(zero)) {
        text.chop(zero.size());
        --digits;
    }
    if (digits == 0) text.chop(point.size());
    return text;
}

QString plainInteger(std::int64_t value) { return QString::number(value); }

QString capitalisedRaw(std::string_view raw) {
    QString text = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

void addGearStatLine(std::vector<BuildRow>& rows, const QString& word, const raid::GearStat& stat,
                     const QLocale& locale) {
    const std::string_view name = stat.displayName();
    rows.push_back({word + QStringLiteral(" \u00B7 ") + QString::fromUtf8(name.data(), qsizetype(name.size())),
                    gearStatText(stat.value, stat.isPercentage, locale)});
    if (stat.glyphValue)
        rows.push_back({QStringLiteral("Glyph bonus"), gearStatText(*stat.glyphValue, stat.isPercentage, locale), true});
    if (stat.rarityBonusValue && *stat.rarityBonusValue != 0)
        rows.push_back(
            {QStringLiteral("Rarity bonus"), gearStatText(*stat.rarityBonusValue, stat.isPercentage, locale), true});
}

// Rows as a two-column grid: label leading, value trailing; caption rows small and secondary.
QWidget* buildRowGrid(const std::vector<BuildRow>& rows) {
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(16);
    layout->setVerticalSpacing(8);
    layout->setColumnStretch(0, 1);
    for (int i = 0; i < int(rows.size()); ++i) {
        const BuildRow& row = rows[std::size_t(i)];
        const auto textStyle = row.caption ? style::TextStyle::caption : style::TextStyle::body;
        const QColor color = row.caption ? style::secondaryText() : style::primaryText();
        auto* label = makeText(row.label, textStyle, color);
        label->setObjectName(QStringLiteral("buildRowLabel"));
        auto* value = makeText(row.value, textStyle, row.caption ? color : style::secondaryText());
        value->setObjectName(QStringLiteral("buildRowValue"));
        value->setWordWrap(false);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setAccessibleName(row.label + QStringLiteral(": ") + row.value);
        layout->addWidget(label, i, 0);
        layout->addWidget(value, i, 1);
    }
    return grid;
}

}  // namespace

QString wholeNumberStatText(double value, const QLocale& locale) {
    // + 0.0 turns a rounded -0 into 0.
    return locale.toString(roundHalfToEven(value) + 0.0, 'f', 0);
}

QString gearStatText(double value, bool isPercentage, const QLocale& locale) {
    return decimalText(value, 0, 2, locale) + (isPercentage ? QStringLiteral("%") : QString());
}

SyncedStatsContent syncedStatsContent(const raid::EquippedStats& stats,
                                      const std::optional<raid::EquippedStats>& displayedStats, const QLocale& locale) {
    SyncedStatsContent content;
    content.missingStats = stats.presentValues().empty();
    const raid::EquippedStats& shown = displayedStats ? *displayedStats : stats;
    const struct {
        const std::optional<double> raid::EquippedStats::*field;
        const char* label;
        bool percent;
    } order[] = {
        {&raid::EquippedStats::hp, "HP", false},
        {&raid::EquippedStats::attack, "Attack", false},
        {&raid::EquippedStats::defense, "Defense", false},
        {&raid::EquippedStats::speed, "Speed", false},
        {&raid::EquippedStats::criticalRate, "Critical rate", true},
        {&raid::EquippedStats::criticalDamage, "Critical damage", true},
        {&raid::EquippedStats::resistance, "Resistance", false},
        {&raid::EquippedStats::accuracy, "Accuracy", false},
    };
    for (const auto& stat : order) {
        if (const auto& value = shown.*stat.field)
            content.rows.push_back({QString::fromLatin1(stat.label),
                                    wholeNumberStatText(*value, locale) + (stat.percent ? QStringLiteral("%") : QString())});
        if (stat.field == &raid::EquippedStats::speed && stats.speed &&
            std::abs(*stats.speed - roundHalfToEven(*stats.speed)) > 0.000001)
            content.rows.push_back({QStringLiteral("Unrounded speed"), decimalText(*stats.speed, 2, 4, locale), true});
    }
    return content;
}

std::vector<BuildRow> syncedProgressionRows(const raid::AccountChampion& champion) {
    std::vector<BuildRow> rows;
    if (champion.awakening) rows.push_back({QStringLiteral("Awakening"), plainInteger(champion.awakening->grade) + QStringLiteral("\u2605")});
    if (champion.empowerLevel) rows.push_back({QStringLiteral("Empowerment"), QStringLiteral("+") + plainInteger(*champion.empowerLevel)});
    if (champion.relics) {
        rows.push_back({QStringLiteral("Equipped relics"), plainInteger(std::int64_t(champion.relics->size()))});
        for (std::size_t i = 0; i < champion.relics->size(); ++i) {
            const raid::AccountRelic& relic = (*champion.relics)[i];
            rows.push_back({QStringLiteral("Relic ") + plainInteger(std::int64_t(i + 1)),
                            plainInteger(relic.rank) + QStringLiteral("\u2605 \u00B7 Level ") + plainInteger(relic.level)});
        }
    }
    return rows;
}

std::vector<GearGroupContent> syncedGearGroups(const std::vector<raid::AccountGear>& gear, const QLocale& locale) {
    std::vector<GearGroupContent> groups;
    groups.reserve(gear.size());
    for (const raid::AccountGear& item : gear) {
        GearGroupContent group;
        group.title = QString::fromStdString(raid::displayName(item.slot)) + QStringLiteral(" \u00B7 ") +
                      plainInteger(item.rank) + QStringLiteral("\u2605 +") + plainInteger(item.level);
        group.detail = capitalisedRaw(raid::kGearRarityRaw.raw(item.rarity));
        if (item.setName) group.detail += QStringLiteral(" \u00B7 ") + QString::fromStdString(*item.setName);
        if (item.mainStat) addGearStatLine(group.rows, QStringLiteral("Main"), *item.mainStat, locale);
        for (const raid::GearStat& substat : item.substats) addGearStatLine(group.rows, QStringLiteral("Substat"), substat, locale);
        if (item.ascensionBonus) addGearStatLine(group.rows, QStringLiteral("Ascension"), *item.ascensionBonus, locale);
        groups.push_back(std::move(group));
    }
    return groups;
}

SyncedStatsRows::SyncedStatsRows(const raid::EquippedStats& stats, const std::optional<raid::EquippedStats>& displayedStats,
                                 QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("syncedStatsRows"));
    auto* column = columnIn(this, 8);
    const SyncedStatsContent content = syncedStatsContent(stats, displayedStats);
    if (content.missingStats) {
        auto* message = makeText(kMissingStatsText, style::TextStyle::callout, style::secondaryText());
        message->setObjectName(QStringLiteral("syncedStatsMissing"));
        column->addWidget(message);
    }
    if (!content.rows.empty()) column->addWidget(buildRowGrid(content.rows));
}

SyncedProgressionRows::SyncedProgressionRows(const raid::AccountChampion& champion, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("syncedProgressionRows"));
    auto* column = columnIn(this, 8);
    if (const auto rows = syncedProgressionRows(champion); !rows.empty()) column->addWidget(buildRowGrid(rows));
}

SyncedGearRows::SyncedGearRows(const std::vector<raid::AccountGear>& gear, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("syncedGearRows"));
    auto* column = columnIn(this, 10);
    if (gear.empty()) {
        auto* none = makeText(kNoEquippedGearText, style::TextStyle::body, style::secondaryText());
        none->setObjectName(QStringLiteral("syncedGearNone"));
        column->addWidget(none);
        return;
    }
    for (GearGroupContent& content : syncedGearGroups(gear)) {
        auto* group = new DisclosureGroup(content.title);
        group->setObjectName(QStringLiteral("syncedGearItem"));
        group->setSubtitle(content.detail);
        // Most groups are never opened: their rows are made on the first opening.
        connect(group, &DisclosureGroup::expandedChanged, group,
                [group, rows = std::move(content.rows)](bool expanded) {
                    if (expanded && group->content()->count() == 0) group->content()->addWidget(buildRowGrid(rows));
                });
        column->addWidget(group);
    }
}

}  // namespace vq
