#include "champions/list_sheet.hpp"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/app_background.hpp"
#include "ui/brand_panels.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {
constexpr qreal kListSectionRadius = 10;
constexpr int kListRowPadding = 12;
}  // namespace

QPushButton* makeDoneButton(std::function<void()> action) {
    auto* done = new QPushButton(QStringLiteral("Done"));
    done->setObjectName(QStringLiteral("done"));
    done->setAutoDefault(false);
    style::makeBordered(done);
    QObject::connect(done, &QPushButton::clicked, done, [action = std::move(action)] {
        if (action) action();
    });
    return done;
}

void doneButtonAction(QWidget* host) {
    for (QWidget* widget = host; widget; widget = widget->parentWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget)) {
            dialog->reject();
            return;
        }
    }
    if (host) host->window()->close();
}

ListSection::ListSection(const QString& header, const QString& footer, QWidget* parent) : QWidget(parent) {
    auto* column = columnIn(this, 6);
    header_ = makeText(header, style::TextStyle::subheadline, style::secondaryText(), QFont::DemiBold);
    header_->setObjectName(QStringLiteral("listSectionHeader"));
    header_->setAccessibleDescription(QStringLiteral("header"));
    header_->setContentsMargins(kListRowPadding, 0, kListRowPadding, 0);
    header_->setVisible(!header.isEmpty());
    column->addWidget(header_);
    panel_ = new QWidget;
    rows_ = columnIn(panel_, 0);
    column->addWidget(panel_);
    footer_ = makeText(footer, style::TextStyle::footnote, style::secondaryText());
    footer_->setObjectName(QStringLiteral("listSectionFooter"));
    footer_->setContentsMargins(kListRowPadding, 0, kListRowPadding, 0);
    footer_->setVisible(!footer.isEmpty());
    column->addWidget(footer_);
}

void ListSection::addRow(QWidget* row) {
    if (rows_->count() > 0) {
        auto* line = new QFrame;
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 22); margin-left: %1px;").arg(kListRowPadding));
        rows_->addWidget(line);
    }
    row->setContentsMargins(kListRowPadding, 8, kListRowPadding, 8);
    rows_->addWidget(row);
}

int ListSection::rowCount() const { return (rows_->count() + 1) / 2; }

void ListSection::paintEvent(QPaintEvent*) {
    if (rows_->count() == 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(panel_->geometry()), kListSectionRadius, kListSectionRadius);
    painter.fillPath(path, style::panelFill());
}

ListSheet::ListSheet(QWidget* parent, const QString& title, ToolbarPlacement donePlacement,
                     std::function<void()> doneAction)
    : Sheet(parent, QSize(560, 540), QSize(600, 640)) {
    setWindowTitle(title);
    auto* background = new AppBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(background);
    auto* page = columnIn(background, 0);

    // Toolbar: the title in the middle, Done on its side.
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 12, 12, 8);
    done_ = makeDoneButton(doneAction ? std::move(doneAction) : std::function<void()>([this] { doneButtonAction(this); }));
    auto* heading = makeText(title, style::TextStyle::headline);
    heading->setObjectName(QStringLiteral("listSheetTitle"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setAccessibleDescription(QStringLiteral("header"));
    // A spacer as wide as the button keeps the title centred.
    auto* balance = new QWidget;
    balance->setFixedWidth(done_->sizeHint().width());
    const bool leading = donePlacement == ToolbarPlacement::cancellationAction;
    bar->addWidget(leading ? static_cast<QWidget*>(done_) : balance);
    bar->addWidget(heading, 1);
    bar->addWidget(leading ? balance : static_cast<QWidget*>(done_));
    page->addLayout(bar);

    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(20, 8, 20, 20);
    column_->setSpacing(22);
    column_->addStretch(1);
    page->addWidget(backdropScrollArea(content), 1);
}

ListSection* ListSheet::addSection(const QString& header, const QString& footer) {
    auto* section = new ListSection(header, footer);
    addContent(section);
    return section;
}

void ListSheet::addContent(QWidget* widget) { column_->insertWidget(column_->count() - 1, widget); }   // before the stretch

}  // namespace vq
