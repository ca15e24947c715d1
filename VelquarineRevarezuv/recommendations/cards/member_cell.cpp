/*
 * Builds one team member's cell. MemberPortrait places the tile with optional crown, lock and
 * hammer badges. MemberCell stacks a MemberButton (portrait, name and role, in column or row form)
 * above an Options tool button. Button clicks, Return or Enter, menu entries and the context menu
 * all end in act, which only forwards to the MemberCellActions callbacks. The options menu is
 * built on first use and kept in menu_, and arrow keys go to the navigator the owner sets.
 */
#include "recommendations/cards/member_cell.hpp"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalogue/champion_copy_id.hpp"
#include "champions/champion_tile.hpp"
#include "ui/icons.hpp"
#include "ui/qt_text.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// A badge symbol at its place around the tile.
QLabel* memberBadge(QWidget* portrait, std::string_view symbol, int size, const QColor& color, const QString& name) {
    // The badge is parented to the portrait and deleted with it. The pixmap is drawn at the
    // portrait's device pixel ratio, and the caller positions the badge.
    auto* badge = new QLabel(portrait);
    badge->setObjectName(name);
    badge->setPixmap(symbolPixmap(symbol, size, color, portrait->devicePixelRatioF()));
    badge->setFixedSize(size, size);
    return badge;
}

// The needs-building mark: a white hammer on an orange circle.
class NeedsBuildingBadge : public QWidget {
public:
    explicit NeedsBuildingBadge(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("memberNeedsBuildingBadge"));
        // At 15 px the badge fits in the portrait's corner room; see its placement in
        // MemberPortrait.
        setFixedSize(15, 15);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(style::warningText());
        p.drawEllipse(rect());
        // A 9 px hammer centred in the 15 px circle: 3 + 9 + 3.
        p.drawPixmap(QRect(3, 3, 9, 9), symbolPixmap("hammer.fill", 9, Qt::white, devicePixelRatioF()));
    }
};

// The name: two lines at most when it has a blank, else one line that shrinks to 70 % before
// it is cut.
class MemberNameLabel : public QLabel {
public:
    MemberNameLabel(const QString& name, const QFont& font) : QLabel(name), base_(font) {
        setFont(font);
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // lines_ decides the mode for the label's lifetime. Above 1 the name wraps; otherwise
        // resizeEvent shrinks the font and paintEvent elides.
        lines_ = memberNameLineLimit(name.toStdString());
        setWordWrap(lines_ > 1);
        style::setTextColor(this, Qt::white);
        // The Ignored width keeps a long single-line name from widening the cell; the layout sets
        // the width.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Every cell keeps room for a two-line name, so the roles and Options of a card's
        // members line up whichever names wrap.
        setFixedHeight(QFontMetrics(font).lineSpacing() * std::max(lines_, 2) + 2);
    }

protected:
    // The text over its shadow: black at half opacity, half a point lower (painted, not an
    // effect, so that many cells stay quick to show).
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font());
        // Both passes use the same flags and text, so the shadow lines up with the text exactly.
        const int flags = int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
        // A single-line name is elided at the current width, after resizeEvent has shrunk the font
        // as far as 70 %.
        const QString shown = wordWrap() ? text() : fontMetrics().elidedText(text(), Qt::ElideRight, width());
        p.setPen(QColor(0, 0, 0, 128));
        p.drawText(QRectF(rect()).translated(0, 0.5), flags, shown);
        p.setPen(Qt::white);
        p.drawText(QRectF(rect()), flags, shown);
    }
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        // Wrapping names keep the base font at every width.
        if (lines_ > 1) return;
        QFont fitted = base_;
        // The width is measured in the base font, not the current one, so shrinking does not
        // compound over resizes.
        const qreal natural = QFontMetricsF(base_).horizontalAdvance(text());
        if (natural > width() && natural > 0)
            fitted.setPixelSize(std::max(1, qRound(base_.pixelSize() * std::max(0.7, width() / natural))));
        // Setting the font only when it changed avoids a relayout on every resize.
        if (fitted != font()) setFont(fitted);
    }

private:
    QFont base_;
    int lines_ = 1;
};

// The button that opens the profile: its whole area takes clicks, and it shows when hovered,
// pressed or focused.
class MemberButton : public QAbstractButton {
public:
    // StrongFocus admits Tab and click focus. WA_Hover makes hover changes repaint, which
    // paintEvent relies on for underMouse.
    explicit MemberButton(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // With no layout the hints fall back to 44 × 44, the tile's side.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(44, 44); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(44, 44); }
    // The role label wraps: the button is as tall as its texts need at its width.
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    // This dereferences layout() unchecked. Qt asks for it only when hasHeightForWidth is true,
    // and that requires a layout.
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

protected:
    void paintEvent(QPaintEvent*) override {
        // An idle button paints nothing. A hovered one gets a faint white (alpha 14) and a pressed
        // one a stronger white (alpha 30).
        if (!underMouse() && !isDown()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, isDown() ? 30 : 14));
        // The 1 px inset keeps the antialiased rounded edge inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
};

}  // namespace

MemberPortrait::MemberPortrait(const raid::TeamMember& member, bool isLocked, bool needsBuilding, QWidget* parent)
    : QWidget(parent) {
    // 44 + 2 × 6 = 56 px square, leaving 6 px around the tile for badges.
    setFixedSize(kTileSide + 2 * kBadgeRoom, kTileSide + 2 * kBadgeRoom);
    auto* tile = new ChampionTileView(member.champion, kTileSide, this);
    tile->move(kBadgeRoom, kBadgeRoom);
    const int right = kBadgeRoom + kTileSide, bottom = kBadgeRoom + kTileSide;
    if (member.isLeader) {
        QLabel* crown = memberBadge(this, "crown.fill", 10, QColor(255, 214, 10), QStringLiteral("memberLeaderBadge"));
        // The crown lands at x = 50 − 10 + 4 = 44 and y = 1, so it overhangs the tile's top-right
        // corner and ends at x = 54, inside the 56 px widget.
        crown->move(right - 10 + 4, kBadgeRoom - 5);
    }
    if (isLocked) {
        QLabel* lock = memberBadge(this, "lock.fill", 9, style::accentGold(), QStringLiteral("memberLockBadge"));
        // The lock sits at (2, 1), over the tile's top-left corner.
        lock->move(kBadgeRoom - 4, kBadgeRoom - 5);
    }
    if (needsBuilding) {
        auto* hammer = new NeedsBuildingBadge(this);
        // x = max(0, 1) = 1 and y = min(56 − 15, 50 − 15 + 5) = 40, at the bottom left. The clamps
        // keep the 15 px badge inside the widget.
        hammer->move(std::max(0, kBadgeRoom - 5), std::min(height() - hammer->height(), bottom - hammer->height() + 5));
    }
    // The portrait takes no mouse events, so presses reach the MemberButton around it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

MemberCell::MemberCell(raid::GameContent content, const raid::TeamMember& member, const MemberLockState& lock,
                       bool needsBuilding, Layout layout, MemberCellActions actions, QWidget* parent)
    : QWidget(parent), content_(content), member_(member), lock_(lock), actions_(std::move(actions)) {
    const QString id = qtext(member.champion.id);
    const QString name = qtext(member.champion.name);
    setObjectName(QStringLiteral("memberCell-") + id);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    button_ = new MemberButton;
    button_->setObjectName(QStringLiteral("teamMember-") + id);
    button_->setAccessibleName(qtext(memberAccessibleLabel(member, needsBuilding)));
    button_->setAccessibleDescription(QStringLiteral("Opens champion profile"));
    // A click on the button, from the mouse, Space or the Return handling in eventFilter, opens
    // the profile through act.
    connect(button_, &QAbstractButton::clicked, this, [this] { act(MemberAction::viewProfile); });
    // The filter lets the cell take Return, Enter and the arrow keys before the button sees them.
    button_->installEventFilter(this);
    auto* portrait = new MemberPortrait(member, lock.isLocked, needsBuilding);
    if (layout == Layout::column) {
        auto* label = new QVBoxLayout(button_);
        label->setContentsMargins(2, 2, 2, 4);
        label->setSpacing(5);
        label->addWidget(portrait, 0, Qt::AlignHCenter);
        // 10 and 9 at the standard text size; the desktop's text size does not scale them.
        QFont nameFont = style::font(style::TextStyle::caption, QFont::Medium);
        nameFont.setPixelSize(10);
        auto* nameLabel = new MemberNameLabel(name, nameFont);
        nameLabel->setObjectName(QStringLiteral("memberName"));
        label->addWidget(nameLabel);
        QFont roleFont = style::font(style::TextStyle::caption2, QFont::DemiBold);
        roleFont.setPixelSize(9);
        auto* role = new QLabel(qtext(memberRoleLabel(member)));
        role->setObjectName(QStringLiteral("memberRole"));
        role->setFont(roleFont);
        role->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        role->setWordWrap(true);
        QColor roleColor = Qt::white;
        // A non-leader's role is drawn at 60 % opacity; a leader's stays full white.
        if (!member.isLeader) roleColor.setAlphaF(0.6f);
        style::setTextColor(role, roleColor);
        label->addWidget(role);
        // Expanding lets the column cells share the card's width equally under memberArea's
        // stretch of 1.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    } else {
        auto* label = new QHBoxLayout(button_);
        label->setContentsMargins(2, 2, 2, 2);
        label->setSpacing(12);
        label->addWidget(portrait);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* nameLabel = new QLabel(name);
        nameLabel->setObjectName(QStringLiteral("memberName"));
        nameLabel->setFont(style::font(style::TextStyle::subheadline, QFont::DemiBold));
        nameLabel->setWordWrap(true);
        style::setTextColor(nameLabel, Qt::white);
        texts->addWidget(nameLabel);
        auto* role = new QLabel(qtext(memberInlineRoleLabel(member)));
        role->setObjectName(QStringLiteral("memberRole"));
        role->setFont(style::font(style::TextStyle::caption, QFont::DemiBold));
        role->setWordWrap(true);
        QColor roleColor = Qt::white;
        roleColor.setAlphaF(0.7f);
        style::setTextColor(role, roleColor);
        texts->addWidget(role);
        // A stretch of 1 gives the texts all the width beside the fixed-size portrait.
        label->addLayout(texts, 1);
    }
    // This runs after every child exists. It makes the labels and portrait let presses through, so
    // a click anywhere on the button presses it.
    for (QWidget* child : button_->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(button_);

    options_ = new QToolButton;
    options_->setObjectName(QStringLiteral("teamOptions-") + id);
    options_->setText(QStringLiteral("Options"));
    options_->setAccessibleName(QStringLiteral("Team options for ") + name);
    options_->setFont(style::font(style::TextStyle::caption));
    options_->setAutoRaise(true);
    options_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The menu is made when it first opens: a card has many members and most menus never open.
    connect(options_, &QToolButton::clicked, this,
            [this] { optionsMenu()->popup(options_->mapToGlobal(QPoint(0, options_->height()))); });
    options_->setCursor(Qt::PointingHandCursor);
    style::setTextColor(options_, style::accentGold());
    column->addWidget(options_, 0, layout == Layout::column ? Qt::AlignHCenter : Qt::AlignLeft);
}

QMenu* MemberCell::optionsMenu() {
    // Later calls return the cached menu. Its entries reflect content_, member_ and lock_ as they
    // were on first use.
    if (menu_) return menu_;
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("teamOptionsMenu"));
    for (const MemberMenuItem& item : memberMenuItems(content_, member_, lock_)) {
        QAction* entry = menu_->addAction(symbolIcon(item.symbol, style::primaryText()), qtext(item.title));
        entry->setObjectName(qtext(item.objectName));
        // An entry whose action is none is shown disabled and gets no connection.
        if (item.action == MemberAction::none) {
            entry->setEnabled(false);
            continue;
        }
        // The action is copied out because the lambda outlives the loop's reference into the
        // temporary item list.
        const MemberAction action = item.action;
        connect(entry, &QAction::triggered, this, [this, action] { act(action); });
    }
    return menu_;
}

void MemberCell::popUpOptions() { optionsMenu()->popup(button_->mapToGlobal(QPoint(0, button_->height()))); }

// Mouse requests open the menu at the pointer.
void MemberCell::contextMenuEvent(QContextMenuEvent* event) {
    // From the keys (the Menu key, Shift+F10), under the button, as the Options button opens it.
    if (event->reason() == QContextMenuEvent::Keyboard) popUpOptions();
    else optionsMenu()->popup(event->globalPos());
}

bool MemberCell::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the button are handled here; everything else goes to the default filter.
    if (watched != button_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // click() emits clicked, which opens the profile. Returning true stops the key from
            // reaching the button.
            button_->click();
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // With no navigator, returning false lets the arrow key reach the button as usual.
            if (!navigator_) return false;
            navigator_(this, key->key());
            return true;
        // Other keys, Space among them, pass through to the button.
        default: return false;
    }
}

// Any callback may be unset, so each is checked before it is called. toggleLock gets the instance
// id as stored, while markUnavailable gets the id reduced by baseChampionID.
void MemberCell::act(MemberAction action) {
    // The cell's owner rebuilds it from the changed state, so each action leaves last.
    switch (action) {
        case MemberAction::viewProfile:
            if (actions_.viewProfile) actions_.viewProfile(member_);
            break;
        case MemberAction::swap:
            if (actions_.swap) actions_.swap(member_);
            break;
        case MemberAction::toggleLock:
            if (actions_.toggleLock) actions_.toggleLock(member_.champion.id);
            break;
        case MemberAction::markUnavailable:
            if (actions_.markUnavailable) actions_.markUnavailable(raid::baseChampionID(member_.champion.id));
            break;
        case MemberAction::none: break;
    }
}

}  // namespace vq
