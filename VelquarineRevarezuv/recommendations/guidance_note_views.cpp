/*
 * Builds the plain Qt widgets that sit between the recommendation cards from the texts and rules
 * in guidance_notes. Each function returns a new widget with no parent, and it stays that way
 * until the caller adds it to a layout. The title and footer rows wrap one label in a padded row
 * limited by readableWidth. The roster note and fight tips stack their lines in a column made by
 * columnIn.
 */
#include "recommendations/guidance_note_views.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "recommendation/reason_formatter.hpp"
#include "recommendations/guidance_notes.hpp"
#include "recommendations/recommendation_card.hpp"
#include "ui/brand_panels.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// Converts by explicit pointer and length because a string_view need not end in a null character.
QString noteText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

QWidget* sectionHeader(const QString& title) {
    auto* label = new QLabel(title);
    label->setObjectName(QStringLiteral("sectionHeader"));
    label->setFont(style::displayFont(15, QFont::Normal));
    label->setWordWrap(true);
    style::setTextColor(label, style::secondaryText());
    auto* row = new QWidget;
    auto* insets = new QVBoxLayout(row);
    // There is no bottom margin, so the section's content follows the title directly.
    insets->setContentsMargins(16, 10, 16, 0);
    insets->addWidget(readableWidth(label, 4));
    return row;
}

QWidget* rosterNoteView(bool showsHint, std::int64_t fieldableCount, const std::vector<raid::Reason>& advice) {
    auto* note = new QWidget;
    note->setObjectName(QStringLiteral("rosterNote"));
    auto* column = columnIn(note, 10);
    const QFont font = style::font(style::TextStyle::subheadline);
    // The hint comes before any advice line and appears only when the caller says it shows, which
    // rosterHintShows decides.
    if (showsHint) {
        auto* hint = new SymbolLabel("person.badge.plus", QString::fromStdString(rosterHintText(fieldableCount)),
                                     style::accentGold(), font);
        hint->setObjectName(QStringLiteral("rosterHint"));
        column->addWidget(hint);
    }
    // Each advice reason becomes one sentence through ReasonFormatter, with a lightbulb symbol in
    // the same gold and font as the hint.
    for (const raid::Reason& reason : advice)
        column->addWidget(new SymbolLabel("lightbulb", QString::fromStdString(raid::ReasonFormatter::sentence(reason)),
                                          style::accentGold(), font));
    return note;
}

QWidget* fightTipsView(const std::vector<std::string>& tips) {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("fightTips"));
    auto* column = columnIn(view, 8);
    // Tips keep the order they are given in, and an empty list yields an empty column widget.
    for (const std::string& tip : tips)
        column->addWidget(makeText(QString::fromStdString(tip), style::TextStyle::caption, style::secondaryText()));
    return view;
}

QWidget* footerLine(const QString& text) {
    auto* label = makeText(text, style::TextStyle::caption2, style::tertiaryText());
    label->setObjectName(QStringLiteral("recommendationFooter"));
    auto* row = new QWidget;
    auto* insets = new QVBoxLayout(row);
    // The side insets are wider than the section header's (20 against 16), and the 16 bottom
    // margin closes the list.
    insets->setContentsMargins(20, 2, 20, 16);
    insets->addWidget(readableWidth(label, 4));
    return row;
}

QWidget* singleCarryHeading() {
    auto* heading = new QWidget;
    heading->setObjectName(QStringLiteral("singleCarryAlternativeHeading"));
    auto* column = columnIn(heading, 5);
    auto* title = new QLabel(noteText(kSingleCarryTitle));
    // The container's accessible name is taken from the title text, so the heading widget is
    // announced by its title.
    heading->setAccessibleName(title->text());
    title->setFont(style::displayFont(20, QFont::Normal));
    style::setTextColor(title, style::primaryText());
    column->addWidget(title);
    column->addWidget(makeText(noteText(kSingleCarryDetail), style::TextStyle::caption, style::secondaryText()));
    return heading;
}

}  // namespace vq
