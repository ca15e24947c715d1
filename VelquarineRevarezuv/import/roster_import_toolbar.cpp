/*
 * Builds an unparented row layout: the leading widget, the headline title centred and taking all
 * spare width, then the trailing widget. The caller owns the layout and adds it to a page.
 */
#include "import/roster_import_toolbar.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/brand_panels.hpp"
#include "ui/styles.hpp"

namespace vq {

QHBoxLayout* rosterImportToolbar(QWidget* leading, const QString& title, QWidget* trailing, const QString& headingName) {
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 12, 12, 8);
    auto* heading = makeText(title, style::TextStyle::headline);
    if (!headingName.isEmpty()) heading->setObjectName(headingName);
    heading->setAlignment(Qt::AlignCenter);
    bar->addWidget(leading);
    bar->addWidget(heading, 1);
    bar->addWidget(trailing);
    return bar;
}

}  // namespace vq
