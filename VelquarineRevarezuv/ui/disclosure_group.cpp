#include "ui/disclosure_group.hpp"

#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/styles.hpp"

namespace vq {

DisclosureGroup::DisclosureGroup(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    toggle_ = new QToolButton;
    toggle_->setText(title);
    toggle_->setCheckable(true);
    toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle_->setArrowType(Qt::RightArrow);
    toggle_->setAutoRaise(true);
    toggle_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toggle_->setStyleSheet(QStringLiteral("QToolButton { border: none; text-align: left; padding: 2px 0; }"));
    header_ = new QVBoxLayout;
    header_->setSpacing(3);
    header_->addWidget(toggle_);
    column->addLayout(header_);
    body_ = new QWidget;
    content_ = new QVBoxLayout(body_);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(10);
    body_->setVisible(false);
    column->addWidget(body_);
    connect(toggle_, &QToolButton::toggled, this, [this](bool on) {
        toggle_->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
        body_->setVisible(on);
        emit expandedChanged(on);
    });
}

bool DisclosureGroup::isExpanded() const { return toggle_->isChecked(); }
void DisclosureGroup::setExpanded(bool expanded) { toggle_->setChecked(expanded); }

void DisclosureGroup::setSubtitle(const QString& subtitle) {
    if (!subtitle_) {
        subtitle_ = new QLabel;
        subtitle_->setObjectName(QStringLiteral("disclosureSubtitle"));
        subtitle_->setFont(style::font(style::TextStyle::caption));
        style::setTextColor(subtitle_, style::secondaryText());
        subtitle_->setWordWrap(true);
        // Under the title's text, past the disclosure arrow.
        subtitle_->setIndent(toggle_->iconSize().width() + 8);
        subtitle_->installEventFilter(this);
        header_->addWidget(subtitle_);
    }
    subtitle_->setText(subtitle);
}

bool DisclosureGroup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == subtitle_ && event->type() == QEvent::MouseButtonRelease) toggle_->toggle();
    return QWidget::eventFilter(watched, event);
}

}  // namespace vq
