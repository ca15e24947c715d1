/*
 * Builds the swap sheet's widgets around the pure text of swap_search. The constructor adds the
 * member row, a holder showing a progress row, and the not-available section. It then starts the
 * search on the work pool over a copy of request_, and the watcher's finished signal calls
 * showOptions. showOptions swaps the progress row for either an empty-state label or a section of
 * SwapOptionRow buttons, each wired to onChoose_ through its index into options_. candidates_
 * always points at whichever of these widgets the holder currently shows.
 */
#include "recommendations/swap/swap_sheet.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "champions/champion_tile.hpp"
#include "recommendations/cards/team_card_text.hpp"
#include "ui/brand_panels.hpp"
#include "ui/busy_indicator.hpp"
#include "ui/icons.hpp"
#include "ui/list_keys.hpp"
#include "ui/qt_text.hpp"
#include "ui/styles.hpp"
#include "ui/work_pool.hpp"
#include "ui/wrapped_text_label.hpp"

namespace vq {

namespace {

// The candidate's badge: bold black caption on a gold capsule.
class SwapBadge : public QLabel {
public:
    // The object name "swapBadge" is what the tests search for.
    explicit SwapBadge(const QString& text) : QLabel(text) {
        setObjectName(QStringLiteral("swapBadge"));
        setFont(style::font(style::TextStyle::caption2, QFont::Bold));
        style::setTextColor(this, Qt::black);
        // The horizontal margins keep the text clear of the capsule's rounded ends.
        setContentsMargins(6, 2, 6, 2);
        // A capsule one line high, as wide as its text, whatever the height of the name beside it.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    // The capsule is drawn first and QLabel then draws the text over it. A radius of half the
    // height makes both ends semicircles.
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(style::accentGold());
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        // The painter is ended before QLabel::paintEvent opens its own on the same widget, because
        // Qt allows only one active painter per device.
        p.end();
        QLabel::paintEvent(event);
    }
};

// The candidate's name: on one line when the row has the room, wrapped only when it has not.
QLabel* swapOptionName(const QString& name) {
    // The object name "swapOptionName" lets tests find the name label in a row.
    auto* label = new OneLineFirstLabel(name);
    label->setObjectName(QStringLiteral("swapOptionName"));
    label->setFont(style::font(style::TextStyle::body, QFont::Medium));
    style::setTextColor(label, style::primaryText());
    return label;
}

// Every change line uses the caption font; only the symbol and its tint vary by kind of line.
QWidget* swapChangeLine(std::string_view symbol, const QString& text, const QColor& tint) {
    return new SymbolLabel(symbol, text, tint, style::font(style::TextStyle::caption));
}

// Row at the top of the sheet: the member being replaced, a 44 px tile, the name, and "Now:
// <role>".
QWidget* swapMemberRow(const raid::TeamMember& member) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("swapMember"));
    auto* box = new QHBoxLayout(row);
    box->setSpacing(12);
    box->addWidget(new ChampionTileView(member.champion, 44));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeText(qtext(member.champion.name), style::TextStyle::headline));
    texts->addWidget(makeText(QStringLiteral("Now: ") + qtext(roleWord(member.role)), style::TextStyle::caption,
                              style::secondaryText()));
    // The stretch factor of 1 gives the text column all the width the tile leaves.
    box->addLayout(texts, 1);
    return row;
}

}  // namespace

SwapOptionRow::SwapOptionRow(const raid::SwapOption& option, const SwapOptionRowContent& content, QWidget* parent)
    : QAbstractButton(parent) {
    // The replacement's ID in the object name makes each row findable by candidate, which the
    // tests rely on.
    setObjectName(QStringLiteral("swapOption-") + qtext(option.replacement.id));
    setAccessibleName(qtext(content.name));
    setAccessibleDescription(qtext(content.accessibilityHint));
    setCursor(Qt::PointingHandCursor);
    // Height-for-width lets the parent layout ask how tall the row must be at a given width once
    // its lines wrap. It goes with hasHeightForWidth and heightForWidth.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(12);
    // The tile is aligned to the top so it stays beside the name when the text column grows
    // taller.
    row->addWidget(new ChampionTileView(option.replacement, 44), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(swapOptionName(qtext(content.name)), 0, Qt::AlignVCenter);
    if (content.isUnbuilt) {
        auto* hammer = new QLabel;
        hammer->setObjectName(QStringLiteral("swapNeedsBuilding"));
        hammer->setAccessibleName(QStringLiteral("Needs building"));
        hammer->setPixmap(symbolPixmap("hammer.fill", 11, style::warningText(), devicePixelRatioF()));
        title->addWidget(hammer, 0, Qt::AlignVCenter);
    }
    if (content.badge) title->addWidget(new SwapBadge(qtext(*content.badge)), 0, Qt::AlignVCenter);
    // The stretch keeps the name, hammer and badge packed to the left with the 6 px spacing
    // between them, instead of spread across the row.
    title->addStretch(1);
    column->addLayout(title);
    // Lines stack in a fixed order: role, survival warnings, "Covers the same needs", additions,
    // losses, then the duplicate note.
    if (content.roleLine) column->addWidget(makeText(qtext(*content.roleLine), style::TextStyle::caption, style::secondaryText()));
    for (const std::string& warning : content.survivalWarnings)
        column->addWidget(swapChangeLine("exclamationmark.triangle.fill", qtext(warning), style::warningText()));
    if (content.coversSameNeeds)
        column->addWidget(makeText(QStringLiteral("Covers the same needs"), style::TextStyle::caption, style::secondaryText()));
    for (const std::string& line : content.adds) column->addWidget(swapChangeLine("plus.circle.fill", qtext(line), style::successText()));
    for (const std::string& line : content.loses) column->addWidget(swapChangeLine("minus.circle.fill", qtext(line), style::warningText()));
    if (content.duplicateLine)
        column->addWidget(swapChangeLine("square.on.square", qtext(*content.duplicateLine), style::secondaryText()));
    row->addLayout(column, 1);
    // This runs after every child is added, so every label and tile ignores the mouse. Hover,
    // press and click then all reach the button itself, wherever the row is hit.
    for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Both hints come from the layout that the constructor always installs.
QSize SwapOptionRow::sizeHint() const { return layout()->sizeHint(); }
// totalHeightForWidth includes the layout's own margins, the 2 px above and below.
int SwapOptionRow::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

// Nothing is drawn at rest. Hover draws a faint white wash at alpha 14, and a press deepens it to
// 30.
void SwapOptionRow::paintEvent(QPaintEvent*) {
    if (!underMouse() && !isDown()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, isDown() ? 30 : 14));
    p.drawRoundedRect(QRectF(rect()).adjusted(-4, -4, 4, 4), 8, 8);
}

TeamSwapSheet::TeamSwapSheet(SwapRequest request, std::function<void(const raid::SwapOption&)> onChoose,
                             std::function<void()> onMarkUnavailable, QWidget* parent, SwapSearch search)
    : ListSheet(parent, QStringLiteral("Swap"), ToolbarPlacement::cancellationAction),
      request_(std::move(request)),
      onChoose_(std::move(onChoose)),
      onMarkUnavailable_(std::move(onMarkUnavailable)) {
    setObjectName(QStringLiteral("swapSheet"));
    // The sheet's done button doubles as Cancel, and Cancel is the one action that closes the
    // sheet itself.
    makeListScrollArea(scrollArea());
    doneButton()->setText(QStringLiteral("Cancel"));
    doneButton()->setObjectName(QStringLiteral("cancel"));
    addSection()->addRow(swapMemberRow(request_.member));

    // The holder must have a layout after columnIn, because both the progress row and what later
    // replaces it are added to holder->layout().
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("swapCandidates"));
    columnIn(holder, 0);
    addContent(holder);
    auto* progress = new QWidget;
    progress->setObjectName(QStringLiteral("swapComparing"));
    auto* row = new QHBoxLayout(progress);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(10);
    row->addWidget(new BusyIndicator(16));
    row->addWidget(makeText(QStringLiteral("Comparing your roster\u2026"), style::TextStyle::body, style::secondaryText()), 1);
    holder->layout()->addWidget(progress);
    candidates_ = progress;

    const QString title = qtext(raid::title(request_.content));
    // The header is left empty, so the section shows only the footer under the button.
    ListSection* unavailable = addSection({}, qtext(swapNotAvailableFooter(request_)));
    QToolButton* markButton = makeTextButton("person.slash", QStringLiteral("Not available for ") + title,
                                             style::font(style::TextStyle::body), style::accentGold());
    markButton->setObjectName(QStringLiteral("swapNotAvailable"));
    // The sheet stays open after the mark; the owner decides what happens next.
    connect(markButton, &QToolButton::clicked, this, [this] {
        if (onMarkUnavailable_) onMarkUnavailable_();
    });
    unavailable->addRow(markButton);

    // The search owns a copy of the request; its end reaches the sheet only while it is open.
    connect(&search_, &QFutureWatcher<std::vector<raid::SwapOption>>::finished, this,
            [this] { showOptions(search_.result()); });
    // The lambda takes the search function and a copy of request_ by value, so the worker never
    // reads the sheet's members. The future is set after the connection is made, so the finished
    // signal cannot be missed.
    search_.setFuture(QtConcurrent::run(&workPool(), [search = std::move(search), copy = request_] { return search(copy); }));
}

TeamSwapSheet::~TeamSwapSheet() = default;

// The watcher gets a single future, so this runs at most once per sheet and options_ is set just
// once.
void TeamSwapSheet::showOptions(std::vector<raid::SwapOption> options) {
    options_ = std::move(options);
    // The holder's layout is read before candidates_ is pointed at the new widget.
    QLayout* holder = candidates_->parentWidget()->layout();
    // The row is hidden at once, but its deletion waits for the event loop because this runs
    // inside a signal handler.
    candidates_->hide();
    candidates_->deleteLater();
    if (options_->empty()) {
        QLabel* none = makeText(QStringLiteral("No one else on your roster can take this slot."), style::TextStyle::body,
                                style::secondaryText());
        none->setObjectName(QStringLiteral("swapNoCandidates"));
        none->setContentsMargins(16, 8, 16, 8);
        candidates_ = none;
    } else {
        const SwapCandidatesHeading heading = swapCandidatesHeading(*options_, request_.request.encounter.goal);
        auto* section = new ListSection(qtext(heading.header), qtext(heading.footer));
        section->setObjectName(QStringLiteral("swapOptions"));
        // Only index 0 is treated as best, which affects the badge only when no survival verdict
        // exists.
        for (std::size_t i = 0; i < options_->size(); ++i) {
            const raid::SwapOption& option = (*options_)[i];
            auto* rowButton = new SwapOptionRow(option, swapOptionRowContent(option, request_, i == 0));
            // The lambda captures the index, not a reference to the option. options_ is not
            // replaced after this call, so (*options_)[i] stays valid for the rows' lifetime.
            connect(rowButton, &QAbstractButton::clicked, this, [this, i] {
                if (onChoose_) onChoose_((*options_)[i]);
            });
            section->addRow(rowButton);
        }
        // The provider collects the section's SwapOptionRow children each time it is called, so it
        // always returns the rows as they stand then.
        new WidgetRowList(section, [section] {
            const QList<SwapOptionRow*> rows = section->findChildren<SwapOptionRow*>();
            return std::vector<QWidget*>(rows.begin(), rows.end());
        });
        candidates_ = section;
    }
    // The new widget takes the progress row's place at the end of the holder.
    holder->addWidget(candidates_);
    // Emitted only after the candidates are in the layout, so listeners can look them up.
    Q_EMIT optionsShown();
}

}  // namespace vq
