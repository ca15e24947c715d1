// The Account & Sync screens in their key states, for the gallery.
#pragma once

#include <functional>

#include <QSize>
#include <QString>

#include "ui/app_environment.hpp"

class QWidget;

namespace vq::gallery {

using SaveScreen = std::function<void(QWidget& widget, const QString& name, QSize size)>;

void saveAccountScreens(const SaveScreen& save, AppServices services);

}  // namespace vq::gallery
