#include "teams/form_rows.hpp"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractTextDocumentLayout>

#include "ui/brand_panels.hpp"
#include "ui/styles.hpp"
#include "ui/toggle_row.hpp"

namespace vq {

QWidget* labelledFormRow(const QString& label, QWidget* control) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    QLabel* title = makeText(label, style::TextStyle::body);
    title->setBuddy(control);
    line->addWidget(title, 1);
    line->addWidget(control, 0, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

QWidget* stackedFormRow(const QString& label, QWidget* control) {
    auto* row = new QWidget;
    auto* stack = columnIn(row, 4);
    QLabel* title = makeText(label, style::TextStyle::subheadline, style::secondaryText());
    title->setBuddy(control);
    stack->addWidget(title);
    stack->addWidget(control);
    return row;
}

QComboBox* makeFormPicker(const QString& label, const std::vector<QString>& titles, const QString& objectName) {
    auto* picker = new QComboBox;
    for (const QString& title : titles) picker->addItem(title);
    picker->setObjectName(objectName);
    picker->setAccessibleName(label);
    picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    picker->setFont(style::font(style::TextStyle::body));
    return picker;
}

QCheckBox* makeFormToggle(const QString& label, const QString& objectName) {
    auto* toggle = new ToggleRow(label);
    toggle->setObjectName(objectName);
    return toggle;
}

QLineEdit* makeFormField(const QString& label, const QString& objectName) {
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setFont(style::font(style::TextStyle::body));
    field->setMinimumWidth(240);
    return field;
}

QLabel* makeFormCaption(const QString& text, const QColor& color) {
    return makeText(text, style::TextStyle::caption, color);
}

QLabel* makeFormCaption(const QString& text) { return makeFormCaption(text, style::secondaryText()); }

GrowingTextField::GrowingTextField(const QString& label, const QString& objectName, QWidget* parent)
    : QPlainTextEdit(parent) {
    setObjectName(objectName);
    setPlaceholderText(label);
    setAccessibleName(label);
    setFont(style::font(style::TextStyle::body));
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Wrapping changes the line count too, so follow the layout, not the text.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &GrowingTextField::fitToText);
    fitToText();
}

void GrowingTextField::setText(const QString& text) {
    if (text != toPlainText()) setPlainText(text);
}

QSize GrowingTextField::sizeHint() const {
    const int lines = std::clamp(int(document()->size().height()), 1, 8);
    const int height = lines * fontMetrics().lineSpacing() + int(document()->documentMargin() * 2) + frameWidth() * 2;
    return {QPlainTextEdit::sizeHint().width(), height};
}

QSize GrowingTextField::minimumSizeHint() const { return {80, sizeHint().height()}; }

void GrowingTextField::fitToText() {
    setFixedHeight(sizeHint().height());
    updateGeometry();
}

}  // namespace vq
