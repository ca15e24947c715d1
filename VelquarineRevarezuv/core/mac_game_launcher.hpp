// Whether the game runs, and opening its launcher Plarium Play so the player can press Play
// there: the program never starts the game itself.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/application_folder.hpp"
#include "common/user_facing_error.hpp"
#include "core/descendant_launch.hpp"

namespace vq {

class MacGameLaunching {
public:
    virtual ~MacGameLaunching() = default;
    virtual bool isRAIDRunning() const = 0;
    // Throws MacGameLauncher::LaunchError (or another UserFacingError) when it fails.
    virtual void openPlariumPlay() = 0;
};

class MacGameLauncher : public MacGameLaunching {
public:
    class LaunchError : public raid::UserFacingError {
    public:
        enum class Kind { notInstalled, failedToStart };
        static LaunchError notInstalled();
        static LaunchError failedToStart(const std::string& reason);
        Kind kind() const { return kind_; }

    private:
        LaunchError(Kind kind, const std::string& sentence) : UserFacingError(sentence), kind_(kind) {}
        Kind kind_;
    };

    struct Options {
        std::filesystem::path procRoot = "/proc";
        raid::EnvironmentLookup environment = raid::processEnvironment;
        // velquarine-launch-helper, which keeps Plarium Play and the game our descendants.
        std::filesystem::path launchHelper = defaultLaunchHelper();
    };

    MacGameLauncher() = default;
    explicit MacGameLauncher(Options options) : options_(std::move(options)) {}

    // The reader's finder: one running copy, or one it may not inspect (the capture then
    // says why access was refused).
    bool isRAIDRunning() const override;
    // Starts the program of the "Plarium Play" desktop entry without a shell, as a descendant
    // of this program (so that the game it starts may be read under Yama's default scope).
    void openPlariumPlay() override;

private:
    Options options_;
};

inline constexpr const char* kPlariumPlayEntryName = "Plarium Play";

}  // namespace vq
