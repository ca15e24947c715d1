/*
 * Turns a captured champion copy into labelled rows and the widgets that show them. Free functions
 * format numbers and build plain BuildRow and GearGroupContent data without any widget, and
 * buildRowGrid lays such rows out. Each of SyncedStatsRows, SyncedProgressionRows and
 * SyncedGearRows calls one of those builders in its constructor. The stats and progression blocks
 * hide themselves when there is nothing to show. Each gear item becomes a GearItemGroup whose
 * header is a painted checkable button; the row grid under it is built on the first opening and
 * afterwards only shown or hidden.
 */
#include "champions/synced_build_rows.hpp"

#include <cmath>
#include <string>

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>

#include "ui/brand_panels.hpp"

namespace vq {

namespace {

// Ties go to the even neighbour, whatever the floating-point rounding mode.
double statRoundHalfToEven(double value) {
    // floor keeps negatives right as well: -0.4 gives below -1 and fraction 0.6, so the result is
    // -1 + 1, which is 0.
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5) return below + 1;
    if (fraction < 0.5) return below;
    // Only an exact half reaches here. 62.5 has below 62, which is even, so it gives 62; 63.5 has
    // below 63, which is odd, so it gives 64. For a negative odd below, fmod gives -1, which is
    // also not 0, so -2.5 (below -3) goes to -2.
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// `value` with `maxDigits` fraction digits, trailing zeros dropped down to `minDigits`.
QString buildRowDecimal(double value, int minDigits, int maxDigits, const QLocale& locale) {
    // Formats with the full maxDigits first and then trims, so QLocale does the only rounding. For
    // example, 4.5 with digits 0 to 2 gives "4.50", one zero is chopped, and the result is "4.5".
    QString text = locale.toString(value, 'f', maxDigits);
    const QString point = locale.decimalPoint();
    // The last point is searched because group separators may come before it. With no point (as
    // when maxDigits is 0) there is nothing to trim.
    const qsizetype at = text.lastIndexOf(point);
    if (at < 0) return text;
    const QString zero = locale.zeroDigit();
    // Counts the fraction digits in QChars after the point. The point and the zero digit are
    // measured by size, not taken as one QChar each.
    qsizetype digits = text.size() - at - point.size();
    // Trimming stops at minDigits: 187.6 formatted with 2 to 4 digits is "187.6000" and is trimmed
    // only to "187.60".
    while (digits > minDigits && text.endsWith(zero)) {
        text.chop(zero.size());
        --digits;
    }
    // All fraction digits are gone, which can only happen when minDigits is 0, so the bare point
    // is dropped too: "12.00" becomes "12".
    if (digits == 0) text.chop(point.size());
    return text;
}

QString buildRowInteger(std::int64_t value) { return QString::number(value); }

// Upper-cases only the first QChar of the raw rarity text and keeps the rest as given; empty text
// stays empty.
QString capitalisedGearRarity(std::string_view raw) {
    QString text = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// Appends the stat's own row, labelled "<word> · <display name>", and then up to two caption rows.
// A present glyph value is listed even when it is 0, but a rarity bonus of 0 is left out. So a
// speed substat with glyph 0.0 and rarity 0.0 gives its row plus a "Glyph bonus 0" caption only.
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


}  // namespace

// Returns a new parentless widget, so the caller must take it over, for example by adding it to a
// layout. Row i of the input goes in grid row i. The stretch on column 0 gives the labels all
// spare width, which pushes the unwrapped, right-aligned values to the trailing edge.
QWidget* buildRowGrid(const std::vector<BuildRow>& rows) {
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(16);
    layout->setVerticalSpacing(8);
    layout->setColumnStretch(0, 1);
    for (int i = 0; i < int(rows.size()); ++i) {
        const BuildRow& row = rows[std::size_t(i)];
        // Caption rows use the caption style with both texts secondary; ordinary rows pair a
        // primary label with a secondary value.
        const auto textStyle = row.caption ? style::TextStyle::caption : style::TextStyle::body;
        const QColor color = row.caption ? style::secondaryText() : style::primaryText();
        auto* label = makeText(row.label, textStyle, color);
        // The object names let the values be found by name; the tests count "buildRowValue" labels
        // to see whether a gear body has been built.
        label->setObjectName(QStringLiteral("buildRowLabel"));
        auto* value = makeText(row.value, textStyle, row.caption ? color : style::secondaryText());
        value->setObjectName(QStringLiteral("buildRowValue"));
        value->setWordWrap(false);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The value cell carries both label and value for assistive tools, since the two are
        // separate labels.
        value->setAccessibleName(row.label + QStringLiteral(": ") + row.value);
        layout->addWidget(label, i, 0);
        layout->addWidget(value, i, 1);
    }
    return grid;
}

// Rounds with statRoundHalfToEven before printing, so ties do not depend on QLocale's rounding,
// and then prints no fraction digits. In US English, 45123.5 gives "45,124".
QString wholeNumberStatText(double value, const QLocale& locale) {
    // + 0.0 turns a rounded -0 into 0.
    return locale.toString(statRoundHalfToEven(value) + 0.0, 'f', 0);
}

// A percentage gets a bare "%" right after the number; the decimal mark follows the locale, so
// 5.25 in German gives "5,25%".
QString gearStatText(double value, bool isPercentage, const QLocale& locale) {
    return buildRowDecimal(value, 0, 2, locale) + (isPercentage ? QStringLiteral("%") : QString());
}

// missingStats looks only at the captured record, so a displayed record can neither raise nor
// clear the message. Row values come from `shown`, taken whole: a field absent there is skipped
// even when the capture has it.
SyncedStatsContent syncedStatsContent(const raid::EquippedStats& stats,
                                      const std::optional<raid::EquippedStats>& displayedStats, const QLocale& locale) {
    SyncedStatsContent content;
    content.missingStats = stats.presentValues().empty();
    const raid::EquippedStats& shown = displayedStats ? *displayedStats : stats;
    // A pointer-to-member table gives one entry per stat in display order, with its label and
    // whether a "%" follows.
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
        // Percent stats are rounded to whole numbers too, so 212.5 shows as "212%" under ties to
        // even.
        if (const auto& value = shown.*stat.field)
            content.rows.push_back({QString::fromLatin1(stat.label),
                                    wholeNumberStatText(*value, locale) + (stat.percent ? QStringLiteral("%") : QString())});
        // The captured speed is tested against its own rounding, whether or not the shown record
        // has a speed, so this caption can be the only row. A gap over 0.000001 counts as
        // fractional: 187.6 adds "187.60", while 187.0000004 adds nothing.
        if (stat.field == &raid::EquippedStats::speed && stats.speed &&
            std::abs(*stats.speed - statRoundHalfToEven(*stats.speed)) > 0.000001)
            content.rows.push_back({QStringLiteral("Unrounded speed"), buildRowDecimal(*stats.speed, 2, 4, locale), true});
    }
    return content;
}

// Only what the capture holds gets a row. An absent awakening, empowerment or relic list adds
// nothing, but a present zero still shows, as "+0" or as "0" relics. Relics are numbered from 1 in
// capture order.
std::vector<BuildRow> syncedProgressionRows(const raid::AccountChampion& champion) {
    std::vector<BuildRow> rows;
    if (champion.awakening) rows.push_back({QStringLiteral("Awakening"), buildRowInteger(champion.awakening->grade) + QStringLiteral("\u2605")});
    if (champion.empowerLevel) rows.push_back({QStringLiteral("Empowerment"), QStringLiteral("+") + buildRowInteger(*champion.empowerLevel)});
    if (champion.relics) {
        rows.push_back({QStringLiteral("Equipped relics"), buildRowInteger(std::int64_t(champion.relics->size()))});
        for (std::size_t i = 0; i < champion.relics->size(); ++i) {
            const raid::AccountRelic& relic = (*champion.relics)[i];
            rows.push_back({QStringLiteral("Relic ") + buildRowInteger(std::int64_t(i + 1)),
                            buildRowInteger(relic.rank) + QStringLiteral("\u2605 \u00B7 Level ") + buildRowInteger(relic.level)});
        }
    }
    return rows;
}

// Builds one group per item, in input order, with the result reserved up front. Rows run in this
// order: the main stat, then the substats in order, then the ascension bonus, each followed by its
// own bonus captions.
std::vector<GearGroupContent> syncedGearGroups(const std::vector<raid::AccountGear>& gear, const QLocale& locale) {
    std::vector<GearGroupContent> groups;
    groups.reserve(gear.size());
    for (const raid::AccountGear& item : gear) {
        GearGroupContent group;
        // The title joins slot name, rank and level, for example "Weapon · 6★ +16". The detail is
        // the capitalised raw rarity, followed by the set name when there is one.
        group.title = QString::fromStdString(raid::displayName(item.slot)) + QStringLiteral(" \u00B7 ") +
                      buildRowInteger(item.rank) + QStringLiteral("\u2605 +") + buildRowInteger(item.level);
        group.detail = capitalisedGearRarity(raid::kGearRarityRaw.raw(item.rarity));
        if (item.setName) group.detail += QStringLiteral(" \u00B7 ") + QString::fromStdString(*item.setName);
        if (item.mainStat) addGearStatLine(group.rows, QStringLiteral("Main"), *item.mainStat, locale);
        for (const raid::GearStat& substat : item.substats) addGearStatLine(group.rows, QStringLiteral("Substat"), substat, locale);
        if (item.ascensionBonus) addGearStatLine(group.rows, QStringLiteral("Ascension"), *item.ascensionBonus, locale);
        groups.push_back(std::move(group));
    }
    return groups;
}

// Content comes from syncedStatsContent with the default locale. The missing-stats message and the
// grid can both appear, when the capture is empty but the displayed record has values.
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
    // The shown record lacks every value while the capture has some: nothing to show, and no
    // message is owed.
    if (!content.missingStats && content.rows.empty()) setVisible(false);
}

// Hidden when the champion has no awakening, no empowerment and no relic list. A present relic
// list, even an empty one, yields a row and keeps the block visible.
SyncedProgressionRows::SyncedProgressionRows(const raid::AccountChampion& champion, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("syncedProgressionRows"));
    auto* column = columnIn(this, 8);
    if (const auto rows = syncedProgressionRows(champion); !rows.empty())
        column->addWidget(buildRowGrid(rows));
    else
        setVisible(false);
}

// Empty gear shows only the no-gear message and returns early. Otherwise each item becomes a
// closed GearItemGroup, in the order syncedGearGroups gives, formatted with the default locale.
SyncedGearRows::SyncedGearRows(const std::vector<raid::AccountGear>& gear, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("syncedGearRows"));
    auto* column = columnIn(this, 10);
    if (gear.empty()) {
        auto* none = makeText(kNoEquippedGearText, style::TextStyle::body, style::secondaryText());
        none->setObjectName(QStringLiteral("syncedGearNone"));
        column->addWidget(none);
        return;
    }
    // The temporary vector lives for the whole loop, so its elements can be moved into the groups.
    for (GearGroupContent& content : syncedGearGroups(gear)) {
        auto* group = new GearItemGroup(std::move(content));
        group->setObjectName(QStringLiteral("syncedGearItem"));
        column->addWidget(group);
    }
}

namespace {

// The header of a gear group, painted in one piece: lists show many of them at once.
class GearItemHeader : public QAbstractButton {
public:
    // Checkable, so that the checked state is the open state GearItemGroup reads and sets. The
    // accessible name carries both lines because they are painted rather than held in labels. The
    // caption font is kept for painting the second line.
    GearItemHeader(const QString& title, const QString& detail) : title_(title), detail_(detail) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(title + QStringLiteral(", ") + detail);
        setFont(style::font(style::TextStyle::body));
        captionFont_ = style::font(style::TextStyle::caption);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The width fits the wider of the two lines after the arrow room. The height stacks 2 of top
    // padding, the title, a 3 gap, the caption and 2 of bottom padding, the same offsets that
    // paintEvent uses.
    QSize sizeHint() const override {
        const QFontMetrics title(font()), caption(captionFont_);
        return {kGearArrowRoom + qMax(title.horizontalAdvance(title_), caption.horizontalAdvance(detail_)),
                2 + title.height() + 3 + caption.height() + 2};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFontMetrics title(font());
        // The disclosure arrow: pointing right when closed, down when open.
        const QPointF tip(6, 2 + title.height() / 2.0);
        QPainterPath arrow;
        if (isChecked()) {
            arrow.moveTo(tip + QPointF(-4, -2));
            arrow.lineTo(tip + QPointF(4, -2));
            arrow.lineTo(tip + QPointF(0, 3));
        } else {
            arrow.moveTo(tip + QPointF(-2, -4));
            arrow.lineTo(tip + QPointF(3, 0));
            arrow.lineTo(tip + QPointF(-2, 4));
        }
        arrow.closeSubpath();
        painter.fillPath(arrow, style::secondaryText());
        painter.setPen(style::primaryText());
        // Both lines are elided to the width left after the arrow room, so long text ends in an
        // ellipsis instead of running past the widget.
        painter.drawText(QRect(kGearArrowRoom, 2, width() - kGearArrowRoom, title.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         title.elidedText(title_, Qt::ElideRight, width() - kGearArrowRoom));
        // The caption font is set only after the title is drawn, because the painter starts with
        // the widget's body font.
        painter.setFont(captionFont_);
        painter.setPen(style::secondaryText());
        const QFontMetrics caption(captionFont_);
        painter.drawText(QRect(kGearArrowRoom, 2 + title.height() + 3, width() - kGearArrowRoom, caption.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, caption.elidedText(detail_, Qt::ElideRight, width() - kGearArrowRoom));
    }

private:
    static constexpr int kGearArrowRoom = 18;
    QString title_;
    QString detail_;
    QFont captionFont_;
};

}  // namespace

// The header is made here and put at the top of the column. On the first opening, the toggled
// handler builds the body grid, indents it by 18 to match the arrow room, and appends it under the
// header. Later toggles only show or hide that same body, so the rows are never built twice.
// update repaints the arrow for the new state.
GearItemGroup::GearItemGroup(GearGroupContent content, QWidget* parent) : QWidget(parent), content_(std::move(content)) {
    auto* column = columnIn(this, 8);
    header_ = new GearItemHeader(content_.title, content_.detail);
    header_->setObjectName(QStringLiteral("syncedGearItemHeader"));
    column->addWidget(header_);
    connect(header_, &QAbstractButton::toggled, this, [this, column](bool open) {
        if (open && !body_) {
            body_ = buildRowGrid(content_.rows);
            body_->setContentsMargins(18, 0, 0, 0);
            column->addWidget(body_);
        }
        if (body_) body_->setVisible(open);
        header_->update();
    });
}

bool GearItemGroup::isExpanded() const { return header_->isChecked(); }
// Goes through the header's checked state, so it runs the same toggled handler as a click; setting
// the current state again emits no toggled signal.
void GearItemGroup::setExpanded(bool expanded) { header_->setChecked(expanded); }

}  // namespace vq
