/*
 * Draws and drives the roster notices. The RosterToast base lays out a symbol label and an Undo
 * button in a capsule with a shadow, centers itself at its host's bottom edge, slides and fades in
 * or out, runs a one-shot wait, and takes Ctrl+Z through an application-wide event filter. The two
 * subclasses each hold one optional value: setting it calls present, clearing it calls conceal,
 * and either way a change signal is emitted. Undo copies the shown value, clears it, and only then
 * hands the copy to the owner. The wait ending clears the value without calling the owner.
 */
#include "champions/roster_toasts.hpp"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>

#include "ui/icons.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// The size is passed explicitly because a string_view need not end in a null character.
QString toastText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Room around the capsule for its shadow (black at 0.3, radius 8, 2 down).
constexpr int kToastShadowRoom = 8;
// The capsule keeps 16 from the host's sides and 12 from its bottom.
constexpr int kToastSideGap = 16;
constexpr int kToastBottomGap = 12;
// When entering, the capsule starts this many pixels below its resting place and rises to it; when
// leaving, it sinks the same distance.
constexpr int kToastSlideDistance = 40;
// The spring of response 0.35 s without bounce, as an ease-out of the same length.
constexpr int kToastMotionMilliseconds = 350;

}  // namespace

// One line in white beside its symbol; too long a text first shrinks to 0.8 of its size, then
// is cut with an ellipsis.
class RosterToastLabel : public QWidget {
public:
    // Only a view of the symbol is kept, so its characters must outlive the label. Both subclasses
    // pass string literals.
    RosterToastLabel(std::string_view symbol, QWidget* parent) : QWidget(parent), symbol_(symbol) {
        setObjectName(QStringLiteral("toastMessage"));
        setFont(style::font(style::TextStyle::subheadline, QFont::DemiBold));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void setText(const QString& text) {
        text_ = text;
        setAccessibleName(text);
        // updateGeometry makes the layout ask sizeHint again, so the capsule's width follows the
        // new text.
        updateGeometry();
        update();
    }
    const QString& text() const { return text_; }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // Icon side, a gap of 6, the text's advance and 1 spare pixel. For example, an ascent of
        // 13 and text 100 wide give a hint 120 wide.
        return {iconSide() + 6 + metrics.horizontalAdvance(text_) + 1, metrics.height()};
    }
    // Allowing just 20 pixels of text lets a narrow host squeeze the label; paintEvent then
    // shrinks and elides whatever does not fit.
    QSize minimumSizeHint() const override { return {iconSide() + 6 + 20, QFontMetrics(font()).height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int icon = iconSide();
        painter.drawPixmap(0, (height() - icon) / 2, symbolPixmap(symbol_, icon, Qt::white, devicePixelRatioF()));
        const qreal room = width() - icon - 6;
        QFont shown = font();
        const qreal natural = QFontMetricsF(shown).horizontalAdvance(text_);
        // The factor is room divided by natural width, but never below 0.8. With pixel size 15 and
        // text 200 wide in a room of 180, the factor is 0.9 and the size 14; in a room of 100 the
        // factor stays at 0.8 (size 12) and the rest is elided.
        if (natural > room && natural > 0) shown.setPixelSize(qMax(1, qRound(font().pixelSize() * qMax(0.8, room / natural))));
        painter.setFont(shown);
        painter.setPen(Qt::white);
        // Eliding is measured with the shrunk font, so only text that is still too long after
        // shrinking loses its end.
        const QString fitted = QFontMetricsF(shown).elidedText(text_, Qt::ElideRight, room);
        painter.drawText(QRectF(icon + 6, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter, fitted);
    }

private:
    // Tying the icon to the font's ascent makes the symbol scale with the text.
    int iconSide() const { return QFontMetrics(font()).ascent(); }
    std::string_view symbol_;
    QString text_;
};

QString championAddedText(std::string_view name) { return toastText(name) + QStringLiteral(" added to roster"); }

QString championRemovedText(const RosterRemoval& removal) {
    QString text = QStringLiteral("Removed ") + QString::fromStdString(removal.name);
    // One copy, or a stored count below two, adds no suffix; two copies give "Removed Kestrel ×2".
    if (removal.snapshot.copyCount >= 2) text += QStringLiteral(" \u00D7") + QString::number(removal.snapshot.copyCount);
    return text;
}

std::chrono::milliseconds championAddedToastDuration(bool hasUndo) {
    return hasUndo ? std::chrono::milliseconds(4000) : std::chrono::milliseconds(1800);
}

RosterToast::RosterToast(QWidget* host, Look look) : QWidget(host), host_(host), look_(look) {
    // A translucent background lets the host show through the shadow margins around the capsule.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    // The capsule's own padding (16 at the sides, 10 above and below) inside the shadow's room.
    row->setContentsMargins(kToastShadowRoom + 16, kToastShadowRoom + 10, kToastShadowRoom + 16, kToastShadowRoom + 10);
    row->setSpacing(14);
    label_ = new RosterToastLabel(look.symbol, this);
    row->addWidget(label_, 1);
    auto* undo = new QPushButton(QStringLiteral("Undo"));
    undo->setObjectName(QStringLiteral("toastUndo"));
    undo->setCursor(Qt::PointingHandCursor);
    // TabFocus keeps a mouse click on Undo from taking keyboard focus away from the host's fields.
    undo->setFocusPolicy(Qt::TabFocus);
    undo->setFont(style::font(style::TextStyle::subheadline, QFont::Bold));
    undo->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 0; color: %1; }")
                            .arg(look.removal ? style::accentGold().name() : QStringLiteral("white")));
    // The click goes through the virtual undoShown, so each subclass decides what it hands back.
    connect(undo, &QPushButton::clicked, this, [this] { undoShown(); });
    undo_ = undo;
    row->addWidget(undo_);

    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    // A precise timer keeps the 1.8 s, 4 s and 7 s waits from being rounded to a coarser timer.
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, [this] {
        // A timeout that arrives after the value was already cleared does nothing.
        if (showing_) clearShown();
    });
    fade_ = new QGraphicsOpacityEffect(this);
    fade_->setOpacity(1);
    setGraphicsEffect(fade_);
    // The host filter is always on: it repositions on resize and starts a deferred wait when the
    // host is shown.
    host_->installEventFilter(this);
    hide();
}

RosterToast::~RosterToast() {
    // The application filter is only present while a value shows, so it is removed here only when
    // still installed.
    if (keyFilterInstalled_) qApp->removeEventFilter(this);
}

QString RosterToast::message() const { return label_->text(); }

void RosterToast::present(const QString& text, const QString& undoName, bool hasUndo, std::chrono::milliseconds wait,
                          bool sameIdentity) {
    label_->setText(text);
    undo_->setVisible(hasUndo);
    undo_->setAccessibleName(undoName);
    const bool wasShowing = showing_;
    showing_ = true;
    // The latest notice answers Ctrl+Z first: application filters run newest first.
    if (keyFilterInstalled_) qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
    keyFilterInstalled_ = true;
    // Placing before show() gives animate() the right resting position to slide toward.
    place();
    raise();
    show();
    // The same value again while it shows updates the text only: no new animation, and the running
    // wait keeps its remaining time. A new value, or any value after a hidden one, restarts both.
    if (!sameIdentity || !wasShowing) {
        wait_ = wait;
        animate(true);
        startWait();
    }
}

void RosterToast::conceal() {
    // A second conceal does nothing, so the exit animation and the key-filter removal happen once
    // per shown value.
    if (!showing_) return;
    showing_ = false;
    timer_->stop();
    // Dropping the application filter means a hidden notice no longer catches Ctrl+Z, and the key
    // goes to older notices or the focused widget.
    if (keyFilterInstalled_) {
        qApp->removeEventFilter(this);
        keyFilterInstalled_ = false;
    }
    animate(false);
}

void RosterToast::startWait() {
    // The wait starts once the host is on screen; showing the host starts it otherwise.
    timer_->setInterval(int(wait_.count()));
    if (host_->isVisible()) timer_->start();
    else timer_->stop();
}

void RosterToast::place() {
    const QSize hint = sizeHint();
    // The capsule is the hint minus the shadow room, capped at the host's width minus 32. With a
    // host 800 wide and a hint of 300, the capsule is 284 and the widget 300, at x 250. A host 200
    // wide caps the capsule at 168, giving a widget 184 wide at x 8.
    const int capsuleWidth = qMin(hint.width() - 2 * kToastShadowRoom, host_->width() - 2 * kToastSideGap);
    // A host narrower than 32 would give a negative capsule width, so it is held at 0.
    const int width = qMax(capsuleWidth, 0) + 2 * kToastShadowRoom;
    const int height = hint.height();
    const int x = (host_->width() - width) / 2;
    // The capsule's bottom, which is the widget's bottom minus the shadow room, sits 12 above the
    // host's bottom. For example, a host 600 high and a widget 60 high give y 536.
    const int y = host_->height() - kToastBottomGap - (height - kToastShadowRoom);
    setGeometry(x, y, width, height);
}

void RosterToast::animate(bool in) {
    // An earlier slide or fade is stopped and deleted first, so an entry and an exit never run at
    // the same time.
    if (motion_) {
        motion_->stop();
        delete motion_;
        motion_ = nullptr;
    }
    const QPoint rest = pos();
    const QPoint below = rest + QPoint(0, kToastSlideDistance);
    motion_ = new QParallelAnimationGroup(this);
    auto* slide = new QPropertyAnimation(this, "pos");
    slide->setDuration(kToastMotionMilliseconds);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setStartValue(in ? below : rest);
    slide->setEndValue(in ? rest : below);
    auto* opacity = new QPropertyAnimation(fade_, "opacity");
    opacity->setDuration(kToastMotionMilliseconds);
    opacity->setEasingCurve(QEasingCurve::OutCubic);
    // An exit starts from the current opacity, so cutting off a half-finished entry does not flash
    // the notice to full opacity.
    opacity->setStartValue(in ? 0.0 : fade_->opacity());
    opacity->setEndValue(in ? 1.0 : 0.0);
    motion_->addAnimation(slide);
    motion_->addAnimation(opacity);
    // If an exit finishes while nothing is shown, the widget is hidden. Any other finish snaps it
    // back to the computed place, in case the host was resized during the motion.
    connect(motion_, &QParallelAnimationGroup::finished, this, [this, in] {
        if (!in && !showing_) hide();
        else place();
    });
    motion_->start();
}

bool RosterToast::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_) {
        if (event->type() == QEvent::Resize && isVisible()) place();
        // This is the deferred start from startWait: the wait begins when the host first appears,
        // and only if it is not already running.
        if (event->type() == QEvent::Show && showing_ && !timer_->isActive()) timer_->start();
    }
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    // A notice without a visible Undo returns false, so the key passes on to older notices'
    // filters and to the widget.
    if (!key || !showing_ || !undo_->isVisibleTo(this)) return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // Ctrl must be the only modifier, apart from the keypad flag, so Ctrl+Shift+Z and Ctrl+Alt+Z
    // do not match.
    if (keyEvent->key() != Qt::Key_Z || (keyEvent->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys sent to widgets in other windows, and to objects that are not widgets, are left alone.
    if (!widget || widget->window() != host_->window()) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Take the key from any shortcut (a text field's own undo among them).
        event->accept();
        return true;
    }
    // Consuming the key press means older notices' filters and the focused widget never see this
    // Ctrl+Z.
    undoShown();
    return true;
}

void RosterToast::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The capsule is inset by the shadow room on every side, and a radius of half its height makes
    // its ends fully round.
    const QRectF capsule = QRectF(rect()).adjusted(kToastShadowRoom, kToastShadowRoom, -kToastShadowRoom, -kToastShadowRoom);
    const qreal radius = capsule.height() / 2;
    // Shadow: black at 0.3 in soft rings, 2 points down.
    for (int i = 4; i >= 1; --i) {
        QPainterPath ring;
        // Ring i reaches 1.5·i beyond the capsule. The widest (i = 4) reaches 6, and with the
        // 2-pixel drop its bottom lands exactly at the 8-pixel shadow room.
        const QRectF r = capsule.translated(0, 2).adjusted(-i * 1.5, -i * 1.5, i * 1.5, i * 1.5);
        ring.addRoundedRect(r, r.height() / 2, r.height() / 2);
        // Each of the four rings is filled at alpha 0.06, so where rings overlap near the capsule
        // the shadow gets darker.
        painter.fillPath(ring, QColor::fromRgbF(0, 0, 0, 0.3f / 5));
    }
    QPainterPath shape;
    shape.addRoundedRect(capsule, radius, radius);
    if (look_.removal) {
        painter.fillPath(shape, QColor::fromRgbF(0.16f, 0.16f, 0.16f));
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.14f), 1));
        // The half-pixel inset puts the 1-pixel hairline on whole pixels, just inside the filled
        // shape.
        painter.drawRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    } else {
        QLinearGradient green(capsule.topLeft(), capsule.bottomLeft());
        green.setColorAt(0, QColor(60, 214, 100));
        green.setColorAt(1, QColor(36, 170, 72));
        painter.fillPath(shape, green);
    }
}

ChampionAddedToast::ChampionAddedToast(QWidget* host, UndoAction onUndo)
    : RosterToast(host, {"checkmark.circle.fill", false}), onUndo_(std::move(onUndo)) {
    setObjectName(QStringLiteral("championAddedToast"));
}

void ChampionAddedToast::setChampion(std::optional<raid::Champion> champion) {
    // Identity here is the champion id, so showing the same champion again keeps the running wait.
    const bool same = champion && champion_ && champion->id == champion_->id;
    champion_ = std::move(champion);
    if (champion_) {
        // The Undo button and the longer wait both depend on whether an undo action was given.
        present(championAddedText(champion_->name), QStringLiteral("Undo adding ") + QString::fromStdString(champion_->name),
                bool(onUndo_), championAddedToastDuration(bool(onUndo_)), same);
    } else {
        conceal();
    }
    // The signal fires on every call, clearing included, even when the value was already empty.
    Q_EMIT championChanged();
}

void ChampionAddedToast::undoShown() {
    if (!champion_ || !onUndo_) return;
    // The value is copied because the clear that follows resets champion_; the owner then sees an
    // already-cleared notice when its callback runs.
    const raid::Champion shown = *champion_;
    setChampion(std::nullopt);
    onUndo_(shown);
}

void ChampionAddedToast::clearShown() { setChampion(std::nullopt); }

ChampionRemovedToast::ChampionRemovedToast(QWidget* host, UndoAction onUndo)
    : RosterToast(host, {"trash", true}), onUndo_(std::move(onUndo)) {
    setObjectName(QStringLiteral("championRemovedToast"));
}

void ChampionRemovedToast::setRemoval(std::optional<RosterRemoval> removal) {
    // Whole-value equality is used, so a new removal of the same champion, carrying a different
    // id, counts as another identity and gets a full wait.
    const bool same = removal && removal_ && *removal == *removal_;
    removal_ = std::move(removal);
    if (removal_) {
        present(championRemovedText(*removal_), QStringLiteral("Undo removing ") + QString::fromStdString(removal_->name),
                true, kChampionRemovedToastDuration, same);
    } else {
        conceal();
    }
    Q_EMIT removalChanged();
}

void ChampionRemovedToast::undoShown() {
    if (!removal_) return;
    const RosterRemoval shown = *removal_;
    setRemoval(std::nullopt);
    // Undo is always shown for a removal, but the action is still checked, so an empty one clears
    // the notice without a call.
    if (onUndo_) onUndo_(shown);
}

void ChampionRemovedToast::clearShown() { setRemoval(std::nullopt); }

}  // namespace vq
