/*
 * Builds the recommendation header's widgets from RecommendationScreenState: the encounter summary
 * with its difficulty, strategy and goal pickers, the boss affinity chips, the planning mode card,
 * the one-team-per-key note and the readout lines. EncounterSummaryView asks
 * encounterSummaryElements which parts to show and adds them to one column in that order. Each
 * control captures the settings as they stood when it was built. A pick writes a changed copy back
 * through the state's setters, and the screen lays the controls out again from that state. The
 * custom buttons paint themselves and take their selection from construction rather than from
 * clicks.
 */
#include "recommendations/encounter_controls_view.hpp"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "champions/champion_tile.hpp"
#include "recommendations/recommendation_screen_state.hpp"
#include "ui/brand_panels.hpp"
#include "ui/focus_ring.hpp"
#include "ui/icons.hpp"
#include "ui/press_guard.hpp"
#include "ui/qt_text.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// One fixed colour per affinity. Gray is returned only for a value outside the four cases.
QColor affinityChipColor(raid::Affinity affinity) {
    switch (affinity) {
        case raid::Affinity::magic: return QColor(10, 132, 255);
        case raid::Affinity::spirit: return QColor(48, 209, 88);
        case raid::Affinity::force: return QColor(255, 69, 58);
        case raid::Affinity::void_: return QColor(191, 90, 242);
    }
    return Qt::gray;
}

// One affinity chip: the badge and the name on a capsule, tinted while selected.
class AffinityChip : public QAbstractButton {
public:
    // selected_ is fixed when the chip is built, and paintEvent reads it rather than the checked
    // state.
    AffinityChip(raid::Affinity affinity, bool selected) : affinity_(affinity), selected_(selected) {
        const QString text = qtext(affinityChipText(affinity));
        setObjectName(QStringLiteral("affinity-") + qtext(raid::rawValue(affinity)));
        // The screen lays its controls out again from the choice a click sets, with a new chip
        // in this one's place: that chip takes the second click of a double click, so two
        // clicks choose and then clear, as they toggle a check box.
        keepSecondPressWhenMadeAnew(this);
        // The chip is checkable so its state is exposed as checked or not; nextCheckState is
        // empty, so a click never changes that state itself.
        setCheckable(true);
        setChecked(selected);
        setAccessibleName(text + QStringLiteral(" boss affinity"));
        setAccessibleDescription(QStringLiteral("Favors champions that counter it"));
        setCursor(Qt::PointingHandCursor);
        style::setFocusRingRadius(this, style::kCapsuleRadius);
        // Chips expand to share the row equally, since each is added with stretch 1.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 7, 8, 7);
        row->setSpacing(5);
        row->addStretch(1);
        auto* badge = new AffinityBadge(affinity, 15);
        // The badge and label let clicks pass through to the chip itself.
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(badge);
        auto* label = new QLabel(text);
        label->setFont(style::font(style::TextStyle::caption, QFont::Medium));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        style::setTextColor(label, style::primaryText());
        row->addWidget(label);
        row->addStretch(1);
    }
    // The chip's preferred size is the size its badge and label need.
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void nextCheckState() override {}   // the selection decides
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The rectangle is inset by half the 1.5 pen width, so the outline stays inside the
        // widget.
        const QRectF capsule = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        QColor fill = affinityChipColor(affinity_);
        // A selected chip is filled with its affinity colour at 22% opacity and outlined in the
        // full colour; an unselected chip uses the palette's button colour with no outline.
        fill.setAlphaF(0.22f);
        p.setBrush(selected_ ? fill : palette().color(QPalette::Button));
        p.setPen(selected_ ? QPen(affinityChipColor(affinity_), 1.5) : Qt::NoPen);
        // A corner radius of half the height rounds the ends into a capsule.
        p.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    }

private:
    raid::Affinity affinity_;
    bool selected_;
};

// One segment of a segmented picker: its title on a faint fill, gold while chosen.
class PickerSegment : public QAbstractButton {
public:
    explicit PickerSegment(const QString& title) {
        setText(title);
        setCheckable(true);
        setFont(style::font(style::TextStyle::footnote, QFont::Medium));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // The segment is the text's width plus 20 pixels, and the font height plus 8.
        return {metrics.horizontalAdvance(text()) + 20, metrics.height() + 8};
    }

protected:
    // An arrow key chooses the segment beside this one, which takes the focus before it is
    // chosen: the choice lays the header out again, and the focus goes to the replacement of
    // the control that has it (Qt's own arrow keys choose first and move the focus after).
    void keyPressEvent(QKeyEvent* event) override {
        // Left and Up step to the previous segment, Right and Down to the next.
        int step = 0;
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up) step = -1;
        if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down) step = 1;
        // In a right-to-left layout the horizontal arrows swap, so Left steps to the next segment.
        if (isRightToLeft() && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) step = -step;
        // Other keys, any modifier, or a segment outside a group all fall back to the default
        // handling.
        if (step == 0 || !group() || event->modifiers() != Qt::NoModifier) return QAbstractButton::keyPressEvent(event);
        const QList<QAbstractButton*> segments = group()->buttons();
        const qsizetype next = segments.indexOf(this) + step;
        // At either end of the group nothing happens; the arrows do not wrap around.
        if (next >= 0 && next < segments.size()) {
            segments[next]->setFocus(Qt::TabFocusReason);
            segments[next]->click();
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor gold = style::accentGold();
        // A checked segment gets a gold fill at alpha 70 with a gold border at 140; an unchecked
        // one gets white at alpha 18 with a border at 30.
        gold.setAlpha(isChecked() ? 70 : 0);
        p.setBrush(isChecked() ? gold : QColor(255, 255, 255, 18));
        gold.setAlpha(140);
        p.setPen(QPen(isChecked() ? gold : QColor(255, 255, 255, 30), 1));
        p.drawRect(box);
        p.setPen(style::primaryText());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

QLabel* summaryLine(const QString& text, const QColor& color = style::primaryText()) {
    return makeText(text, style::TextStyle::caption, color);
}

QWidget* labelledControl(const QString& label, QWidget* control) {
    auto* row = new QWidget;
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
    box->addWidget(makeText(label, style::TextStyle::subheadline));
    box->addWidget(control, 1);
    return row;
}

// Setting the current index does not emit activated, which fires only on a user's choice, so
// onPick is not called while the picker is built. A null onPick leaves the picker unconnected.
QComboBox* popUpPicker(const QString& name, const QStringList& items, int selected, std::function<void(int)> onPick) {
    auto* picker = new QComboBox;
    picker->setObjectName(name);
    picker->addItems(items);
    picker->setCurrentIndex(selected);
    if (onPick) QObject::connect(picker, &QComboBox::activated, picker, [onPick = std::move(onPick)](int index) { onPick(index); });
    return picker;
}

// Returns the value's position in cases, or N when the value is not found.
template <class Value, std::size_t N>
int indexIn(const std::array<Value, N>& cases, Value value) {
    return static_cast<int>(std::find(cases.begin(), cases.end(), value) - cases.begin());
}

}  // namespace

SegmentedPicker::SegmentedPicker(const QStringList& segments, int selected, std::function<void(int)> onPick, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < segments.size(); ++i) {
        auto* segment = new PickerSegment(segments[i]);
        // Only the segment at the selected index starts checked; an index outside the list leaves
        // none checked.
        segment->setChecked(i == selected);
        group_->addButton(segment, i);
        row->addWidget(segment);
    }
    // An exclusive group keeps at most one segment checked.
    group_->setExclusive(true);
    // The id given by idClicked is the index passed to addButton, so onPick receives the segment's
    // position.
    connect(group_, &QButtonGroup::idClicked, this, [onPick = std::move(onPick)](int id) { onPick(id); });
}

// Returns -1 when no segment is checked.
int SegmentedPicker::selected() const { return group_->checkedId(); }
QAbstractButton* SegmentedPicker::segment(int index) const { return group_->button(index); }

PlanningModeCard::PlanningModeCard(raid::TeamPlanningMode mode, const PlannedRosterSummary& summary,
                                   std::function<void(raid::TeamPlanningMode)> onChange, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("planningModeCard"));
    auto* column = columnIn(this, 8);
    QStringList labels;
    for (raid::TeamPlanningMode m : raid::kTeamPlanningModeAllCases) labels << qtext(planningModeLabel(m));
    // The segment index maps back to a mode through the same array that ordered the labels.
    auto* picker = new SegmentedPicker(labels, indexIn(raid::kTeamPlanningModeAllCases, mode), [onChange = std::move(onChange)](int i) {
        onChange(raid::kTeamPlanningModeAllCases[static_cast<std::size_t>(i)]);
    });
    picker->setObjectName(QStringLiteral("teamPlanningMode"));
    picker->setAccessibleName(QStringLiteral("Teams for"));
    column->addWidget(labelledControl(QStringLiteral("Teams for"), picker));
    caption_ = makeText(qtext(planningModeCaption(mode, summary)), style::TextStyle::caption, style::secondaryText());
    caption_->setObjectName(QStringLiteral("planningModeCaption"));
    column->addWidget(caption_);
}

ChampionLockNote::ChampionLockNote(raid::GameContent content, std::int64_t teamCount, std::int64_t keyCount, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("championLockNote"));
    auto* column = columnIn(this, 6);
    column->addWidget(new SymbolLabel("key.fill", QStringLiteral("One team per key"), style::accentGold(),
                                      style::font(style::TextStyle::subheadline, QFont::DemiBold)));
    column->addWidget(makeText(qtext(lockNoteExplanation(content)), style::TextStyle::caption, style::secondaryText()));
    // The shortfall line is added only when there are fewer teams than keys.
    if (const auto shortfall = lockNoteShortfall(teamCount, keyCount)) {
        QLabel* line = makeText(qtext(*shortfall), style::TextStyle::caption, style::warningText(), QFont::Medium);
        line->setObjectName(QStringLiteral("lockNoteShortfall"));
        column->addWidget(line);
    }
}

AffinityPicker::AffinityPicker(std::optional<raid::Affinity> selection,
                               std::function<void(std::optional<raid::Affinity>)> onChange, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("affinityPicker"));
    auto* column = columnIn(this, 8);
    column->setContentsMargins(0, 2, 0, 2);
    column->addWidget(makeText(QStringLiteral("Boss affinity"), style::TextStyle::subheadline));
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    for (raid::Affinity affinity : raid::kAllAffinities) {
        auto* chip = new AffinityChip(affinity, selection == affinity);
        connect(chip, &QAbstractButton::clicked, this,
                [selection, affinity, onChange] { onChange(affinityAfterClick(selection, affinity)); });
        row->addWidget(chip, 1);
    }
    column->addLayout(row);
}

QAbstractButton* AffinityPicker::chip(raid::Affinity affinity) const {
    // Finds the chip by the object name its constructor set from the affinity's raw value.
    return findChild<QAbstractButton*>(QStringLiteral("affinity-") + qtext(raid::rawValue(affinity)));
}

EncounterSummaryView::EncounterSummaryView(RecommendationScreenState& state, const RecommendationSheetMakers& sheets,
                                           std::function<void()> scrollToSingleCarry, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("encounterSummary"));
    const raid::GameContent content = state.content();
    const raid::EncounterContext& encounter = state.storedEncounter();
    const auto& run = state.run();
    // The result is null when the run has no result yet.
    elements_ = encounterSummaryElements(content, state.owned(), encounter, run.result ? &*run.result : nullptr);
    // The settings are copied once. Each picker changes one field of that copy, so the other
    // fields stay as they were when the header was built.
    const RecommendationSettings settings = state.settings();
    auto* column = columnIn(this, 12);
    // The lambdas hold a plain pointer to the state, so the state must outlive these widgets.
    RecommendationScreenState* screen = &state;

    if (elements_.dungeonDifficulty) {
        QStringList labels;
        for (raid::DungeonDifficulty d : raid::kAllDungeonDifficulties) labels << qtext(raid::title(d));
        auto* picker = new SegmentedPicker(labels, indexIn(raid::kAllDungeonDifficulties, settings.dungeonDifficulty),
                                           [screen, settings](int i) {
                                               RecommendationSettings changed = settings;
                                               changed.dungeonDifficulty = raid::kAllDungeonDifficulties[std::size_t(i)];
                                               screen->setSettings(changed);
                                           });
        picker->setObjectName(QStringLiteral("dungeonDifficulty"));
        column->addWidget(labelledControl(QStringLiteral("Dungeon difficulty"), picker));
    }
    if (elements_.clanBossDifficulty) {
        QStringList labels;
        for (raid::ClanBossDifficulty d : raid::kAllClanBossDifficulties) labels << qtext(raid::title(d));
        auto* picker = popUpPicker(QStringLiteral("clanBossDifficulty"), labels,
                                   indexIn(raid::kAllClanBossDifficulties, settings.clanBossDifficulty),
                                   [screen, settings](int i) {
                                       RecommendationSettings changed = settings;
                                       changed.clanBossDifficulty = raid::kAllClanBossDifficulties[std::size_t(i)];
                                       screen->setSettings(changed);
                                   });
        column->addWidget(labelledControl(QStringLiteral("Clan Boss difficulty"), picker));
    }
    if (elements_.arenaStrategy) {
        QStringList labels;
        for (raid::ArenaStrategy s : raid::kAllArenaStrategies) labels << qtext(raid::title(s));
        auto* picker = new SegmentedPicker(labels, indexIn(raid::kAllArenaStrategies, settings.arenaStrategy),
                                           [screen, settings](int i) {
                                               RecommendationSettings changed = settings;
                                               changed.arenaStrategy = raid::kAllArenaStrategies[std::size_t(i)];
                                               screen->setSettings(changed);
                                           });
        picker->setObjectName(QStringLiteral("arenaStrategy"));
        column->addWidget(labelledControl(QStringLiteral("Arena strategy"), picker));
        // The opponent card opens the opponent picker through one callback and clears the
        // opponents with an empty ID list through the other.
        column->addWidget(sheets.opponentCard(state.opponentChampions(), [screen] { screen->setShowingOpponentPicker(true); },
                                              [screen] { screen->setOpponentIDs({}); }));
    }
    if (elements_.affinityPicker)
        column->addWidget(new AffinityPicker(state.bossAffinity(), [screen](std::optional<raid::Affinity> affinity) {
            screen->setBossAffinity(affinity);
        }));
    if (elements_.planningMode)
        column->addWidget(new PlanningModeCard(settings.planningMode, run.plannedRoster, [screen, settings](raid::TeamPlanningMode mode) {
            RecommendationSettings changed = settings;
            changed.planningMode = mode;
            screen->setSettings(changed);
        }));

    QStringList goals;
    for (raid::SelectionGoal goal : raid::kAllSelectionGoals) goals << qtext(raid::title(goal));
    QComboBox* goalPicker =
        popUpPicker(QStringLiteral("selectionGoal"), goals, indexIn(raid::kAllSelectionGoals, encounter.goal), nullptr);
    // The QPointer becomes null if setGoal causes the header to be rebuilt and this picker
    // deleted, so the reset below is skipped in that case.
    connect(goalPicker, &QComboBox::activated, goalPicker, [screen, picker = QPointer<QComboBox>(goalPicker)](int i) {
        screen->setGoal(raid::kAllSelectionGoals[std::size_t(i)]);
        // A goal whose encounter fails validation is not stored, and nothing else changes to
        // lay the card out again: the picker shows the stored goal once more.
        if (picker) picker->setCurrentIndex(indexIn(raid::kAllSelectionGoals, screen->storedEncounter().goal));
    });
    column->addWidget(labelledControl(QStringLiteral("Team goal"), goalPicker));

    QToolButton* battleSettings = makeTextButton("slider.horizontal.3", QStringLiteral("Battle settings"),
                                                 style::font(style::TextStyle::subheadline), style::accentGold());
    battleSettings->setObjectName(QStringLiteral("editEncounterSettings"));
    connect(battleSettings, &QToolButton::clicked, this, [screen] { screen->setShowingEncounterSettings(true); });
    column->addWidget(battleSettings, 0, Qt::AlignLeft);

    // The stage is dereferenced only when stageLine is true, which holds only when the stage has a
    // value; the same applies to the hydra difficulty below.
    if (elements_.stageLine) column->addWidget(summaryLine(qtext(encounterStageLine(*encounter.stage))));
    if (elements_.hydraLine) column->addWidget(summaryLine(qtext(encounterHydraLine(*encounter.hydraDifficulty, encounter.rotation))));
    if (elements_.playLine) column->addWidget(summaryLine(qtext(encounterPlayLine(encounter)), style::secondaryText()));
    if (elements_.singleCarryButton) {
        QToolButton* jump = makeTextButton("arrow.down.circle", QStringLiteral("View single-carry alternative"),
                                           style::font(style::TextStyle::subheadline), style::accentGold());
        jump->setObjectName(QStringLiteral("showSingleCarryAlternative"));
        // The scroll callback is moved into the lambda, so this view keeps the only copy of it.
        connect(jump, &QToolButton::clicked, this, [scrollToSingleCarry = std::move(scrollToSingleCarry)] { scrollToSingleCarry(); });
        column->addWidget(jump, 0, Qt::AlignLeft);
    }
}

}  // namespace vq
