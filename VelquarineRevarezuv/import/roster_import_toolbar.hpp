// The bar at the top of the import's pages: a control at each side and the page's title
// centred between them.
#pragma once

#include <QString>

class QHBoxLayout;
class QWidget;

namespace vq {

// `headingName`, when given, names the title's label.
QHBoxLayout* rosterImportToolbar(QWidget* leading, const QString& title, QWidget* trailing,
                                 const QString& headingName = {});

}  // namespace vq
