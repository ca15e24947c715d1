// The long-lived models of one run of the program, made once at start-up with the program's
// own settings, keyring and reader. Making them starts no work: the root view resumes sync
// and runs the capture-file watch, the user starts live reading.
#pragma once

#include <memory>
#include <string>

class QSettings;

namespace vq {

class MacRevarezuvModel;
class MacAccountSync;
class MacUpdateModel;
class PhoneSyncBackend;

class AppModels {
public:
    // `installedVersion` and `installedBuild` are what the update check compares against.
    AppModels(std::string installedVersion, std::string installedBuild);
    ~AppModels();

    MacRevarezuvModel& revarezuv() { return *revarezuv_; }
    MacAccountSync& accountSync() { return *accountSync_; }
    MacUpdateModel& update() { return *update_; }

private:
    std::unique_ptr<QSettings> settings_;   // the user-defaults keys, unchanged
    std::unique_ptr<MacRevarezuvModel> revarezuv_;
    std::unique_ptr<MacAccountSync> accountSync_;
    std::unique_ptr<MacUpdateModel> update_;
};

// The sync subsystem as the installed program uses it: the session's Secret Service and the
// sync server on port 47167.
std::shared_ptr<PhoneSyncBackend> systemPhoneSync();

}  // namespace vq
