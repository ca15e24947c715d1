#include "recommendations/team_sheets.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "champions/champion_profile_view.hpp"
#include "champions/champion_vocabulary.hpp"
#include "champions/list_sheet.hpp"
#include "teams/arena_opponent_views.hpp"
#include "teams/battle_record_view.hpp"
#include "teams/encounter_settings_view.hpp"
#include "ui/brand_panels.hpp"
#include "ui/qt_text.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// A sheet titled for what it stands in for, with one section of plain lines.
ListSheet* openStandInSheet(QWidget* parent, const QString& title, const QString& objectName,
                            const std::vector<QString>& lines) {
    auto* sheet = new ListSheet(parent, title, ToolbarPlacement::confirmationAction);
    sheet->setObjectName(objectName);
    // Self-deletion on close is what the makers promise their callers, who never free the returned
    // sheet.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    ListSection* section = sheet->addSection();
    for (const QString& line : lines) section->addRow(makeText(line, style::TextStyle::body));
    // The sheet is opened rather than run, so the maker returns it at once.
    sheet->open();
    return sheet;
}

// With no enemies, the card shows a prompt in secondary text and an "Add enemy team" button.
// Otherwise it shows the names and offers both "Edit enemy team" and "Clear".
QWidget* standInOpponentCard(const std::vector<raid::Champion>& enemies, std::function<void()> onEdit,
                             std::function<void()> onClear) {
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("arenaOpponentCard"));
    auto* column = columnIn(card, 8);
    QString names;
    // A separator goes before every name but the first: enemies A, B and C give "A · B · C".
    for (const raid::Champion& enemy : enemies) names += (names.isEmpty() ? QString() : QStringLiteral(" \u00b7 ")) + qtext(enemy.name);
    column->addWidget(makeText(enemies.empty() ? QStringLiteral("Add the four champions you face to pick counters.") : names,
                               style::TextStyle::subheadline, enemies.empty() ? style::secondaryText() : style::primaryText()));
    auto* buttons = new QHBoxLayout;
    auto* edit = new QPushButton(enemies.empty() ? QStringLiteral("Add enemy team") : QStringLiteral("Edit enemy team"));
    edit->setObjectName(QStringLiteral("editEnemyTeam"));
    style::makeBordered(edit);
    // The lambda copies the callback, and with the card as context the connection ends when the
    // card is deleted.
    QObject::connect(edit, &QPushButton::clicked, card, [onEdit] { onEdit(); });
    buttons->addWidget(edit);
    if (!enemies.empty()) {
        auto* clear = new QPushButton(QStringLiteral("Clear"));
        clear->setObjectName(QStringLiteral("clearEnemyTeam"));
        style::makeDestructive(clear);
        QObject::connect(clear, &QPushButton::clicked, card, [onClear] { onClear(); });
        buttons->addWidget(clear);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    return card;
}

}  // namespace

RecommendationSheetMakers standInSheetMakers() {
    RecommendationSheetMakers makers;
    makers.profile = [](QWidget* parent, const ProfileRequest& request) -> QWidget* {
        const raid::Champion& champion = request.champion;
        return openStandInSheet(
            parent, qtext(champion.name), QStringLiteral("championProfile"),
            {qtext(championSubtitle(champion.rarity, champion.affinity, champion.role)),
             qtext(request.context.memberName + " in your " + request.context.contentName + " team")});
    };
    makers.encounterSettings = [](QWidget* parent, raid::GameContent content, const std::vector<raid::Champion>&,
                                  const raid::EncounterContext& context,
                                  std::function<void(const raid::EncounterContext&)>) -> QWidget* {
        return openStandInSheet(parent, QStringLiteral("Battle settings"), QStringLiteral("encounterSettings"),
                                {qtext(raid::title(content)), QStringLiteral("Team goal: ") + qtext(raid::title(context.goal))});
    };
    makers.opponentPicker = [](QWidget* parent, const std::set<std::string>& selection,
                               std::function<void(std::set<std::string>)>) -> QWidget* {
        return openStandInSheet(parent, QStringLiteral("Enemy team"), QStringLiteral("arenaOpponentPicker"),
                                {QStringLiteral("%1 of 4 enemies chosen").arg(selection.size())});
    };
    makers.battleRecord = [](QWidget* parent, const BattleRecordRequest& request) -> QWidget* {
        QString members;
        for (const raid::TeamBattleMember& member : request.setup.members)
            members += (members.isEmpty() ? QString() : QStringLiteral(" \u00b7 ")) + qtext(member.champion.name);
        return openStandInSheet(parent, QStringLiteral("Battle records"), QStringLiteral("battleRecord"), {members});
    };
    // The free function converts to the std::function maker, since its signature matches.
    makers.opponentCard = standInOpponentCard;
    return makers;
}

// Every lambda that reads `environment` captures it by reference, which is why it must outlive the
// makers and the sheets they open.
RecommendationSheetMakers sectionSheetMakers(const AppEnvironment& environment) {
    RecommendationSheetMakers makers;
    makers.profile = [&environment](QWidget* parent, const ProfileRequest& request) -> QWidget* {
        // Opens the profile by the catalogue champion's id, with the card's context.
        return openChampionProfile(parent, environment, request.champion.id, request.context);
    };
    makers.encounterSettings = [](QWidget* parent, raid::GameContent content, const std::vector<raid::Champion>& roster,
                                  const raid::EncounterContext& context,
                                  std::function<void(const raid::EncounterContext&)> onSave) -> QWidget* {
        return openEncounterSettings(parent, content, roster, context, std::move(onSave));
    };
    makers.opponentPicker = [&environment](QWidget* parent, const std::set<std::string>& selection,
                                           std::function<void(std::set<std::string>)> onChange) -> QWidget* {
        // The picker draws its choices from the environment's champion dataset and reports edits
        // through `onChange`.
        return openArenaOpponentPicker(parent, environment.championDataset, selection, std::move(onChange));
    };
    makers.battleRecord = [&environment](QWidget* parent, const BattleRecordRequest& request) -> QWidget* {
        return openBattleRecordSheet(parent, environment, request.setup);
    };
    makers.opponentCard = [](const std::vector<raid::Champion>& enemies, std::function<void()> onEdit,
                             std::function<void()> onClear) -> QWidget* {
        // The real card receives both callbacks by move.
        return new ArenaOpponentCard(enemies, std::move(onEdit), std::move(onClear));
    };
    return makers;
}

}  // namespace vq
