#include "ui/app_version.hpp"

#include <QString>
#include <QSysInfo>

#ifndef VQ_APP_VERSION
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

std::string appVersion() { return versionOrDefault(std::string(VQ_APP_VERSION)); }
std::string appBuild() { return buildOrDefault(std::string(VQ_APP_BUILD)); }

std::string operatingSystemVersionString() {
    return (QSysInfo::prettyProductName() + QStringLiteral(", kernel ") + QSysInfo::kernelVersion()).toStdString();
}

std::string productVersionLine(const std::string& version, const std::string& build, const std::string& system) {
    return "Velquarine " + version + " (Build " + build + ")" + " \u00B7 Linux " + system;
}

std::string productVersionLine() { return productVersionLine(appVersion(), appBuild(), operatingSystemVersionString()); }

}  // namespace vq
