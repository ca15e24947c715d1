#include "core/app_models.hpp"

#include <QSettings>

#include "common/application_folder.hpp"
#include "core/mac_account_sync.hpp"
#include "core/mac_revarezuv_model.hpp"
#include "core/mac_update_model.hpp"
#include "core/system_phone_sync.hpp"
#include "secret_service_keychain.hpp"

namespace vq {

AppModels::AppModels(std::string installedVersion, std::string installedBuild)
    : settings_(std::make_unique<QSettings>()) {
    MacRevarezuvModelOptions options;
    options.preferences = settings_.get();
    options.phoneSync = systemPhoneSync();
    revarezuv_ = std::make_unique<MacRevarezuvModel>(std::move(options));
    // The saved phone connection is the phone edition's; this program does not read it.
    accountSync_ = std::make_unique<MacAccountSync>(false);
    MacUpdateModel::Options update;
    update.installedVersion = std::move(installedVersion);
    update.installedBuild = std::move(installedBuild);
    update_ = std::make_unique<MacUpdateModel>(std::move(update));
}

AppModels::~AppModels() = default;

std::shared_ptr<PhoneSyncBackend> systemPhoneSync() {
    // Without a home folder the lock file lands beside the program's working folder, as the
    // capture file does; the keyring items themselves are the same.
    const auto folder = raid::applicationFolderPath();
    return std::make_shared<SystemPhoneSync>((folder ? *folder : std::filesystem::path(raid::kApplicationFolderName)) /
                                             vqsync::kKeyringLockFileName);
}

}  // namespace vq
