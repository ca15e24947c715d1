/*
 * Builds the "Identify card" sheet: a search field, the card's crop with its title, advice and
 * optional location, a matches section, and a row to leave the card out. `showMatches` rebuilds
 * the matches section from nothing on every change to the search text. A blank query lists the
 * card's closest matches. Any other query lists catalogue search results, or one line saying
 * nothing matched. Each champion row reports its id through `onChoose_`, and `shown_` keeps the
 * ids of the rows in the order they were added.
 */
#include "import/roster_card_identify_view.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/champion_search.hpp"
#include "champions/champion_tile.hpp"
#include "import/roster_review_rows.hpp"
#include "import/roster_review_text.hpp"
#include "ui/brand_panels.hpp"
#include "ui/icons.hpp"
#include "ui/qt_text.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// A champion's row: a flat button over the tile, the name and the tag or rarity line, and a
// checkmark on the current champion.
class IdentifyChampionRow : public QPushButton {
public:
    IdentifyChampionRow(const raid::Champion& champion, const QString& tag, bool isCurrent) {
        // The champion id goes into the object name, so each row can be found by the champion it
        // stands for.
        setObjectName(QStringLiteral("identifyChampion-") + qtext(champion.id));
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(qtext(champion.name));
        // A transparent, borderless style with left-aligned text keeps the flat button from
        // drawing anything of its own over the tile and the texts laid on it.
        setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; text-align: left; }"));
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(new ChampionTileView(champion, 40));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = makeText(qtext(champion.name), style::TextStyle::body);
        name->setWordWrap(false);
        texts->addWidget(name);
        // An empty tag falls back to `identifyRowSubtitle`. A non-empty tag, such as "Scan’s
        // guess", takes its place.
        auto* detail = makeText(tag.isEmpty() ? identifyRowSubtitle(champion) : tag, style::TextStyle::caption,
                                style::secondaryText());
        detail->setObjectName(QStringLiteral("identifyChampionDetail"));
        texts->addWidget(detail);
        line->addLayout(texts, 1);
        if (isCurrent) {
            auto* check = new QLabel;
            check->setObjectName(QStringLiteral("identifyCurrent"));
            check->setPixmap(symbolPixmap("checkmark", 18, style::accentGold(), devicePixelRatioF()));
            line->addWidget(check);
        }
        // Every child ignores the mouse, so a click on the tile, the name or the checkmark reaches
        // the button and emits `clicked`. This has to run after all children are added, because a
        // child added later would take the clicks for itself.
        for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The button has no text or icon of its own, so its sizes come from the layout's totals
    // instead of from `QPushButton`.
    QSize sizeHint() const override { return layout()->totalSizeHint(); }
    QSize minimumSizeHint() const override { return layout()->totalMinimumSize(); }
};

}  // namespace

// `onSkip` is not kept as a member. It is moved into the skip button's handler below.
RosterCardIdentifyView::RosterCardIdentifyView(raid::RosterScanCard card, QImage image, std::optional<std::string> current,
                                               std::shared_ptr<const raid::ChampionDataset> catalogue,
                                               std::function<void(const std::string&)> onChoose,
                                               std::function<void()> onSkip, QWidget* parent)
    : ListSheet(parent, QStringLiteral("Identify card"), ToolbarPlacement::cancellationAction),
      card_(std::move(card)),
      current_(std::move(current)),
      catalogue_(std::move(catalogue)),
      onChoose_(std::move(onChoose)) {
    setObjectName(QStringLiteral("rosterCardIdentify"));
    // The sheet's done button is turned into "Cancel".
    doneButton()->setText(QStringLiteral("Cancel"));
    doneButton()->setObjectName(QStringLiteral("identifyCancel"));

    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("identifySearch"));
    search_->setPlaceholderText(QStringLiteral("Search all champions"));
    search_->setClearButtonEnabled(true);
    auto* searchHolder = new QWidget;
    auto* searchLine = new QHBoxLayout(searchHolder);
    searchLine->setContentsMargins(20, 0, 20, 8);
    searchLine->addWidget(search_);
    addFixedContent(searchHolder);

    // The card: its crop, why it is here, and where it was first read.
    auto* cardRow = new QWidget;
    cardRow->setObjectName(QStringLiteral("identifyCard"));
    auto* line = new QHBoxLayout(cardRow);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(16);
    // The crop is aligned to the top, so a tall text column beside it does not push it to the
    // middle.
    line->addWidget(new RosterCardCrop(std::move(image), 150), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    const CardIdentifyTexts words = cardIdentifyTexts(card_);
    auto* title = makeText(words.title, style::TextStyle::headline);
    title->setObjectName(QStringLiteral("identifyTitle"));
    texts->addWidget(title);
    auto* advice = makeText(words.advice, style::TextStyle::subheadline, style::secondaryText());
    advice->setObjectName(QStringLiteral("identifyAdvice"));
    texts->addWidget(advice);
    // The location line is added only when `reviewCardLocation` gives non-empty text.
    if (const QString location = reviewCardLocation(card_); !location.isEmpty()) {
        auto* where = makeText(location, style::TextStyle::caption, style::secondaryText());
        where->setObjectName(QStringLiteral("identifyLocation"));
        texts->addWidget(where);
    }
    // The stretch keeps the texts packed at the top, beside the crop.
    texts->addStretch(1);
    line->addLayout(texts, 1);
    addSection()->addRow(cardRow);

    matches_ = addSection(QStringLiteral("Closest matches"));
    matches_->setObjectName(QStringLiteral("identifyMatches"));

    // This section has no header, only the footer sentence.
    auto* skipSection = addSection({}, QStringLiteral("Use this for an empty slot or a card you\u2019d rather leave out."));
    auto* skip = makeListRowButton(QStringLiteral("Don\u2019t add this card"), style::destructiveText(), "xmark.circle");
    skip->setObjectName(QStringLiteral("identifySkip"));
    // The function is checked at click time, so an empty `onSkip` makes the button do nothing.
    connect(skip, &QPushButton::clicked, this, [onSkip = std::move(onSkip)] {
        if (onSkip) onSkip();
    });
    skipSection->addRow(skip);

    // This is connected before the first `showMatches`, so every later edit, clearing included,
    // rebuilds the list.
    connect(search_, &QLineEdit::textChanged, this, [this] { showMatches(); });
    showMatches();
    search_->setFocus();
}

// Reads back whichever header the last `showMatches` set.
QString RosterCardIdentifyView::matchesHeader() const { return matches_->header()->text(); }

void RosterCardIdentifyView::showMatches() {
    // The rows and `shown_` are cleared together, so `shown_` always matches the rows now in the
    // section.
    matches_->clearRows();
    shown_.clear();
    const QString text = search_->text();
    auto addChampionRow = [&](const raid::Champion& champion, const QString& tag) {
        // The checkmark goes on the row whose id equals `current_`, when there is one.
        auto* row = new IdentifyChampionRow(champion, tag, current_ && *current_ == champion.id);
        // The id is captured by value because the champion reference is only borrowed for this
        // call.
        connect(row, &QPushButton::clicked, this, [this, id = champion.id] {
            if (onChoose_) onChoose_(id);
        });
        matches_->addRow(row);
        shown_.push_back(champion.id);
    };
    // A blank query shows the scan's closest matches instead of a search.
    if (raid::ChampionSearch::isBlankQuery(text.toStdString())) {
        matches_->header()->setText(QStringLiteral("Closest matches"));
        // An id the catalogue does not know is skipped, so `shown_` can be shorter than
        // `closestMatchIDs`. The "Scan’s guess" tag goes only on the current champion's row.
        for (const std::string& id : card_.closestMatchIDs(current_))
            if (const raid::Champion* champion = catalogue_->champion(id))
                addChampionRow(*champion, current_ && *current_ == id ? QStringLiteral("Scan\u2019s guess") : QString());
        return;
    }
    matches_->header()->setText(QStringLiteral("All champions"));
    const std::vector<const raid::Champion*> found = identifySearchResults(*catalogue_, text);
    // The no-match line is not a champion, so it is not added to `shown_`. `shownChampionIDs` then
    // returns an empty list.
    if (found.empty()) {
        auto* none = makeText(identifyNoMatchText(text), style::TextStyle::body, style::secondaryText());
        none->setObjectName(QStringLiteral("identifyNoMatch"));
        matches_->addRow(none);
    }
    for (const raid::Champion* champion : found) addChampionRow(*champion, {});
}

}  // namespace vq
