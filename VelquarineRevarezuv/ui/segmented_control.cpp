/*
 * Builds a row of checkable buttons in one exclusive QButtonGroup, each given its index as its id,
 * so group ids and segment indices are the same for currentIndex, setCurrentIndex and segment. A
 * click reaches currentIndexChanged through idClicked, while setChecked from setCurrentIndex emits
 * no click, so choices made in code stay silent. Every button's key presses pass through
 * eventFilter, which moves the choice with the arrow keys.
 */
#include "ui/segmented_control.hpp"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "ui/styles.hpp"

namespace vq {

SegmentedControl::SegmentedControl(const QString& title, const QStringList& segments, const QStringList& objectNames,
                                   QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
    setAccessibleName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // With no segments, last is -1, so the loop makes no button and no end is rounded.
    const qsizetype last = segments.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        auto* segment = new QPushButton(segments[i]);
        // QStringList::value gives an empty name when objectNames is shorter than segments.
        segment->setObjectName(objectNames.value(i));
        segment->setCheckable(true);
        segment->setCursor(Qt::PointingHandCursor);
        segment->setFont(style::font(style::TextStyle::subheadline, QFont::Medium));
        // Rounded only on the outer ends, so the segments read as one capsule.
        const QString left = i == 0 ? QStringLiteral("7px") : QStringLiteral("0");
        const QString right = i == last ? QStringLiteral("7px") : QStringLiteral("0");
        segment->setStyleSheet(
            QStringLiteral("QPushButton { background: rgba(118, 118, 128, 60); color: white; border: none;"
                           " border-top-left-radius: %1; border-bottom-left-radius: %1;"
                           " border-top-right-radius: %2; border-bottom-right-radius: %2; padding: 6px 14px; }"
                           "QPushButton:checked { background: rgba(255, 255, 255, 70); }"
                           "QPushButton:hover:!checked { background: rgba(118, 118, 128, 90); }")
                .arg(left, right));
        group_->addButton(segment, int(i));
        row->addWidget(segment, 1);
    }
    // The first segment starts checked, so currentIndex is 0 once any segment exists; with none,
    // checkedId stays -1.
    if (!segments.isEmpty()) group_->button(0)->setChecked(true);
    connect(group_, &QButtonGroup::idClicked, this, &SegmentedControl::currentIndexChanged);
    for (QAbstractButton* segment : group_->buttons()) segment->installEventFilter(this);
}

bool SegmentedControl::eventFilter(QObject* watched, QEvent* event) {
    // An arrow key chooses the segment beside the focused one, which takes the focus first, and
    // stops at the ends. (Qt's own arrows in a group find no segment once one has had the focus,
    // having taken Tab from the others.)
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Any modifier but the keypad one leaves the key to normal handling, so Shift or Ctrl with an
    // arrow is not taken.
    if (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) return false;
    int step = 0;
    if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up) step = -1;
    if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down) step = 1;
    // In right-to-left layouts Left and Right swap, so Right moves to the lower index; Up and Down
    // keep their sense.
    if (isRightToLeft() && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) step = -step;
    const int from = group_->id(qobject_cast<QAbstractButton*>(watched));
    // Other keys, and a watched object that is not one of the group's buttons, pass on untouched.
    if (step == 0 || from < 0) return false;
    // Past either end button() gives null, so the key is still consumed but nothing moves: from
    // segment 0, Left asks for id -1 and stops.
    if (QAbstractButton* next = group_->button(from + step)) {
        // Focus moves first so the chosen segment holds it; click then checks it and emits
        // idClicked, hence currentIndexChanged.
        next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        next->click();
    }
    return true;
}

int SegmentedControl::currentIndex() const { return group_->checkedId(); }

void SegmentedControl::setCurrentIndex(int index) {
    // An index with no segment is ignored and the choice stays as it was.
    if (QAbstractButton* segment = group_->button(index)) segment->setChecked(true);
}

QAbstractButton* SegmentedControl::segment(int index) const { return group_->button(index); }

}  // namespace vq
