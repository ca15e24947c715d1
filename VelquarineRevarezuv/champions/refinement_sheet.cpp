/*
 * Builds the finder's refinement sheet: one section of RefinementRow buttons for each refinement
 * kind, each toggling its value in a set inside the finder's query. A Clear section is visible
 * only while any of the four sets holds a value. Rows learn whether they are chosen through a
 * callback into the query, so after every change refresh redraws every checkmark from the query
 * itself. The sheet never copies the query; each click changes it at once and emits
 * refinementsChanged.
 */
#include "champions/refinement_sheet.hpp"

#include <functional>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "champions/champion_vocabulary.hpp"
#include "ui/icons.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// Converts using the view's explicit size, so a view without a terminating null still converts
// correctly.
QString refinementText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// A plain button over the whole row: the name, space, and a gold checkmark while chosen.
class RefinementRow : public QPushButton {
public:
    // chosen is asked again on every refresh instead of cached, so the checkmark follows the query
    // no matter what changed it.
    RefinementRow(const QString& name, std::function<bool()> chosen) : chosen_(std::move(chosen)) {
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
        setAccessibleName(name);
        // Never the sheet's default button: shown, a dialog would make its first row the default
        // in place of Done, and open on it, where Return at once changes the filter.
        setAutoDefault(false);
        setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; text-align: left; }"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(name);
        label->setFont(style::font(style::TextStyle::body));
        style::setTextColor(label, style::primaryText());
        row->addWidget(label);
        row->addStretch(1);
        check_ = new QLabel;
        check_->setObjectName(QStringLiteral("refinementCheckmark"));
        check_->setPixmap(symbolPixmap("checkmark", 16, style::accentGold(), devicePixelRatioF()));
        row->addWidget(check_);
        // The button is at least the label's height plus 4 pixels tall.
        setMinimumHeight(label->sizeHint().height() + 4);
        refresh();
    }
    void refresh() {
        const bool on = chosen_();
        // Assistive tools hear "selected" only while the value is chosen; otherwise the
        // description is cleared.
        check_->setVisible(on);
        setAccessibleDescription(on ? QStringLiteral("selected") : QString());
    }
    // The label and checkmark live in the layout rather than in the button's own text, so the size
    // hint is taken from the layout.
    QSize sizeHint() const override { return layout()->totalSizeHint(); }

private:
    std::function<bool()> chosen_;
    QLabel* check_;
};

}  // namespace

void clearRefinements(raid::ChampionFinderQuery& query) {
    query.roles.clear();
    query.factions.clear();
    query.affinities.clear();
    query.rarities.clear();
}

bool hasRefinements(const raid::ChampionFinderQuery& query) {
    return !query.roles.empty() || !query.factions.empty() || !query.affinities.empty() || !query.rarities.empty();
}

FinderRefinementView::FinderRefinementView(raid::ChampionFinderQuery& query, QWidget* parent)
    : ListSheet(parent, QStringLiteral("Refine results"), ToolbarPlacement::confirmationAction), query_(query) {
    setObjectName(QStringLiteral("finderRefinementView"));

    // A generic lambda used by all four sections. set refers into query_, which is why the query
    // must outlive the sheet, and name turns a value into its display text. The key and the
    // value's raw form make up each row's object name, as in "refine-role-hp".
    auto addSection = [this](const QString& title, const char* key, auto& set, const auto& cases, auto name) {
        ListSection* section = this->addSection(title);
        for (const auto value : cases) {
            // The chosen callback captures the set by reference and the value by copy.
            auto* row = new RefinementRow(refinementText(name(value)), [&set, value] { return set.count(value) > 0; });
            row->setObjectName(QStringLiteral("refine-%1-%2").arg(QLatin1String(key), refinementText(raid::rawValue(value))));
            // The order matters: toggle, then refresh every row and the Clear section, then emit.
            // Listeners therefore see both the updated query and the updated checkmarks.
            connect(row, &QPushButton::clicked, this, [this, &set, value] {
                toggleRefinement(set, value);
                refresh();
                Q_EMIT refinementsChanged();
            });
            section->addRow(row);
        }
    };
    addSection(QStringLiteral("Role"), "role", query_.roles, raid::kAllRoles,
               [](raid::Role v) { return std::string(displayName(v)); });
    addSection(QStringLiteral("Affinity"), "affinity", query_.affinities, raid::kAllAffinities,
               [](raid::Affinity v) { return std::string(displayName(v)); });
    addSection(QStringLiteral("Rarity"), "rarity", query_.rarities, raid::kAllRarities,
               [](raid::Rarity v) { return std::string(displayName(v)); });
    addSection(QStringLiteral("Faction"), "faction", query_.factions, raid::kAllFactions,
               [](raid::Faction v) { return displayName(v); });

    // Created after the four sections so it sits last; refresh decides whether it is visible.
    clearSection_ = this->addSection();
    auto* clear = makeListRowButton(QStringLiteral("Clear refinements"), style::destructiveText());
    clear->setObjectName(QStringLiteral("clearRefinements"));
    connect(clear, &QPushButton::clicked, this, [this] {
        clearRefinements(query_);
        refresh();
        Q_EMIT refinementsChanged();
    });
    clearSection_->addRow(clear);
    refresh();
}

// Searches all descendants by object name and returns null when none matches.
QAbstractButton* FinderRefinementView::row(const QString& objectName) const {
    return findChild<QAbstractButton*>(objectName);
}

void FinderRefinementView::refresh() {
    // Only buttons named "refine-" are RefinementRow instances, which keeps the static_cast off
    // the Clear button and any other QPushButton in the sheet.
    for (auto* row : findChildren<QPushButton*>())
        if (row->objectName().startsWith(QStringLiteral("refine-"))) static_cast<RefinementRow*>(row)->refresh();
    // Hidden whenever all four sets are empty.
    clearSection_->setVisible(hasRefinements(query_));
}

}  // namespace vq
