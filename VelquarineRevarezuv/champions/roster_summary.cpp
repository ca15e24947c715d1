/*
 * Builds the texts of an owned champion's roster summary and the widget that shows them.
 * rosterSummaryText gathers a title, a build line and three optional lines from the record.
 * RosterSummary lays these out in five labels and, when given a store, refreshes them on every
 * store change, hiding optional lines whose text is empty.
 */
#include "champions/roster_summary.hpp"

#include <algorithm>

#include <QLabel>
#include <QVBoxLayout>

#include "champions/champion_vocabulary.hpp"
#include "ui/brand_panels.hpp"

namespace vq {

namespace {
QString summaryText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
}  // namespace

QString rosterSummaryTitle(std::int64_t copyCount) {
    // For example, three copies give "On your roster ×3"; zero or one copy gives the plain title.
    if (copyCount < 2) return QStringLiteral("On your roster");
    return QStringLiteral("On your roster \u00D7") + QString::number(copyCount);
}

QString rosterBuildLine(const std::vector<BuildReadiness>& readinessByCopy) {
    // Zero or one entry gives a single "Build: " line, showing not rated when the list is empty.
    // Two or more give one part per copy, joined by a middle dot, as in "Copy 1: Elite · Copy 2:
    // Usable".
    if (readinessByCopy.size() < 2)
        return QStringLiteral("Build: ") +
               summaryText(title(readinessByCopy.empty() ? BuildReadiness::notRated : readinessByCopy.front()));
    QStringList parts;
    for (std::size_t i = 0; i < readinessByCopy.size(); ++i)
        parts << QStringLiteral("Copy %1: ").arg(i + 1) + summaryText(title(readinessByCopy[i]));
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString rosterContentNames(const std::vector<std::string>& rawValues, const QLocale& locale) {
    QStringList names;
    // Walks kAllGameContents rather than rawValues. Names therefore come in that fixed order,
    // duplicate raw values collapse into one name, and unknown raw values are ignored.
    for (const auto content : raid::kAllGameContents)
        if (std::find(rawValues.begin(), rawValues.end(), raid::rawValue(content)) != rawValues.end())
            names << summaryText(displayName(content));
    // Joined in the locale's list style, for example "A, B and C" in English; an empty list gives
    // an empty string.
    return locale.createSeparatedList(names);
}

RosterSummaryText rosterSummaryText(const OwnedChampion& record, const QLocale& locale) {
    // The three optional lines start empty, and each is filled only when its condition holds.
    RosterSummaryText text{rosterSummaryTitle(record.copyCount), rosterBuildLine(record.effectiveReadinessByCopy()), {}, {}, {}};
    if (record.isPreferred) text.preferred = QStringLiteral("Preferred when it fits");
    if (const QString locked = rosterContentNames(record.lockedContentRawValues, locale); !locked.isEmpty())
        text.builtAround = QStringLiteral("Built around in ") + locked;
    if (const QString ruledOut = rosterContentNames(record.unavailableContentRawValues, locale); !ruledOut.isEmpty())
        text.unavailable = QStringLiteral("Not available for ") + ruledOut;
    return text;
}

RosterSummary::RosterSummary(std::shared_ptr<const OwnedChampion> record, RosterStore* store, QWidget* parent)
    : QWidget(parent), record_(std::move(record)) {
    setObjectName(QStringLiteral("rosterSummary"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(4);
    title_ = makeText({}, style::TextStyle::subheadline, style::primaryText(), QFont::Medium);
    title_->setObjectName(QStringLiteral("rosterSummaryTitle"));
    build_ = makeText({}, style::TextStyle::caption, style::secondaryText());
    build_->setObjectName(QStringLiteral("rosterSummaryBuild"));
    preferred_ = makeText({}, style::TextStyle::caption, style::secondaryText());
    preferred_->setObjectName(QStringLiteral("rosterSummaryPreferred"));
    builtAround_ = makeText({}, style::TextStyle::caption, style::secondaryText());
    builtAround_->setObjectName(QStringLiteral("rosterSummaryBuiltAround"));
    unavailable_ = makeText({}, style::TextStyle::caption, style::secondaryText());
    unavailable_->setObjectName(QStringLiteral("rosterSummaryUnavailable"));
    for (QLabel* line : {title_, build_, preferred_, builtAround_, unavailable_}) column->addWidget(line);
    // Without a store the summary is drawn once and never refreshed.
    if (store) observation_ = store->observe([this] { refresh(); });
    refresh();
}

void RosterSummary::refresh() {
    const RosterSummaryText text = rosterSummaryText(*record_);
    title_->setText(text.title);
    build_->setText(text.buildLine);
    // Pairs each optional label with its text; empty text hides the label so no blank gap is left.
    const std::pair<QLabel*, const QString*> optionalLines[] = {
        {preferred_, &text.preferred}, {builtAround_, &text.builtAround}, {unavailable_, &text.unavailable}};
    for (const auto& [label, line] : optionalLines) {
        label->setText(*line);
        label->setVisible(!line->isEmpty());
    }
}

}  // namespace vq
