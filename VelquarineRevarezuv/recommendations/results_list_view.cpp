/*
 * Builds the Qt widgets of the recommendation list from the plain values of results_list. A
 * TeamResultItem stacks a title row, the lead note on the first item, the team card, and on the
 * first item only the single-carry heading and card. teamCardActions binds each card's callbacks
 * to the screen state. Free functions build the left-out lineups section, the lock note and the
 * left-out note, each wiring its button to a callback from the caller. setCalculating re-decides
 * battle recording when a run starts or ends; keepOpenPanelsOf carries the build-comparison panel
 * state over from the item shown before a rebuild.
 */
#include "recommendations/results_list_view.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "recommendations/guidance_note_views.hpp"
#include "recommendations/recommendation_card.hpp"
#include "recommendations/recommendation_screen_state.hpp"
#include "recommendations/team_actions.hpp"
#include "recommendations/team_header.hpp"
#include "ui/brand_panels.hpp"
#include "ui/qt_text.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// A gold demibold subheadline text button; its object name distinguishes the note buttons from one
// another.
QToolButton* noteButton(const QString& text, const QString& name) {
    QToolButton* button = makeTextButton({}, text, style::font(style::TextStyle::subheadline, QFont::DemiBold), style::accentGold());
    button->setObjectName(name);
    return button;
}

// A note's first row: its symbol and text, and its button at the trailing edge.
QWidget* noteHeadRow(std::string_view symbol, const QString& text, QToolButton* button) {
    // Created without a parent; it is reparented when the caller adds it to a layout.
    auto* row = new QWidget;
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(8);
    // The text gets stretch 1, so the button keeps to the trailing edge. AlignTop keeps the button
    // level with the first line when the text wraps.
    box->addWidget(new SymbolLabel(symbol, text, style::primaryText(), style::font(style::TextStyle::subheadline, QFont::Medium)), 1);
    box->addWidget(button, 0, Qt::AlignTop);
    return row;
}

QString dotJoined(const std::vector<std::string>& names) {
    QString joined;
    // Joins with " · " (a middle dot with spaces); the first name gets no separator, and an empty
    // list gives an empty string.
    for (const std::string& name : names) joined += (joined.isEmpty() ? QString() : QStringLiteral(" \u00b7 ")) + qtext(name);
    return joined;
}

QWidget* teamTitleRow(QWidget* header) {
    auto* row = new QWidget;
    auto* insets = new QVBoxLayout(row);
    // Insets of 20 on the sides, 12 on top and 2 below the header.
    insets->setContentsMargins(20, 12, 20, 2);
    insets->addWidget(readableWidth(header, 4));
    return row;
}

}  // namespace

TeamCardActions teamCardActions(RecommendationScreenState& state, std::int64_t teamIndex,
                                const raid::TeamRecommendation& shownTeam, bool isSingleCarryAlternative) {
    // The lambdas copy this pointer, so the state must outlive the card's callbacks.
    RecommendationScreenState* screen = &state;
    TeamCardActions actions;
    // shownTeam is captured by value, so every callback acts on the team as it was shown when
    // bound, swaps included.
    actions.verdict = [screen, shownTeam](std::int64_t verdict) { screen->recordVerdict(verdict, shownTeam); };
    actions.recordBattle = [screen, shownTeam] { screen->beginBattleRecord(shownTeam); };
    // Undoing swaps needs only the index, since swaps are kept per team index.
    actions.undoSwaps = [screen, teamIndex] { screen->undoSwaps(teamIndex); };
    actions.members.viewProfile = [screen, shownTeam](const raid::TeamMember& member) { screen->openProfile(member, shownTeam); };
    // A swap also carries whether the card is the single-carry alternative, since that one sits at
    // index teams.size().
    actions.members.swap = [screen, shownTeam, teamIndex, isSingleCarryAlternative](const raid::TeamMember& member) {
        screen->beginSwap(member, teamIndex, shownTeam, isSingleCarryAlternative);
    };
    actions.members.toggleLock = [screen](const std::string& instanceID) { screen->toggleMemberLock(instanceID); };
    actions.members.markUnavailable = [screen](const std::string& base) { screen->markUnavailable(base); };
    return actions;
}

TeamResultItem::TeamResultItem(RecommendationScreenState& state, std::size_t index, MemberCell::Layout layout,
                               AppServices services, QWidget* parent)
    : QWidget(parent) {
    // Named "teamRow-<index>", so each item can be found by its index.
    setObjectName(QStringLiteral("teamRow-%1").arg(index));
    const auto& run = state.run();
    // Dereferenced without a check: the item is built only for a run with a result.
    const raid::RecommendationResult& result = *run.result;
    const raid::GameContent content = state.content();
    const auto teamIndex = static_cast<std::int64_t>(index);
    // Stored because setCalculating later re-decides recording without access to the state.
    readyNow_ = state.settings().planningMode == raid::TeamPlanningMode::readyNow;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Computed once, then moved into the card below.
    TeamCardInputs inputs = teamCardInputs(state, teamIndex);
    column->addWidget(teamTitleRow(new TeamHeader(qtext(teamTitle(content, index)), index == 0,
                                                  TeamShareImage{content, inputs.team}, services)));
    if (index == 0) {
        // Only index 0 carries a lead note. The proven note requires provenLineup to be present,
        // which makes the dereference at 526 valid.
        const LeadNote note = leadNote(content, run.swappedTeams.contains(0), run.provenLineup.has_value());
        if (note == LeadNote::provenLineup) {
            auto* label = new SymbolLabel(
                "checkmark.seal.fill",
                qtext(provenLineupNoteText(run.provenLineup->damage, QLocale::system().name().toStdString())),
                style::accentGold(), style::font(style::TextStyle::caption));
            label->setObjectName(QStringLiteral("provenLineupNote"));
            column->addWidget(recommendationCard(label, false));
        } else if (note == LeadNote::startingPoint) {
            auto* label = new SymbolLabel("flask", qtext(kStartingPointNote), style::secondaryText(),
                                          style::font(style::TextStyle::caption), style::secondaryText());
            label->setObjectName(QStringLiteral("startingPointNote"));
            column->addWidget(recommendationCard(label, false));
        }
    }
    // The team is copied out first, because `inputs`, team included, is moved into the card on the
    // next line.
    const raid::TeamRecommendation shown = inputs.team;
    card_ = new TeamCard(std::move(inputs), teamCardActions(state, teamIndex, shown, false), layout);
    // The second argument is true only for the first item's card.
    column->addWidget(recommendationCard(card_, index == 0));

    // The single-carry alternative hangs under the first item only, at index teams.size(), the
    // index teamCardInputs reads it from.
    if (index == 0 && result.singleCarryAlternative) {
        const auto alternativeIndex = static_cast<std::int64_t>(result.teams.size());
        singleCarryHeading_ = vq::singleCarryHeading();
        singleCarryRow_ = recommendationCard(singleCarryHeading_, false);
        singleCarryRow_->setObjectName(QStringLiteral("singleCarryAlternative"));
        column->addWidget(singleCarryRow_);
        TeamCardInputs alternative = teamCardInputs(state, alternativeIndex);
        const raid::TeamRecommendation alternativeTeam = alternative.team;
        // true marks these actions as the single-carry alternative's, so its swaps are routed as
        // such.
        singleCarryCard_ = new TeamCard(std::move(alternative),
                                        teamCardActions(state, alternativeIndex, alternativeTeam, true), layout);
        QWidget* alternativeCard = recommendationCard(singleCarryCard_, false);
        alternativeCard->setObjectName(QStringLiteral("singleCarryAlternativeCard"));
        column->addWidget(alternativeCard);
    }
}

void TeamResultItem::setCalculating(bool calculating) {
    // Recording needs a finished run; the rest of what the card may record is fixed with it.
    for (TeamCard* card : {card_, singleCarryCard_}) {
        if (!card) continue;
        const TeamCardInputs& inputs = card->inputs();
        // Repeats the full-team rule of teamCardInputs; only the calculating flag changes here.
        const bool fullTeam = inputs.isSingleCarryAlternative ||
                              static_cast<std::int64_t>(inputs.team.members.size()) == raid::teamSize(inputs.content);
        card->setCanRecordBattle(!calculating && fullTeam && readyNow_);
    }
}

void TeamResultItem::keepOpenPanelsOf(const TeamResultItem& shownBefore) {
    const auto keep = [](TeamCard* card, const TeamCard* before) {
        // Writes only when the flags differ, and only when both the old and the new item have that
        // card.
        if (card && before && before->showsBuildComparison() != card->showsBuildComparison())
            card->setShowBuildComparison(before->showsBuildComparison());
    };
    // Pairs the main card with the main card and the alternative with the alternative.
    keep(card_, shownBefore.card_);
    keep(singleCarryCard_, shownBefore.singleCarryCard_);
}

QWidget* leftOutSection(const std::vector<RejectedLineup>& lineups,
                        std::function<void(const std::vector<std::string>& fingerprints)> bringBack) {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("rejectedLineups"));
    auto* column = columnIn(section, 10);
    // The heading switches between singular and plural with the number of lineups.
    column->addWidget(new SymbolLabel("hand.thumbsdown.fill", qtext(leftOutHeading(lineups.size())), style::accentGold(),
                                      style::font(style::TextStyle::subheadline, QFont::Medium)));
    for (const RejectedLineup& lineup : lineups) {
        auto* row = new QWidget;
        // Named after lineup.id(), so each lineup row can be told apart.
        row->setObjectName(QStringLiteral("rejectedLineup-") + qtext(lineup.id()));
        auto* box = new QHBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(8);
        box->addWidget(makeText(dotJoined(lineup.names), style::TextStyle::caption, style::secondaryText()), 1);
        QToolButton* button = noteButton(QStringLiteral("Bring back"), QStringLiteral("bringBackLineup"));
        // The visible text is only "Bring back", so the accessible name lists the team's members.
        button->setAccessibleName(qtext(bringBackAccessibleLabel(lineup)));
        // With the button as context, the connection ends with the button. The fingerprints are
        // copied into the lambda, so a click does not depend on `lineups` still existing.
        QObject::connect(button, &QToolButton::clicked, button,
                         [bringBack, fingerprints = lineup.fingerprints] { bringBack(fingerprints); });
        box->addWidget(button, 0, Qt::AlignTop);
        column->addWidget(row);
    }
    return section;
}

QWidget* lockNoteView(raid::GameContent content, const std::vector<raid::Champion>& lockedChampions,
                      std::function<void()> clearLocks) {
    auto* note = new QWidget;
    note->setObjectName(QStringLiteral("lockNote"));
    auto* column = columnIn(note, 8);
    QToolButton* clear = noteButton(QStringLiteral("Clear locks"), QStringLiteral("clearLocks"));
    // clearLocks is moved into the lambda that the button owns.
    QObject::connect(clear, &QToolButton::clicked, clear, [clearLocks = std::move(clearLocks)] { clearLocks(); });
    column->addWidget(noteHeadRow("lock.fill", qtext(lockNoteText(content)), clear));
    std::vector<std::string> names;
    // Names keep the order of lockedChampions.
    for (const raid::Champion& champion : lockedChampions) names.push_back(champion.name);
    column->addWidget(makeText(dotJoined(names), style::TextStyle::caption, style::secondaryText()));
    return note;
}

QWidget* leftOutNoteView(raid::GameContent content, const std::vector<std::string>& names, std::function<void()> bringBack) {
    auto* note = new QWidget;
    note->setObjectName(QStringLiteral("leftOutNote"));
    auto* column = columnIn(note, 8);
    QToolButton* button = noteButton(QStringLiteral("Bring back"), QStringLiteral("bringBackLeftOut"));
    // bringBack is moved into the lambda and called with no arguments, unlike the per-lineup
    // buttons above.
    QObject::connect(button, &QToolButton::clicked, button, [bringBack = std::move(bringBack)] { bringBack(); });
    column->addWidget(noteHeadRow("person.slash", qtext(leftOutNoteText(content)), button));
    // The names appear in the order given, joined by " · " under the note's head row.
    column->addWidget(makeText(dotJoined(names), style::TextStyle::caption, style::secondaryText()));
    return note;
}

}  // namespace vq
