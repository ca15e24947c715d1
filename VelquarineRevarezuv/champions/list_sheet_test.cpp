#include "champions/list_sheet.hpp"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include <gtest/gtest.h>

namespace vq {
namespace list_sheet_test {

// Every widget shown as a window while it lives: a widget shown before it has a parent is
// mapped at the screen's corner for a moment.
class ShownWindows : public QObject {
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    QStringList names;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget && widget->isWindow()) names << widget->objectName();
        return false;
    }
};

TEST(ListSection, ShowsItsHeaderAndFooterInsideItselfNeverAsWindows) {
    ShownWindows shown;
    QWidget host;
    host.setObjectName(QStringLiteral("host"));
    auto* section = new ListSection(QStringLiteral("Scan"), QStringLiteral("Counted once."));
    auto* bare = new ListSection({}, {});
    host.show();
    section->setParent(&host);
    bare->setParent(&host);
    section->show();
    bare->show();
    EXPECT_EQ(shown.names.join(QLatin1Char(' ')).toStdString(), "host");
    EXPECT_TRUE(section->header()->isVisible());
    EXPECT_TRUE(section->footer()->isVisible());
    EXPECT_FALSE(bare->header()->isVisible());
    EXPECT_FALSE(bare->footer()->isVisible());
}

}  // namespace list_sheet_test
}  // namespace vq
