// The full-window screens before the root view exists: the launch screen while the store
// opens and the catalogue decodes, the catalogue failure screen with its report, and the
// store failure screen.
#pragma once

#include <functional>
#include <string>

#include "ui/app_background.hpp"
#include "ui/app_environment.hpp"

class QLabel;
class QPushButton;

namespace vq {

class LaunchLoadingView : public AppBackground {
    Q_OBJECT
public:
    explicit LaunchLoadingView(QWidget* parent = nullptr);
};

// The subject and body of the catalogue failure e-mail: two empty lines, "---", the report.
inline constexpr const char* kCatalogueReportSubject = "Velquarine: champion data failed to load";
std::string catalogueReportBody(const std::string& details);

class DatasetLoadErrorView : public AppBackground {
    Q_OBJECT
public:
    DatasetLoadErrorView(const std::string& details, std::function<void()> onRetry, AppServices services,
                         QWidget* parent = nullptr);
    QLabel* detailsLabel() const { return details_; }

private:
    QLabel* details_;
};

class StoreFailureView : public QWidget {
    Q_OBJECT
public:
    StoreFailureView(const std::string& storageError, std::function<void()> onRetry, QWidget* parent = nullptr);
};

}  // namespace vq
