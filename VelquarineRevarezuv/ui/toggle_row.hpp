// A toggle that is a whole row of a list or form: its box, its title and, when set, a caption
// line under the title. A click anywhere on the row toggles it, not only on its text, and the
// box is drawn to stand out from the dark panels whether it is on or off. Every on/off setting
// of the sheets uses it; it is a QCheckBox to the code and to assistive technology.
#pragma once

#include <QCheckBox>
#include <QString>

namespace vq {

class ToggleRow : public QCheckBox {
    Q_OBJECT
public:
    explicit ToggleRow(const QString& title, QWidget* parent = nullptr);

    // A line in the caption style under the title; empty for none. It is also the row's
    // accessible description.
    void setCaption(const QString& caption);
    const QString& caption() const { return caption_; }

    // Where the box is drawn, in the row's coordinates.
    QRect boxRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    int textBlockHeight() const;

    QString caption_;
};

}  // namespace vq
