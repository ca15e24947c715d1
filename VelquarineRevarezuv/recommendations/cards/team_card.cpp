/*
 * Builds the card for one recommended team. The constructor stacks the optional sections in a
 * fixed order: planning summary, change note, swap banner, member cells, needs-building line,
 * Hydra plan, Clan Boss block, reasons, speed order and checks. A divider, the verdict row and the
 * battle-record button follow. Most builders read inputs_ and return a widget, while
 * addClanBossBlock adds straight to the card's layout at the point it is called. Buttons only call
 * TeamCardActions. The card keeps pointers to the record button, verdict buttons and comparison
 * parts for its setters, and builds the Clan Boss comparison lines on first expansion.
 */
#include "recommendations/cards/team_card.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "recommendation/reason_formatter.hpp"
#include "recommendations/cards/text_block.hpp"
#include "ui/brand_panels.hpp"
#include "ui/disclosure_group.hpp"
#include "ui/icons.hpp"
#include "ui/qt_text.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// By default this gives primary-coloured text at normal weight.
QLabel* cardText(const QString& text, style::TextStyle textStyle, const QColor& color = style::primaryText(),
                 QFont::Weight weight = QFont::Normal) {
    return makeText(text, textStyle, color, weight);
}

QLabel* cardTitle(const QString& text, qreal pointSize) {
    auto* title = new QLabel(text);
    title->setFont(style::displayFont(pointSize, QFont::Normal));
    style::setTextColor(title, style::primaryText());
    return title;
}

QWidget* tintedLine(std::string_view symbol, const QString& text, const QColor& tint, style::TextStyle textStyle,
                    QFont::Weight weight, const QColor& textColor = style::primaryText()) {
    return new SymbolLabel(symbol, text, tint, style::font(textStyle, weight), textColor);
}

// spacingBefore is the gap in pixels above the line within its TextBlock.
TextBlockLine plainLine(const QString& text, style::TextStyle textStyle, const QColor& color, int spacingBefore) {
    TextBlockLine line;
    line.text = text;
    line.font = style::font(textStyle);
    line.color = color;
    line.spacingBefore = spacingBefore;
    return line;
}

// A section's title in the display font.
TextBlockLine titleLine(const QString& text, qreal size) {
    TextBlockLine line;
    line.text = text;
    line.font = style::displayFont(size, QFont::Normal);
    line.color = style::primaryText();
    return line;
}

// The object name is set only when one is given. columnIn gives the widget the column layout that
// addTo later relies on.
QWidget* stackOf(int spacing, const QString& name = {}) {
    auto* stack = new QWidget;
    if (!name.isEmpty()) stack->setObjectName(name);
    columnIn(stack, spacing);
    return stack;
}

// This requires a stack made by stackOf, because the cast assumes its layout is a QVBoxLayout.
void addTo(QWidget* stack, QWidget* child) { static_cast<QVBoxLayout*>(stack->layout())->addWidget(child); }

// A round verdict button: outlined until selected, then filled gold. A click sends its
// verdict whether or not it is selected; the card is rebuilt with the stored answer.
class VerdictButton : public QAbstractButton {
public:
    VerdictButton(std::string_view symbol, bool selected, const QString& label) : symbol_(symbol) {
        setFixedSize(40, 40);
        setCheckable(true);
        setChecked(selected);   // the selected trait, as assistive technology reads it
        setAccessibleName(label);
        // The property records the symbol actually shown, for example "hand.thumbsup.fill" when
        // checked.
        setProperty("symbol", symbolShown());
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    QString symbolShown() const { return QString::fromStdString(symbol_) + (isChecked() ? QStringLiteral(".fill") : QString()); }

protected:
    // The empty override keeps the check state as built, while clicked is still emitted.
    void nextCheckState() override {}   // the stored verdict decides, not the click
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the 1 px border stroke from being clipped at the edges.
        const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = isChecked() ? style::accentGold() : QColor(Qt::white);
        // A checked button is filled gold at 18 % with a 60 % gold border. An unchecked one is
        // white at 7 % with no border.
        fill.setAlphaF(isChecked() ? 0.18f : 0.07f);
        QColor border = style::accentGold();
        border.setAlphaF(0.6f);
        p.setPen(isChecked() ? QPen(border, 1) : Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(circle);
        QColor tint = isChecked() ? style::accentGold() : QColor(Qt::white);
        if (!isChecked()) tint.setAlphaF(0.8f);
        const QString symbol = symbolShown();
        // An 18 px symbol centred in the 40 px button: 11 + 18 + 11.
        p.drawPixmap(QRect(11, 11, 18, 18), symbolPixmap(symbol.toStdString(), 18, tint, devicePixelRatioF()));
    }

private:
    std::string symbol_;
};

}  // namespace

MemberCell::Layout memberLayoutFor(qreal basePointSize) {
    // The threshold is inclusive: a base size equal to kRowLayoutPointSize already stacks the
    // members as rows.
    return basePointSize >= kRowLayoutPointSize ? MemberCell::Layout::row : MemberCell::Layout::column;
}

TeamCard::TeamCard(TeamCardInputs inputs, TeamCardActions actions, MemberCell::Layout layout, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), actions_(std::move(actions)) {
    // The single-carry card has a fixed name; the others are numbered by teamIndex.
    setObjectName(inputs_.isSingleCarryAlternative ? QStringLiteral("singleCarryTeamCard")
                                                   : QStringLiteral("teamCard-%1").arg(inputs_.teamIndex));
    const raid::TeamRecommendation& team = inputs_.team;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(12);

    // Each section below appears only when its data is present, and the order of these calls is
    // the order on screen.
    if (team.planningAssessment) column->addWidget(planningSummary(*team.planningAssessment));
    if (inputs_.changeFromTop) {
        QWidget* change = tintedLine("arrow.triangle.swap", qtext(*inputs_.changeFromTop), style::accentGold(),
                                     style::TextStyle::caption, QFont::Medium);
        change->setObjectName(QStringLiteral("changeFromTopPick"));
        column->addWidget(change);
    }
    if (inputs_.isSwapped) column->addWidget(swappedBanner());
    column->addWidget(memberArea(layout));
    // The needs-building line is added only when needsBuildingText returns text for the unbuilt
    // instances.
    if (const auto needs = needsBuildingText(team, inputs_.unbuiltInstanceIDs)) {
        QWidget* line = tintedLine("hammer.fill", qtext(*needs), style::warningText(), style::TextStyle::footnote, QFont::Medium);
        line->setObjectName(QStringLiteral("needsBuilding"));
        column->addWidget(line);
    }
    if (team.hydraAssessment) column->addWidget(hydraPlan(*team.hydraAssessment));
    // This adds its widgets straight into this layout, so they land between the Hydra plan and the
    // reasons.
    if (team.clanBossAssessment) addClanBossBlock(*team.clanBossAssessment);
    column->addWidget(reasonsSection());
    // The speed order needs at least two members in the turn order to compare.
    if (team.turnOrder.size() >= 2) column->addWidget(speedOrderSection());
    const auto gaps = shownGaps(team, inputs_.isSingleCarryAlternative);
    if (!gaps.empty()) column->addWidget(checksSection(gaps));

    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    // The divider is white at alpha 20 out of 255, a faint line.
    line.setColor(QPalette::Window, QColor(255, 255, 255, 20));
    divider->setPalette(line);
    column->addWidget(divider);
    column->addWidget(verdictRow());

    QToolButton* record = makeTextButton("chart.bar.doc.horizontal", qtext(battleRecordLabel(inputs_.battleAttemptCount)),
                                         style::font(style::TextStyle::footnote, QFont::Medium), style::accentGold());
    record->setObjectName(QStringLiteral("recordBattleResult"));
    // The record button starts disabled when recording isn't allowed; setCanRecordBattle changes
    // this later.
    record->setEnabled(inputs_.canRecordBattle);
    connect(record, &QToolButton::clicked, this, [this] {
        if (actions_.recordBattle) actions_.recordBattle();
    });
    recordBattle_ = record;
    column->addWidget(record, 0, Qt::AlignLeft);
    column->addWidget(cardText(QStringLiteral("Log damage, turns or what went wrong. Saved with this exact team and its builds."),
                               style::TextStyle::caption2, style::secondaryText()));
}

// Any positive verdict maps to the worked button; zero or negative maps to didNotWork.
QAbstractButton* TeamCard::verdictButton(std::int64_t verdict) const { return verdict > 0 ? worked_ : didNotWork_; }

void TeamCard::setCanRecordBattle(bool canRecord) {
    // inputs_ is kept in step with the button, so the card's stored inputs match what it shows.
    inputs_.canRecordBattle = canRecord;
    recordBattle_->setEnabled(canRecord);
}

QWidget* TeamCard::planningSummary(const raid::TeamPlanningAssessment& assessment) {
    QWidget* stack = stackOf(5, QStringLiteral("teamPlanningAssessment"));
    addTo(stack, cardTitle(qtext(assessment.strategy), 17));
    addTo(stack, cardText(qtext(raid::title(assessment.goal)), style::TextStyle::caption, style::accentGold(), QFont::DemiBold));
    // planningComparisonLines gets null when there is no top assessment to compare against.
    const raid::TeamPlanningAssessment* top = inputs_.topAssessment ? &*inputs_.topAssessment : nullptr;
    for (const std::string& line : planningComparisonLines(top, assessment))
        addTo(stack, cardText(qtext(line), style::TextStyle::caption, style::secondaryText()));
    // The collapsible "Setup checks" group is made only when there are warnings.
    if (!assessment.warnings.empty()) {
        auto* checks = new DisclosureGroup(QStringLiteral("Setup checks"));
        checks->setObjectName(QStringLiteral("setupChecks"));
        checks->toggle()->setFont(style::font(style::TextStyle::caption));
        for (const std::string& warning : assessment.warnings)
            checks->content()->addWidget(cardText(qtext(warning), style::TextStyle::caption, style::secondaryText()));
        addTo(stack, checks);
    }
    return stack;
}

QWidget* TeamCard::swappedBanner() {
    auto* banner = new QWidget;
    banner->setObjectName(QStringLiteral("swappedTeamBanner"));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(tintedLine("arrow.left.arrow.right", QStringLiteral("You swapped champions in this team"),
                              style::accentGold(), style::TextStyle::caption, QFont::Medium),
                   1);
    QToolButton* undo = makeTextButton({}, QStringLiteral("Undo swaps"), style::font(style::TextStyle::caption, QFont::DemiBold),
                                       style::accentGold());
    undo->setObjectName(QStringLiteral("undoSwaps"));
    connect(undo, &QToolButton::clicked, this, [this] {
        if (actions_.undoSwaps) actions_.undoSwaps();
    });
    // Top alignment keeps Undo level with the message's first line when the message wraps.
    row->addWidget(undo, 0, Qt::AlignTop);
    return banner;
}

QWidget* TeamCard::memberArea(MemberCell::Layout layout) {
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("teamMembers"));
    QBoxLayout* box = layout == MemberCell::Layout::row ? static_cast<QBoxLayout*>(new QVBoxLayout(area))
                                                        : static_cast<QBoxLayout*>(new QHBoxLayout(area));
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(layout == MemberCell::Layout::row ? 10 : 6);
    for (const raid::TeamMember& member : inputs_.team.members) {
        // The lock state is worked out per member from the locked instance ids and whether more
        // locks are allowed.
        const MemberLockState lock = memberLockState(member.champion.id, inputs_.lockedInstanceIDs, inputs_.canLockMore);
        auto* cell = new MemberCell(inputs_.content, member, lock, inputs_.unbuiltInstanceIDs.contains(member.champion.id),
                                    layout, actions_.members);
        cells_.push_back(cell);
        if (layout == MemberCell::Layout::column) box->addWidget(cell, 1, Qt::AlignTop);   // an equal share each
        else box->addWidget(cell);
    }
    return area;
}

QWidget* TeamCard::hydraPlan(const raid::HydraTeamAssessment& assessment) {
    std::vector<TextBlockLine> lines;
    lines.push_back(titleLine(QStringLiteral("Hydra team plan"), 18));
    // The summary is given the team's member count.
    lines.push_back(plainLine(qtext(hydraPlanSummary(assessment, inputs_.team.members.size())), style::TextStyle::caption,
                              style::secondaryText(), 8));
    for (const HydraPlanBlock& block : hydraPlanBlocks(assessment)) {
        TextBlockLine heading = plainLine(qtext(block.heading), style::TextStyle::footnote,
                                          block.strong ? style::successText() : style::warningText(), 8);
        heading.font = style::font(style::TextStyle::footnote, QFont::DemiBold);
        lines.push_back(heading);
        // The providers line appears only when the block names providers.
        if (block.providers) lines.push_back(plainLine(qtext(*block.providers), style::TextStyle::caption, style::primaryText(), 3));
        lines.push_back(plainLine(qtext(block.plan), style::TextStyle::caption, style::secondaryText(), 3));
    }
    for (const std::string& warning : assessment.warnings)
        lines.push_back(plainLine(qtext(warning), style::TextStyle::caption, style::secondaryText(), 8));
    auto* block = new TextBlock(std::move(lines));
    block->setObjectName(QStringLiteral("hydraTeamPlan"));
    return block;
}

void TeamCard::addClanBossBlock(const raid::ClanBossTeamAssessment& assessment) {
    // The constructor made this layout a QVBoxLayout, so the cast holds.
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (assessment.shieldAssessment) {
        QWidget* shield = tintedLine("exclamationmark.shield.fill", QStringLiteral("Test shield survival in game"),
                                     style::warningText(), style::TextStyle::footnote, QFont::DemiBold, style::warningText());
        shield->setObjectName(QStringLiteral("shieldSurvivalNote"));
        column->addWidget(shield);
        column->addWidget(cardText(QStringLiteral("Checked: buff extension, how soon the first shield arrives, and starting "
                                                  "durability. Not checked: shield size and real Auto timing."),
                                   style::TextStyle::caption, style::secondaryText()));
        // The extra warning appears only when a shield source's stats are incomplete.
        if (!assessment.shieldAssessment->sourceStatsComplete) {
            QLabel* missing = cardText(QStringLiteral("A shield champion has no synced build, so this team gets no credit "
                                                      "for shield survival."),
                                       style::TextStyle::caption, style::warningText());
            missing->setObjectName(QStringLiteral("shieldBuildMissing"));
            column->addWidget(missing);
        }
    }
    comparisonToggle_ = makeTextButton("chevron.right", qtext(buildComparisonTitle(assessment)),
                                       style::font(style::TextStyle::caption, QFont::DemiBold), style::accentGold());
    comparisonToggle_->setObjectName(QStringLiteral("clanBossBuildComparison"));
    // Each click flips the shown state.
    connect(comparisonToggle_, &QToolButton::clicked, this, [this] { setShowBuildComparison(!showBuildComparison_); });
    column->addWidget(comparisonToggle_, 0, Qt::AlignLeft);

    // Its lines are made on first opening: most cards are never expanded.
    comparison_ = stackOf(8, QStringLiteral("clanBossBuildLines"));
    comparison_->layout()->setContentsMargins(0, 6, 0, 0);
    column->addWidget(comparison_);
    // The lines start empty and hidden, and the toggle shows chevron.right.
    setShowBuildComparison(false);
}

void TeamCard::setShowBuildComparison(bool shown) {
    showBuildComparison_ = shown;
    // Without a Clan Boss block there is no toggle, so only the flag is stored.
    if (!comparisonToggle_) return;
    // An empty stack means the lines were never built. Later expansions reuse them. If the
    // assessment has no members and no warnings, the stack stays empty and this branch runs again
    // harmlessly.
    if (shown && comparison_->layout()->count() == 0) {
        // The toggle is only made in addClanBossBlock, which runs only when clanBossAssessment is
        // set, so it is present here.
        const raid::ClanBossTeamAssessment& assessment = *inputs_.team.clanBossAssessment;
        for (const auto& member : assessment.members) {
            QLabel* line = cardText(qtext(buildComparisonLine(member)), style::TextStyle::caption,
                                    member.stats ? style::primaryText() : style::warningText());
            // Only lines backed by stats can be selected with the mouse; lines without stats are
            // shown in the warning colour.
            if (member.stats) line->setTextInteractionFlags(Qt::TextSelectableByMouse);
            addTo(comparison_, line);
        }
        for (const std::string& warning : assessment.warnings)
            addTo(comparison_, cardText(qtext(warning), style::TextStyle::caption2, style::secondaryText()));
    }
    setTextButtonSymbol(comparisonToggle_, shown ? "chevron.down" : "chevron.right", style::accentGold());
    // The property mirrors the chevron just set, like the verdict buttons' "symbol".
    comparisonToggle_->setProperty("symbol", QString::fromLatin1(shown ? "chevron.down" : "chevron.right"));
    comparison_->setVisible(shown);
}

QWidget* TeamCard::reasonsSection() {
    std::vector<TextBlockLine> lines;
    lines.push_back(titleLine(QStringLiteral("Why this works"), 18));
    for (const raid::ReasonFormatter::GroupedLine& line : raid::ReasonFormatter::groupedLines(inputs_.team.reasons)) {
        TextBlockLine title = plainLine(qtext(line.title), style::TextStyle::footnote, style::primaryText(), 8);
        title.font = style::font(style::TextStyle::footnote, QFont::Medium);
        title.symbol = "checkmark.circle.fill";
        title.symbolColor = style::successText();
        lines.push_back(title);
        for (const std::string& source : line.sourceLines) {
            TextBlockLine sourceLine = plainLine(qtext(source), style::TextStyle::caption, style::secondaryText(), 3);
            // The 22 px indent places source lines under the title's text, past its check symbol.
            sourceLine.indent = 22;
            lines.push_back(sourceLine);
        }
    }
    auto* block = new TextBlock(std::move(lines));
    block->setObjectName(QStringLiteral("whyThisWorks"));
    return block;
}

QWidget* TeamCard::speedOrderSection() {
    std::vector<TextBlockLine> lines;
    lines.push_back(titleLine(QStringLiteral("Speed order (fastest \u2192 slowest)"), 16));
    for (const SpeedOrderLine& entry : speedOrderLines(inputs_.team)) {
        // The name in medium weight, then the phrase in the secondary colour.
        TextBlockLine line = plainLine(qtext(entry.name) + QLatin1Char(' ') + qtext(entry.phrase), style::TextStyle::caption,
                                       style::secondaryText(), 4);
        // prefixLength counts the name's characters so that only the name gets the prefix font and
        // colour. For example, "Kael first" gives a prefix of 4.
        line.prefixLength = static_cast<int>(qtext(entry.name).size());
        line.prefixFont = style::font(style::TextStyle::caption, QFont::Medium);
        line.prefixColor = style::primaryText();
        // The lead is the position shown before the name.
        line.lead = qtext(entry.position);
        line.leadFont = style::font(style::TextStyle::caption, QFont::DemiBold);
        line.leadColor = style::secondaryText();
        lines.push_back(line);
    }
    // The closing note depends only on whether the team has a Clan Boss assessment.
    lines.push_back(plainLine(qtext(speedOrderNote(inputs_.team.clanBossAssessment.has_value())), style::TextStyle::caption2,
                              style::tertiaryText(), 4));
    auto* block = new TextBlock(std::move(lines));
    block->setObjectName(QStringLiteral("speedOrder"));
    return block;
}

QWidget* TeamCard::checksSection(const std::vector<raid::Reason>& gaps) {
    std::vector<TextBlockLine> lines;
    lines.push_back(titleLine(QStringLiteral("Check before battle"), 16));
    for (const raid::Reason& gap : gaps) {
        TextBlockLine line = plainLine(qtext(raid::ReasonFormatter::sentence(gap)), style::TextStyle::footnote,
                                       style::primaryText(), 6);
        line.symbol = "exclamationmark.triangle.fill";
        line.symbolColor = style::warningText();
        lines.push_back(line);
    }
    auto* block = new TextBlock(std::move(lines));
    block->setObjectName(QStringLiteral("checkBeforeBattle"));
    return block;
}

QWidget* TeamCard::verdictRow() {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("verdictRow"));
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
    box->addWidget(cardText(QStringLiteral("Did this team work for you?"), style::TextStyle::subheadline,
                            style::primaryText(), QFont::Medium),
                   1);
    // A stored verdict of 1 selects the thumbs-up and −1 the thumbs-down; any other value selects
    // neither.
    auto* worked = new VerdictButton("hand.thumbsup", inputs_.verdict == 1, QStringLiteral("This team worked"));
    worked->setObjectName(QStringLiteral("verdictWorked"));
    auto* didNotWork = new VerdictButton("hand.thumbsdown", inputs_.verdict == -1, QStringLiteral("This team didn't work"));
    didNotWork->setObjectName(QStringLiteral("verdictDidNotWork"));
    // Each button always sends its fixed value, whether or not it is already selected.
    connect(worked, &QAbstractButton::clicked, this, [this] {
        if (actions_.verdict) actions_.verdict(1);
    });
    connect(didNotWork, &QAbstractButton::clicked, this, [this] {
        if (actions_.verdict) actions_.verdict(-1);
    });
    box->addWidget(worked);
    box->addWidget(didNotWork);
    // The buttons are kept for verdictButton.
    worked_ = worked;
    didNotWork_ = didNotWork;
    return row;
}

}  // namespace vq
