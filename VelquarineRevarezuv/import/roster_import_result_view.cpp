/*
 * Builds the page shown after an import is applied: a toolbar with Done, a summary of what was
 * added, raised and already owned, an Undo row when the roster changed, and a ratings section when
 * copies await a rating, all in a scrolling backdrop. Done writes the chosen ratings and only on
 * success calls back to end the import; Undo goes straight to its callback.
 */
#include "import/roster_import_result_view.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "champions/champion_vocabulary.hpp"
#include "champions/list_sheet.hpp"
#include "champions/readiness_rating.hpp"
#include "import/roster_import_toolbar.hpp"
#include "import/roster_review_text.hpp"
#include "ui/app_background.hpp"
#include "ui/brand_panels.hpp"
#include "ui/icons.hpp"
#include "ui/styles.hpp"

namespace vq {

RosterImportResultView::RosterImportResultView(RosterImportOutcome outcome,
                                               std::shared_ptr<const raid::ChampionDataset> catalogue, RosterStore& store,
                                               std::function<void()> onDone, std::function<void()> onUndo, QWidget* parent)
    : QWidget(parent), outcome_(std::move(outcome)), store_(store), onDone_(std::move(onDone)) {
    setObjectName(QStringLiteral("rosterImportResult"));
    auto* page = columnIn(this, 0);

    // Toolbar: the title, "Done" where a confirmation goes; no way back.
    done_ = makeDoneButton([this] { done(); });
    // An empty widget as wide as Done fills the toolbar's other side so both sides of the title
    // take the same width; done_ must exist first for its size hint.
    auto* balance = new QWidget;
    balance->setFixedWidth(done_->sizeHint().width());
    page->addLayout(rosterImportToolbar(balance, QStringLiteral("Import complete"), done_, QStringLiteral("importResultHeading")));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(22);

    // Undo and its footer appear only when the import changed the roster; otherwise undo_ stays
    // null and undoButton() returns null.
    const bool offersUndo = outcome_.changedRoster();
    auto* summary = new ListSection({}, offersUndo ? QStringLiteral("Undo removes what this import added and takes you back to review.")
                                                   : QString());
    summary->setObjectName(QStringLiteral("importResultSummary"));
    auto* block = new QWidget;
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 4, 0, 4);
    lines->setSpacing(6);
    auto* title = new SymbolLabel("checkmark.seal.fill", importResultTitle(std::int64_t(outcome_.addedIDs.size())),
                                  tintColor(EffectTint::green), style::font(style::TextStyle::title2, QFont::DemiBold),
                                  tintColor(EffectTint::green));
    title->setObjectName(QStringLiteral("importResultTitle"));
    lines->addWidget(title);
    for (const auto& [text, name] : {std::pair{raisedCopiesLine(outcome_.copyUpdates), "importResultRaised"},
                                     std::pair{alreadyOwnedLine(outcome_.alreadyOwned), "importResultAlreadyOwned"}}) {
        // A line with no text, such as when no copies were raised, is left out rather than shown
        // empty.
        if (text.isEmpty()) continue;
        auto* label = makeText(text, style::TextStyle::subheadline, style::secondaryText());
        label->setObjectName(QString::fromLatin1(name));
        lines->addWidget(label);
    }
    summary->addRow(block);
    if (offersUndo) {
        undo_ = makeListRowButton(QStringLiteral("Undo import"), style::destructiveText(), "arrow.uturn.backward");
        undo_->setObjectName(QStringLiteral("importUndo"));
        // An empty onUndo is tolerated: the button then does nothing.
        connect(undo_, &QPushButton::clicked, this, [onUndo = std::move(onUndo)] {
            if (onUndo) onUndo();
        });
        summary->addRow(undo_);
    }
    column->addWidget(summary);
    // ratings_ stays null when nothing awaits a rating; the catalogue is handed over to the
    // section.
    if (!outcome_.ratingTargets.empty()) {
        ratings_ = new ReadinessRatingSection(outcome_.ratingTargets, std::move(catalogue), store_);
        column->addWidget(ratings_);
    }
    column->addStretch(1);
    page->addWidget(backdropScrollArea(content), 1);
}

// When the save fails, onDone_ is not called, so the page and its chosen ratings stay up.
void RosterImportResultView::done() {
    // The import itself was saved when it was applied; this writes the ratings chosen here.
    if (saveChosenRatings(store_, this) && onDone_) onDone_();
}

}  // namespace vq
