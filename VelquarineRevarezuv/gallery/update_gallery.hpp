// The sidebar's status card and the update result sheet in their key states, for the gallery.
#pragma once

#include <functional>

#include <QSize>
#include <QString>

#include "ui/app_environment.hpp"

class QWidget;

namespace vq::gallery {

using SaveScreen = std::function<void(QWidget& widget, const QString& name, QSize size)>;

// False when the main window could not show its root view (its failure screen is saved instead).
bool saveStatusAndUpdateScreens(const SaveScreen& save, AppServices services);

}  // namespace vq::gallery
