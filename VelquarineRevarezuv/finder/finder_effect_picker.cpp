/*
 * Builds the ability picker sheet and the helpers that filter kinds by a case-insensitive
 * substring of their display names. The constructor makes a "Clear selected abilities" section and
 * one ListSection per FinderEffectGroup, with a row per kind. Rows and Clear change the finder's
 * set directly through selection_, then call refresh, which sets row, section and checkmark
 * visibility from the search text and the set. Kinds in no group get no row.
 */
#include "finder/finder_effect_picker.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/icons.hpp"
#include "ui/list_keys.hpp"
#include "ui/qt_text.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// A plain button over the whole row, as tall as the row's content asks.
class PickerEffectRow : public QPushButton {
public:
    // QPushButton's own hint comes from text and icon, which these rows lack, so the size comes
    // from the layout the constructor installs on each row.
    QSize sizeHint() const override { return layout()->totalSizeHint(); }
    QSize minimumSizeHint() const override { return layout()->totalMinimumSize(); }
};

}  // namespace

// An empty text shows every kind; otherwise text is matched as typed, so "stun " with its trailing
// space matches no name that lacks it.
bool pickerEffectVisible(raid::EffectKind kind, const QString& searchText) {
    return searchText.isEmpty() || qtext(displayName(kind)).contains(searchText, Qt::CaseInsensitive);
}

// Keeps a group only when pickerVisibleEffects finds at least one match, in the order of
// FinderEffectGroup::all().
std::vector<const FinderEffectGroup*> pickerVisibleGroups(const QString& searchText) {
    std::vector<const FinderEffectGroup*> groups;
    for (const FinderEffectGroup& group : FinderEffectGroup::all())
        if (!pickerVisibleEffects(group, searchText).empty()) groups.push_back(&group);
    return groups;
}

std::vector<raid::EffectKind> pickerVisibleEffects(const FinderEffectGroup& group, const QString& searchText) {
    std::vector<raid::EffectKind> kinds;
    for (const raid::EffectKind kind : group.effects)
        if (pickerEffectVisible(kind, searchText)) kinds.push_back(kind);
    return kinds;
}

FinderEffectPicker::FinderEffectPicker(std::set<raid::EffectKind>& selection, QWidget* parent)
    : ListSheet(parent, QStringLiteral("Choose abilities"), ToolbarPlacement::cancellationAction), selection_(selection) {
    setObjectName(QStringLiteral("finderEffectPicker"));

    auto* searchRow = new QWidget;
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(20, 0, 20, 6);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("abilitySearchField"));
    search_->setPlaceholderText(kAbilitySearchPrompt);
    search_->setAccessibleName(kAbilitySearchPrompt);
    search_->setClearButtonEnabled(true);
    search_->addAction(symbolIcon("magnifyingglass", style::secondaryText()), QLineEdit::LeadingPosition);
    search_->setFont(style::font(style::TextStyle::body));
    search_->setStyleSheet(QStringLiteral("QLineEdit { background: rgba(118, 118, 128, 60); color: white; border: none;"
                                          " border-radius: 8px; padding: 6px 8px; }"));
    searchLayout->addWidget(search_);
    addFixedContent(searchRow);
    // Each edit refreshes the rows, then scrolls to the start of the results.
    connect(search_, &QLineEdit::textChanged, this, [this] {
        refresh();
        showSearchResultsFromTheirHead(scrollArea());
    });

    clearSection_ = addSection();
    auto* clear = makeListRowButton(QStringLiteral("Clear selected abilities"), style::destructiveText());
    clear->setObjectName(QStringLiteral("clearSelectedAbilities"));
    connect(clear, &QPushButton::clicked, this, [this] {
        selection_.clear();
        refresh();
        Q_EMIT selectionChanged();
    });
    clearSection_->addRow(clear);

    // Read once for every symbol and checkmark pixmap built below.
    const qreal ratio = devicePixelRatioF();
    for (const FinderEffectGroup& group : FinderEffectGroup::all()) {
        ListSection* section = addSection(qtext(group.title));
        for (const raid::EffectKind kind : group.effects) {
            const QString name = qtext(displayName(kind));
            // Each row holds a symbol, the name, a stretch and a checkmark whose visibility
            // refresh sets from the selection.
            auto* row = new PickerEffectRow;
            row->setObjectName(QStringLiteral("finderEffect-") + qtext(raid::rawValue(kind)));
            row->setAccessibleName(name);
            row->setFlat(true);
            row->setCursor(Qt::PointingHandCursor);
            row->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(12);
            auto* symbol = new QLabel;
            symbol->setPixmap(symbolPixmap(symbolName(kind), 16, tintColor(kind), ratio));
            symbol->setFixedWidth(22);
            symbol->setAlignment(Qt::AlignCenter);
            line->addWidget(symbol);
            auto* label = new QLabel(name);
            label->setFont(style::font(style::TextStyle::body));
            style::setTextColor(label, style::primaryText());
            line->addWidget(label);
            line->addStretch(1);
            auto* check = new QLabel;
            check->setObjectName(QStringLiteral("pickerCheckmark"));
            check->setPixmap(symbolPixmap("checkmark.circle.fill", 18, style::accentGold(), ratio));
            line->addWidget(check);
            connect(row, &QPushButton::clicked, this, [this, kind] { toggle(kind); });
            section->addRow(row);
            // Keyed by kind; row() looks kinds up here, so a kind with no group returns null.
            rows_[kind] = row;
            checks_[kind] = check;
        }
        sections_.emplace_back(&group, section);
    }
    // One list across the groups; the rows a search hides are no rows. "Clear selected
    // abilities" above them acts on the choice, not one ability: a button of its own, not a row
    // the list's Tab stop would stand for. Read from the list itself, which may outlive the
    // sheet's members.
    QWidget* list = clearSection_->parentWidget();
    new WidgetRowList(list, [list] {
        std::vector<QWidget*> rows;
        for (QPushButton* button : list->findChildren<QPushButton*>())
            if (button->objectName().startsWith(QLatin1String("finderEffect-")) && button->isVisibleTo(list))
                rows.push_back(button);
        return rows;
    });
    makeListScrollArea(scrollArea());
    refresh();
    // Focus starts in the search field so typing filters at once.
    search_->setFocus();
}

QAbstractButton* FinderEffectPicker::row(raid::EffectKind kind) const {
    const auto found = rows_.find(kind);
    return found == rows_.end() ? nullptr : found->second;
}

void FinderEffectPicker::toggle(raid::EffectKind kind) {
    // erase returns 0 when the kind was absent, which then adds it: clicking stun twice leaves the
    // set as it was.
    if (!selection_.erase(kind)) selection_.insert(kind);
    refresh();
    // The first choice shows "Clear selected abilities" above the rows, which can push the row
    // just clicked out of view with its focus.
    keepFocusedRowInView(row(kind));
    Q_EMIT selectionChanged();
}

// A section is hidden when the text hides all its rows. Checkmarks follow the selection alone, so
// a chosen kind the search hides stays chosen.
void FinderEffectPicker::refresh() {
    const QString text = search_->text();
    clearSection_->setVisible(!selection_.empty());
    for (const auto& [group, section] : sections_) {
        bool any = false;
        for (const raid::EffectKind kind : group->effects) {
            const bool visible = pickerEffectVisible(kind, text);
            // at() finds every kind here, since the constructor built a row and a check for each
            // kind of each group.
            rows_.at(kind)->setVisible(visible);
            checks_.at(kind)->setVisible(selection_.count(kind) > 0);
            rows_.at(kind)->setAccessibleDescription(selection_.count(kind) ? QStringLiteral("selected") : QString());
            any = any || visible;
        }
        section->setVisible(any);
    }
}

}  // namespace vq
