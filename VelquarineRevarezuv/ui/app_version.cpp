/*
 * Supplies the version and build compiled in through VQ_APP_VERSION and VQ_APP_BUILD, and composes
 * the operating-system text and the product line that reports show. The no-argument forms read the
 * build macros and QSysInfo, then hand their text to the argument forms, which hold the rules so
 * tests can feed them fixed text.
 */
#include "ui/app_version.hpp"

#include <QString>
#include <QSysInfo>

#ifndef VQ_APP_VERSION
// An undefined macro becomes an empty string, which the defaults below turn into "0.0.0" or "0".
#define VQ_APP_VERSION ""
#endif
#ifndef VQ_APP_BUILD
#define VQ_APP_BUILD ""
#endif

namespace vq {

std::string versionOrDefault(const std::optional<std::string>& entry) {
    return entry && !entry->empty() ? *entry : "0.0.0";
}

std::string buildOrDefault(const std::optional<std::string>& entry) {
    return entry && !entry->empty() ? *entry : "0";
}

// The macro always gives a present entry, so only its being empty brings in the default.
std::string appVersion() { return versionOrDefault(std::string(VQ_APP_VERSION)); }
std::string appBuild() { return buildOrDefault(std::string(VQ_APP_BUILD)); }

std::string operatingSystemVersionString(const std::string& distribution, const std::string& kernel) {
    // No distribution name: kernel "6.1.0" gives "Linux kernel 6.1.0".
    if (distribution.empty()) return "Linux kernel " + kernel;
    // Most distributions say "Linux" in their name ("Debian GNU/Linux 12", "Fedora Linux 40"); the
    // others get it on the kernel.
    const bool namesLinux = QString::fromStdString(distribution).contains(QStringLiteral("Linux"), Qt::CaseInsensitive);
    return distribution + (namesLinux ? ", kernel " : ", Linux kernel ") + kernel;
}

std::string operatingSystemVersionString() {
    // Without an os-release file Qt names the kernel instead of a distribution.
    const QString distribution = QSysInfo::productType() == QStringLiteral("unknown") ? QString()
                                                                                    : QSysInfo::prettyProductName();
    return operatingSystemVersionString(distribution.toStdString(), QSysInfo::kernelVersion().toStdString());
}

std::string productVersionLine(const std::string& version, const std::string& build, const std::string& system) {
    return "Velquarine " + version + " (Build " + build + ")" + " \u00B7 " + system;
}

std::string productVersionLine() { return productVersionLine(appVersion(), appBuild(), operatingSystemVersionString()); }

}  // namespace vq
