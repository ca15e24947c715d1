// The platform's segmented picker: a titled row of mutually exclusive segments on one capsule,
// the chosen one filled. Each segment is a checkable button named by the caller.
#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

namespace vq {

class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    // `title` is the control's accessible name; `objectNames` name the segments, in order.
    SegmentedControl(const QString& title, const QStringList& segments, const QStringList& objectNames,
                     QWidget* parent = nullptr);
    int currentIndex() const;
    // Changes the choice without telling anyone.
    void setCurrentIndex(int index);
    QAbstractButton* segment(int index) const;

Q_SIGNALS:
    // The user chose another segment.
    void currentIndexChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QButtonGroup* group_;
};

}  // namespace vq
