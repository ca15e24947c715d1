#include "recommendations/recommendation_view.hpp"

#include <QHideEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "recommendations/guidance_note_views.hpp"
#include "recommendations/guidance_notes.hpp"
#include "recommendations/recommendation_card.hpp"
#include "recommendations/recommendation_progress_views.hpp"
#include "recommendations/team_header.hpp"
#include "store/roster_store.hpp"
#include "teams/arena_opponent_views.hpp"
#include "teams/battle_record_view.hpp"
#include "teams/encounter_settings_view.hpp"
#include "ui/app_background.hpp"
#include "ui/brand_panels.hpp"
#include "ui/save_failure_alert.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

QString viewText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

RecommendationScreenOptions screenOptions(const AppEnvironment& environment, RecommendationRunner runner) {
    RecommendationScreenOptions options;
    options.store = environment.store ? environment.store->rosterStore() : nullptr;
    options.dataset = environment.championDataset;
    options.services = environment.services;
    options.runner = std::move(runner);
    return options;
}

// Stand-in for the encounter summary: the content's title.
QWidget* resultsHeader(raid::GameContent content) {
    auto* title = new QLabel(viewText(raid::title(content)));
    title->setFont(style::displayFont(22, QFont::DemiBold));
    style::setTextColor(title, style::primaryText());
    QWidget* row = recommendationCard(title, false);
    row->setObjectName(QStringLiteral("resultsTop"));
    return row;
}

}  // namespace

QString teamTitle(raid::GameContent content, std::size_t index) {
    if (raid::isHydra(content)) return QStringLiteral("Key %1 team").arg(index + 1);
    if (index == 0) return QStringLiteral("Top pick");
    return QStringLiteral("Alternative %1").arg(index);
}

QWidget* plainTeamRow(const TeamRowContext& context) {
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const raid::GameContent content = context.state->content();
    auto* header = new TeamHeader(teamTitle(content, context.index), context.index == 0,
                                  TeamShareImage{content, *context.team}, context.services);
    auto* headerRow = new QWidget;
    auto* headerInsets = new QVBoxLayout(headerRow);
    headerInsets->setContentsMargins(20, 10, 20, 0);
    headerInsets->addWidget(readableWidth(header, 4));
    column->addWidget(headerRow);

    auto* members = new QWidget;
    auto* lines = columnIn(members, 6);
    for (const raid::TeamMember& member : context.team->members) {
        QString line = QString::fromStdString(member.champion.name);
        if (member.isLeader) line += QStringLiteral("  \u00b7  Lead");
        lines->addWidget(makeText(line, style::TextStyle::body, style::primaryText(), QFont::Medium));
    }
    if (context.recordBattle) {
        auto* record = new QPushButton(QStringLiteral("Record battle"));
        record->setObjectName(QStringLiteral("recordBattle"));
        style::makeBordered(record);
        QObject::connect(record, &QPushButton::clicked, record,
                         [recordBattle = context.recordBattle, team = *context.team] { recordBattle(team); });
        lines->addWidget(record, 0, Qt::AlignLeft);
    }
    column->addWidget(recommendationCard(members, context.index == 0));
    return row;
}

RecommendationView::RecommendationView(raid::GameContent content, const AppEnvironment& environment, QWidget* parent,
                                       RecommendationRunner runner)
    : QWidget(parent),
      services_(environment.services),
      environment_(environment),
      state_(std::make_unique<RecommendationScreenState>(content, screenOptions(environment, std::move(runner)))) {
    setObjectName(QStringLiteral("recommendationView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget;
    layout->addWidget(pages_);

    loading_ = new RecommendationLoadingView(content, state_->fieldableCopyCount());
    pages_->addWidget(loading_);

    results_ = new AppBackground(true);
    auto* resultsLayout = new QVBoxLayout(results_);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    auto* listContent = new QWidget;
    rows_ = new QVBoxLayout(listContent);
    rows_->setContentsMargins(0, 8, 0, 8);
    rows_->setSpacing(0);
    rows_->setAlignment(Qt::AlignTop);
    list_ = backdropScrollArea(listContent);
    list_->setObjectName(QStringLiteral("recommendationList"));
    resultsLayout->addWidget(list_);
    overlay_ = new RecommendationUpdatingOverlay(content, results_);
    overlay_->hide();
    pages_->addWidget(results_);

    connect(state_.get(), &RecommendationScreenState::resultChanged, this, &RecommendationView::rebuildList);
    connect(state_.get(), &RecommendationScreenState::inputsChanged, this, [this] {
        loading_->setRosterCount(state_->fieldableCopyCount());
        // Most changes start a run and leave the rows as they are until it completes.
        if (state_->run().result && listInputs() != shownListInputs_) rebuildList();
    });
    connect(state_.get(), &RecommendationScreenState::calculatingChanged, this, &RecommendationView::showProgress);
    connect(state_.get(), &RecommendationScreenState::persistenceErrorChanged, this,
            &RecommendationView::showPersistenceError);
    connect(state_.get(), &RecommendationScreenState::topRevealCountChanged, this, &RecommendationView::scrollToTop);
    showProgress();
}

RecommendationView::~RecommendationView() = default;

QWidget* RecommendationView::loadingView() const { return loading_; }
QWidget* RecommendationView::updatingOverlay() const { return overlay_; }

void RecommendationView::setTeamRowFactory(TeamRowFactory factory) {
    teamRows_ = std::move(factory);
    if (state_->run().result) rebuildList();
}

void RecommendationView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) state_->setShown(true);
}

void RecommendationView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) state_->setShown(false);
}

void RecommendationView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeOverlay();
}

void RecommendationView::showProgress() {
    const bool hasResult = state_->run().result.has_value();
    pages_->setCurrentWidget(hasResult ? results_ : static_cast<QWidget*>(loading_));
    overlay_->setVisible(hasResult && state_->isCalculating());
    if (overlay_->isVisible()) {
        placeOverlay();
        overlay_->raise();
    }
}

void RecommendationView::placeOverlay() {
    overlay_->adjustSize();
    overlay_->move((results_->width() - overlay_->width()) / 2, 0);
}

std::string RecommendationView::listInputs() const {
    const RecommendationSettings& settings = state_->settings();
    std::string inputs = std::string(raid::rawValue(settings.planningMode)) + "|" +
                         std::string(raid::rawValue(settings.dungeonDifficulty)) + "|" +
                         std::string(raid::rawValue(settings.arenaStrategy)) + "|" + state_->shortRosterMessage().value_or("");
    // The enemy team card shows the chosen opponents at once, before the run for them ends.
    for (const std::string& id : state_->opponentIDs()) inputs += "|" + id;
    return inputs;
}

QWidget* RecommendationView::teamSetupRow() {
    auto* row = new QWidget;
    auto* column = columnIn(row, 12);
    auto* settings = new QPushButton(QStringLiteral("Battle settings"));
    settings->setObjectName(QStringLiteral("encounterSettingsButton"));
    style::makeBordered(settings);
    connect(settings, &QPushButton::clicked, this, [this] {
        const auto& request = state_->run().activeRequest;
        openEncounterSettings(this, state_->content(), request ? request->roster : std::vector<raid::Champion>{},
                              state_->storedEncounter(),
                              [this](const raid::EncounterContext& context) { state_->setStoredEncounter(context); });
    });
    column->addWidget(settings, 0, Qt::AlignLeft);
    if (state_->content() == raid::GameContent::arenaOffense) {
        column->addWidget(new ArenaOpponentCard(
            state_->opponentChampions(),
            [this] {
                openArenaOpponentPicker(this, environment_.championDataset, state_->opponentIDs(),
                                        [this](std::set<std::string> ids) { state_->setOpponentIDs(std::move(ids)); });
            },
            [this] { state_->setOpponentIDs({}); }));
    }
    QWidget* card = recommendationCard(row, false);
    card->setObjectName(QStringLiteral("teamSetupRow"));
    return card;
}

void RecommendationView::rebuildList() {
    shownListInputs_ = listInputs();
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* row = item->widget()) row->deleteLater();
        delete item;
    }
    const auto& run = state_->run();
    if (!run.result) return;
    const raid::RecommendationResult& result = *run.result;
    const raid::GameContent content = state_->content();
    const RecommendationSettings& settings = state_->settings();

    rows_->addWidget(resultsHeader(content));
    rows_->addWidget(teamSetupRow());
    const auto shortRoster = state_->shortRosterMessage();
    if (shortRoster) {
        auto* message = new SymbolLabel("person.crop.circle.badge.exclamationmark", QString::fromStdString(*shortRoster),
                                        QColor(255, 149, 0), style::font(style::TextStyle::subheadline, QFont::Medium));
        QWidget* row = recommendationCard(message, false);
        row->setObjectName(QStringLiteral("shortRosterMessage"));
        rows_->addWidget(row);
    }
    for (std::size_t i = 0; i < result.teams.size(); ++i) {
        const auto swapped = run.swappedTeams.find(static_cast<std::int64_t>(i));
        const raid::TeamRecommendation& team = swapped != run.swappedTeams.end() ? swapped->second : result.teams[i];
        const auto recordBattle = [this](const raid::TeamRecommendation& shown) {
            const auto& active = state_->run();
            if (!active.activeRequest) return;
            openBattleRecordSheet(this, environment_,
                                  active.activeRequest->battleSetup(shown, active.activeBossAffinity, active.activeOpponentIDs));
        };
        QWidget* row = teamRows_(TeamRowContext{i, &team, &result, state_.get(), services_, recordBattle});
        row->setObjectName(QStringLiteral("teamRow-%1").arg(i));
        rows_->addWidget(row);
    }
    const bool showsHint = rosterHintShows(content, settings.planningMode, run.plannedRoster, shortRoster.has_value());
    const auto advice = shownRosterAdvice(result);
    if (showsHint || !advice.empty()) {
        rows_->addWidget(sectionHeader(QStringLiteral("Your roster")));
        rows_->addWidget(recommendationCard(rosterNoteView(showsHint, run.plannedRoster.fieldableCount, advice), false));
    }
    const auto tips = fightTips(content, settings.dungeonDifficulty, settings.arenaStrategy);
    if (!tips.empty()) {
        rows_->addWidget(sectionHeader(QStringLiteral("How this fight works")));
        rows_->addWidget(recommendationCard(fightTipsView(tips), false));
    }
    if (!result.teams.empty())
        rows_->addWidget(footerLine(QString::fromStdString(footerText(content, settings.planningMode, result))));
    showProgress();
}

void RecommendationView::scrollToTop() {
    auto* scroll = new QPropertyAnimation(list_->verticalScrollBar(), "value", this);
    scroll->setDuration(250);
    scroll->setEndValue(0);
    scroll->start(QAbstractAnimation::DeleteWhenStopped);
}

void RecommendationView::showPersistenceError() {
    const auto& error = state_->persistenceError();
    if (alert_) {
        // A newer failure replaces the sentence shown; none closes the alert.
        if (!error) alert_->close();
        else alert_->setText(error->empty() ? QStringLiteral("Please try again.") : QString::fromStdString(*error));
        return;
    }
    if (!error) return;
    alert_ = openSaveFailureAlert(this, QStringLiteral("Couldn't save changes"), *error, [this] {
        alert_ = nullptr;
        state_->setPersistenceError(std::nullopt);
    });
    alert_->setObjectName(QStringLiteral("persistenceAlert"));
}

}  // namespace vq
