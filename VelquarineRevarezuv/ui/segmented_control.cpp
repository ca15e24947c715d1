#include "ui/segmented_control.hpp"

#include <QButtonGroup>
#include <QHBoxLayout>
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
    const qsizetype last = segments.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        auto* segment = new QPushButton(segments[i]);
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
    if (!segments.isEmpty()) group_->button(0)->setChecked(true);
    connect(group_, &QButtonGroup::idClicked, this, &SegmentedControl::currentIndexChanged);
}

int SegmentedControl::currentIndex() const { return group_->checkedId(); }

void SegmentedControl::setCurrentIndex(int index) {
    if (QAbstractButton* segment = group_->button(index)) segment->setChecked(true);
}

QAbstractButton* SegmentedControl::segment(int index) const { return group_->button(index); }

}  // namespace vq
