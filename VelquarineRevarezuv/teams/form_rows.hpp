// The rows of the team setup sheets' grouped forms: a label beside its control (a picker, a
// toggle, a text field), a field that grows with its text, and a caption line.
#pragma once

#include <string_view>
#include <vector>

#include <QColor>
#include <QPlainTextEdit>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace vq {

// The label leading, the control trailing; the label wraps when the row is narrow.
QWidget* labelledFormRow(const QString& label, QWidget* control);
// The label above a control that takes the row's width (a text that grows with its lines).
QWidget* stackedFormRow(const QString& label, QWidget* control);
// A picker of these titles, named `objectName`; its accessible name is the label.
QComboBox* makeFormPicker(const QString& label, const std::vector<QString>& titles, const QString& objectName = {});
// A toggle whose text is the label.
QCheckBox* makeFormToggle(const QString& label, const QString& objectName = {});
// A one-line field whose placeholder and accessible name are the label; never narrower than
// its whole placeholder.
QLineEdit* makeFormField(const QString& label, const QString& objectName = {});
// Fields made by makeFormField() that share one width, that of the widest, so they line up.
void matchFormFieldWidths(const std::vector<QLineEdit*>& fields);
// A caption line in the caption font, in `color` (the secondary colour unless told).
QLabel* makeFormCaption(const QString& text, const QColor& color);
QLabel* makeFormCaption(const QString& text);

// A plain-text field that grows with its lines (up to about eight) instead of scrolling at once.
// While it has the focus, the page it scrolls in keeps its caret in view as it grows or the
// caret moves.
class GrowingTextField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit GrowingTextField(const QString& label, const QString& objectName = {}, QWidget* parent = nullptr);
    QString text() const { return toPlainText(); }
    void setText(const QString& text);
    // The placeholder and the accessible name.
    void setLabel(const QString& label);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int fittingHeight() const;
    void fitToText();
    void keepCaretInView();

    bool caretCheckPending_ = false;
};

}  // namespace vq
