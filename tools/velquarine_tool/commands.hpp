// Subcommands of velquarine-tool. Each takes the arguments after its name and returns the
// process exit code: 0 done, 1 refused (the sentence is printed on standard error), 2 usage error.
#pragma once

#include <string>
#include <vector>

namespace vqtool {

using Args = std::vector<std::string>;

int captureGame(const Args& args);
int capturePresets(const Args& args);
int benchmark(const Args& args);
int checkCapture(const Args& args);
int clanBoss(const Args& args);
int equippedStats(const Args& args);
int exportDefinitions(const Args& args);
int findChampions(const Args& args);
int inspectGame(const Args& args);
int rankingStability(const Args& args);
int recommend(const Args& args);
int roster(const Args& args);
int rotation(const Args& args);
int rotationExperiment(const Args& args);
int rotationSetup(const Args& args);
int syncServe(const Args& args);
int syncFetch(const Args& args);
int scanRoster(const Args& args);
int statValidation(const Args& args);
int searchAudit(const Args& args);
int study(const Args& args);

// Thrown by argument parsing; main prints the message with the usage and exits 2.
struct UsageError {
    std::string message;
};

}  // namespace vqtool
