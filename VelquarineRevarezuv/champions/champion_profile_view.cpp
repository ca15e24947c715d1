#include "champions/champion_profile_view.hpp"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "champions/champion_vocabulary.hpp"
#include "champions/profile_skill_rows.hpp"
#include "champions/roster_changes.hpp"
#include "champions/roster_summary.hpp"
#include "champions/synced_build_rows.hpp"
#include "ui/brand_panels.hpp"
#include "ui/disclosure_group.hpp"
#include "ui/icons.hpp"
#include "ui/qt_text.hpp"
#include "ui/styles.hpp"
#include "ui/support_email_button.hpp"

namespace vq {

namespace {

constexpr int kProfileSectionSpacing = 22;   // as the list sheet spaces its sections

QPushButton* profileListButton(std::string_view symbol, const QString& title, const char* objectName) {
    QPushButton* button = makeListRowButton(title, style::accentGold(), symbol);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

// Takes every widget out of `column` and deletes it once control is back in the event loop (the
// button that asked for the change may be among them).
void clearProfileColumn(QVBoxLayout* column) {
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

QWidget* syncedCopySection(const SyncedCopySectionContent& content) {
    auto* section = new ListSection(content.header, {});
    section->setObjectName(QStringLiteral("profileSyncedBuild"));
    auto* column = new QWidget;
    auto* rows = columnIn(column, 10);
    if (content.notPresent) {
        auto* absent = makeText(QStringLiteral("Not present in the latest account capture"), style::TextStyle::body,
                                style::secondaryText());
        absent->setObjectName(QStringLiteral("profileCopyNotPresent"));
        rows->addWidget(absent);
    }
    rows->addWidget(buildRowGrid({{QStringLiteral("Rank / level"), content.rankLevel},
                                  {QStringLiteral("Build readiness"), content.readiness}}));
    if (content.assessmentReasons) {
        auto* reasons = makeText(*content.assessmentReasons, style::TextStyle::footnote, style::secondaryText());
        reasons->setObjectName(QStringLiteral("profileAssessmentReasons"));
        rows->addWidget(reasons);
    }
    if (content.showsEstimateNote) {
        auto* note = makeText(qtext(raid::BuildAssessment::estimateNote), style::TextStyle::caption, style::secondaryText());
        note->setObjectName(QStringLiteral("profileEstimateNote"));
        rows->addWidget(note);
    }
    section->addRow(column);
    section->addRow(new SyncedProgressionRows(content.champion));
    section->addRow(new SyncedStatsRows(content.champion.stats, content.champion.effectiveStats()));
    if (content.gearCount) {
        auto* gear = new DisclosureGroup(QStringLiteral("Equipped gear (") + QString::number(*content.gearCount) + QLatin1Char(')'));
        gear->setObjectName(QStringLiteral("profileEquippedGear"));
        gear->content()->addWidget(new SyncedGearRows(*content.champion.gear));
        section->addRow(gear);
    }
    return section;
}

QWidget* teamLineRow(const ProfileTeamLine& line) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("profileTeamLine"));
    auto* column = columnIn(row, 3);
    auto* title = new TintedLabel("checkmark.circle.fill", line.title, tintColor(EffectTint::green),
                                  style::font(style::TextStyle::subheadline, QFont::Medium));
    column->addWidget(title);
    for (const QString& source : line.lines) {
        auto* text = makeText(source, style::TextStyle::caption, style::secondaryText());
        text->setContentsMargins(22, 0, 0, 0);
        column->addWidget(text);
    }
    return row;
}

}  // namespace

ChampionProfileView::ChampionProfileView(const raid::Champion& champion, std::optional<TeamContext> teamContext,
                                         const AppEnvironment& env, QWidget* parent)
    : ListSheet(parent, qtext(champion.name), ToolbarPlacement::confirmationAction),
      champion_(champion),
      teamContext_(std::move(teamContext)),
      env_(env),
      store_(env.store ? env.store->rosterStore() : nullptr) {
    setObjectName(QStringLiteral("championProfileView"));
    const ChampionProfileOutline outline = championProfileOutline(champion_, teamContext_, nullptr);

    addSection()->addRow(new ProfileHeader(champion_));

    if (outline.reasonsHeader) {
        ListSection* reasons = addSection(*outline.reasonsHeader);
        reasons->setObjectName(QStringLiteral("profileReasons"));
        for (const ProfileTeamLine& line : outline.teamLines) reasons->addRow(teamLineRow(line));
    }

    syncedHolder_ = new QWidget;
    syncedSections_ = columnIn(syncedHolder_, kProfileSectionSpacing);
    addContent(syncedHolder_);

    if (outline.auraSentence) {
        ListSection* aura = addSection(QStringLiteral("Leader aura"));
        aura->setObjectName(QStringLiteral("profileLeaderAura"));
        auto* label = new TintedLabel("crown.fill", *outline.auraSentence, style::accentGold(), style::font(style::TextStyle::body));
        label->setObjectName(QStringLiteral("profileAuraSentence"));
        aura->addRow(label);
    }

    ListSection* skills = addSection(QStringLiteral("Skills"), kSkillsFooter);
    skills->setObjectName(QStringLiteral("profileSkills"));
    for (const raid::Skill& skill : champion_.skills) skills->addRow(new SkillRow(skill));

    if (!outline.traitSentences.empty()) {
        ListSection* synergy = addSection(QStringLiteral("Works with teammates"));
        synergy->setObjectName(QStringLiteral("profileSynergy"));
        for (const QString& sentence : outline.traitSentences)
            synergy->addRow(new TintedLabel("link", sentence, style::accentGold(), style::font(style::TextStyle::body)));
    }

    rosterHolder_ = new QWidget;
    rosterSection_ = columnIn(rosterHolder_, 0);
    addContent(rosterHolder_);

    ListSection* report = addSection({}, kReportFooter);
    report->setObjectName(QStringLiteral("profileReport"));
    const raid::ChampionDataset& dataset = *env_.championDataset;
    if (const auto url = dataErrorReportURL(champion_, dataset.datasetVersion)) {
        auto* send = new SupportEmailButton(*url, QStringLiteral("Report a data error"), env_.services);
        send->setObjectName(QStringLiteral("profileReportDataError"));
        styleListRowButton(send, style::accentGold(), "exclamationmark.bubble");
        report->addRow(send);
    }

    if (store_) observation_ = store_->observe([this] { refreshRoster(); });
    refreshRoster();
}

ChampionProfileView::~ChampionProfileView() = default;

std::shared_ptr<OwnedChampion> ChampionProfileView::ownedRecord() const {
    return store_ ? findOwnedChampion(*store_, champion_.id) : nullptr;
}

void ChampionProfileView::refreshRoster() {
    const std::shared_ptr<OwnedChampion> row = ownedRecord();
    std::optional<std::string> syncedData;
    std::vector<std::string> readiness;   // the stored ratings, as stored
    if (row) {
        syncedData = row->syncedCopiesData;
        readiness = row->extraCopyReadinessRawValues;
        readiness.insert(readiness.begin(), row->readinessRawValue);
    }
    const bool rowChanged = !builtOnce_ || row != shownRow_;
    if (rowChanged || syncedData != shownSyncedData_ || readiness != shownReadiness_) {
        clearProfileColumn(syncedSections_);
        if (row)
            for (const SyncedCopySectionContent& content : syncedCopySections(*row))
                syncedSections_->addWidget(syncedCopySection(content));
        syncedHolder_->setVisible(syncedSections_->count() > 0);
    }
    if (rowChanged) {
        clearProfileColumn(rosterSection_);
        auto* section = new ListSection(QStringLiteral("Your roster"), {});
        section->setObjectName(QStringLiteral("profileRoster"));
        if (row) {
            section->addRow(new RosterSummary(row, store_));
            if (env_.openRosterSettings) {
                auto* edit = profileListButton("slider.horizontal.3", QStringLiteral("Edit roster settings"),
                                               "profileEditRosterSettings");
                connect(edit, &QPushButton::clicked, this, &ChampionProfileView::openRosterSettings);
                section->addRow(edit);
            }
        } else {
            auto* add = profileListButton("plus.circle.fill", QStringLiteral("Add to roster"), "profileAddToRoster");
            add->setEnabled(store_ != nullptr);
            connect(add, &QPushButton::clicked, this, &ChampionProfileView::addToRoster);
            section->addRow(add);
        }
        rosterSection_->addWidget(section);
    }
    builtOnce_ = true;
    shownRow_ = row;
    shownSyncedData_ = std::move(syncedData);
    shownReadiness_ = std::move(readiness);
}

void ChampionProfileView::addToRoster() {
    if (!store_ || ownedRecord()) return;
    insertChampionByHand(*store_, champion_.id, rosterTimeNow(env_.services));
    // The store tells this sheet after the save or the rollback; the roster section follows.
    saveRosterChanges(*store_, this, kCouldNotUpdateRoster);
}

void ChampionProfileView::openRosterSettings() {
    const std::shared_ptr<OwnedChampion> row = ownedRecord();
    if (!row || !env_.openRosterSettings || settingsSheet_) return;
    settingsSheet_ = env_.openRosterSettings(this, champion_, row);
    if (!settingsSheet_) return;
    connect(settingsSheet_, &QDialog::finished, this, [this] { settingsSheet_ = nullptr; });
}

ChampionProfileView* openChampionProfile(QWidget* parent, const AppEnvironment& env, std::string_view championId,
                                         std::optional<ChampionProfileTeamContext> teamContext) {
    const raid::Champion* champion = env.championDataset ? env.championDataset->champion(championId) : nullptr;
    if (!champion) return nullptr;
    auto* profile = new ChampionProfileView(*champion, std::move(teamContext), env, parent);
    profile->setAttribute(Qt::WA_DeleteOnClose);
    profile->open();
    return profile;
}

}  // namespace vq
