/*
 * User defaults backed by an INI file inside the given temporary folder, so each test's settings
 * stay private and vanish with it.
 */
#include "testing/fake_services.hpp"

#include <QSettings>

namespace vq::testing {

std::unique_ptr<UserDefaults> privateUserDefaults(const QTemporaryDir& folder) {
    return std::make_unique<UserDefaults>(
        std::make_unique<QSettings>(folder.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat));
}

}  // namespace vq::testing
