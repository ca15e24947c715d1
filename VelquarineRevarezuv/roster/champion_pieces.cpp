#include "roster/champion_pieces.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

#include "ui/icons.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// Each letter after the start or an underscore is uppercased and every other letter lowercased,
// and underscores become spaces: "armor_break" gives "Armor Break", and "LEGENDARY" gives
// "Legendary". An empty value gives an empty string.
QString wordsOf(std::string_view raw) {
    QString text = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
    bool start = true;
    for (QChar& c : text) {
        if (c == QLatin1Char('_')) {
            c = QLatin1Char(' ');
            start = true;
            continue;
        }
        c = start ? c.toUpper() : c.toLower();
        start = false;
    }
    return text;
}

QColor rarityFrame(raid::Rarity rarity) {
    switch (rarity) {
        case raid::Rarity::common: return QColor(142, 142, 147);
        case raid::Rarity::uncommon: return QColor::fromRgbF(0.40f, 0.75f, 0.40f);
        case raid::Rarity::rare: return QColor::fromRgbF(0.25f, 0.55f, 0.95f);
        case raid::Rarity::epic: return QColor::fromRgbF(0.65f, 0.35f, 0.85f);
        case raid::Rarity::legendary: return QColor::fromRgbF(0.95f, 0.75f, 0.20f);
        case raid::Rarity::mythical: return QColor::fromRgbF(0.85f, 0.20f, 0.30f);
    }
    // Reached only for a value outside the listed cases.
    return Qt::gray;
}

// A rounded square in the rarity's colour with the champion's initials.
class StandInTile : public QWidget {
public:
    // The initials are the first letters of at most two space-separated words, uppercased: "Skull
    // Lord Var Gall" gives "SL". A one-word name gives one letter, and a blank name gives none.
    StandInTile(const raid::Champion& champion, int size) : frame_(rarityFrame(champion.rarity)) {
        setFixedSize(size, size);
        const QString name = QString::fromStdString(champion.name);
        for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            initials_ += word.front().toUpper();
            if (initials_.size() == 2) break;
        }
        setAccessibleName(name);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The one-pixel inset keeps the two-pixel frame pen from being clipped at the widget's
        // edges.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        QPainterPath path;
        // The corner radius and the font scale with the side: a 48-point tile gets an 8.64 radius
        // and 16-pixel initials, and the font never goes below 8 pixels.
        path.addRoundedRect(box, width() * 0.18, width() * 0.18);
        p.fillPath(path, QColor::fromRgbF(0.12f, 0.14f, 0.22f));
        p.setPen(QPen(frame_, 2));
        p.drawPath(path);
        QFont font = style::font(style::TextStyle::headline, QFont::Bold);
        font.setPixelSize(qMax(8, width() / 3));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, initials_);
    }

private:
    QColor frame_;
    QString initials_;
};

// One strip along the host's bottom edge showing the newest notice.
class StandInToasts : public QObject, public RosterToasts {
public:
    // The strip is a child of the host, so it lives as long as the host. The label and button join
    // it through its layout.
    explicit StandInToasts(QWidget* host) : host_(host) {
        strip_ = new QWidget(host);
        strip_->setObjectName(QStringLiteral("rosterToast"));
        strip_->setAttribute(Qt::WA_StyledBackground);
        auto* row = new QHBoxLayout(strip_);
        row->setContentsMargins(16, 10, 16, 10);
        row->setSpacing(14);
        text_ = new QLabel;
        text_->setObjectName(QStringLiteral("rosterToastText"));
        text_->setFont(style::font(style::TextStyle::subheadline, QFont::DemiBold));
        style::setTextColor(text_, Qt::white);
        row->addWidget(text_, 1);
        undo_ = new QPushButton(QStringLiteral("Undo"));
        undo_->setObjectName(QStringLiteral("rosterToastUndo"));
        undo_->setFlat(true);
        undo_->setFont(style::font(style::TextStyle::subheadline, QFont::Bold));
        row->addWidget(undo_);
        strip_->hide();
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { dismiss(); });
        QObject::connect(undo_, &QPushButton::clicked, this, [this] {
            // The callback is moved out first because hide clears pendingUndo_; without the move,
            // Undo would find nothing to call.
            auto undo = std::move(pendingUndo_);
            dismiss();   // the notice goes first, then the owner undoes
            if (undo) undo();
        });
        host_->installEventFilter(this);
    }

    // An empty value hides the strip only while the added notice is the one showing, so clearing
    // it leaves a removal notice in place. With an Undo the notice stays 4000 ms; without one it
    // stays 1800 ms and has no button.
    void setAdded(std::optional<raid::Champion> champion, std::function<void(const raid::Champion&)> onUndo) override {
        if (!champion) {
            if (kind_ == Kind::added) hide();
            return;
        }
        kind_ = Kind::added;
        text_->setText(QString::fromStdString(champion->name) + QStringLiteral(" added to roster"));
        // The champion is copied into the callback, so Undo still has it after the caller's
        // optional is gone.
        pendingUndo_ = onUndo ? std::function<void()>([onUndo, c = *champion] { onUndo(c); }) : nullptr;
        show(QStringLiteral("#1f7a3a"), onUndo ? 4000 : 1800, bool(onUndo), QStringLiteral("Undo adding ") +
                                                                                   QString::fromStdString(champion->name));
    }

    void setRemoval(std::optional<RosterRemoval> removal, std::function<void(const RosterRemoval&)> onUndo) override {
        if (!removal) {
            if (kind_ == Kind::removed) hide();
            return;
        }
        kind_ = Kind::removed;
        QString text = QStringLiteral("Removed ") + QString::fromStdString(removal->name);
        // The copy count is shown only from two copies: "Removed Athel ×4".
        if (removal->snapshot.copyCount >= 2) text += QStringLiteral(" \u00d7%1").arg(removal->snapshot.copyCount);
        text_->setText(text);
        pendingUndo_ = [onUndo, r = *removal] { onUndo(r); };
        show(QStringLiteral("#292929"), 7000, true, QStringLiteral("Undo removing ") + QString::fromStdString(removal->name));
    }

protected:
    // Returning false lets the host still handle every event; a resize only re-places the strip.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == host_ && event->type() == QEvent::Resize) place();
        return false;
    }

private:
    enum class Kind { none, added, removed };

    // The strip is placed before it is shown so it appears at the right geometry. Raising it puts
    // it above the host's other children, and restarting the timer cancels any earlier notice's
    // countdown.
    void show(const QString& fill, int milliseconds, bool withUndo, const QString& undoName) {
        strip_->setStyleSheet(QStringLiteral("#rosterToast { background: %1; border-radius: 20px; }").arg(fill));
        undo_->setVisible(withUndo);
        undo_->setAccessibleName(undoName);
        place();
        strip_->show();
        strip_->raise();
        timer_.start(milliseconds);
    }

    // Hiding resets the kind and calls no cleared callback; only dismiss reports a clearing.
    void hide() {
        kind_ = Kind::none;
        pendingUndo_ = nullptr;
        timer_.stop();
        strip_->hide();
    }

    void dismiss() {
        // The kind is read before hide resets it to none.
        const Kind was = kind_;
        hide();
        if (was == Kind::added && addedCleared) addedCleared();
        if (was == Kind::removed && removalCleared) removalCleared();
    }

    // The width is the strip's size hint, at least 280 and at most the host's width less 32. The
    // strip is centred, 12 points above the bottom edge. On a 900-wide host a 200-wide hint
    // becomes 280 at x = 310, and on a 200-wide host the strip is 168 wide.
    void place() {
        strip_->adjustSize();
        const int width = qMin(host_->width() - 32, qMax(strip_->sizeHint().width(), 280));
        strip_->setGeometry((host_->width() - width) / 2, host_->height() - strip_->sizeHint().height() - 12, width,
                            strip_->sizeHint().height());
    }

    QWidget* host_;
    QWidget* strip_;
    QLabel* text_;
    QPushButton* undo_;
    QTimer timer_;
    Kind kind_ = Kind::none;
    std::function<void()> pendingUndo_;
};

class StandInPieces : public ChampionPieces {
public:
    // Each call makes a new tile with no parent.
    QWidget* tile(const raid::Champion& champion, int size) const override { return new StandInTile(champion, size); }
    QString rarityName(raid::Rarity rarity) const override { return wordsOf(raid::rawValue(rarity)); }
    QString affinityName(raid::Affinity affinity) const override { return wordsOf(raid::rawValue(affinity)); }
    QString roleName(raid::Role role) const override {
        // HP is spelled out because wordsOf would make it "Hp".
        return role == raid::Role::hp ? QStringLiteral("HP") : wordsOf(raid::rawValue(role));
    }
    std::unique_ptr<RosterToasts> toasts(QWidget* host) const override { return std::make_unique<StandInToasts>(host); }
};

}  // namespace

const ChampionPieces& standInChampionPieces() {
    static const StandInPieces pieces;
    return pieces;
}

}  // namespace vq
