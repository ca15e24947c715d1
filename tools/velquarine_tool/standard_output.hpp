// The tool's standard output: what a command prints reaches the file, pipe or terminal behind it,
// or the run fails. A script that goes on after `velquarine-tool … > result.json` must be able to
// trust that an exit of 0 means result.json holds the whole result, also on a full disk.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace vqtool {

// Descriptors 0, 1 and 2 that the tool was started without (`>&-`) are taken by /dev/null before
// anything else is opened, so that no file the tool opens gets their number and then receives
// what is meant for the terminal. Standard output taken so is read-only: what a command prints
// there fails as it would on the closed descriptor ("Bad file descriptor").
void holdClosedStandardDescriptors();

// While it lives, std::cout writes to descriptor 1 through a buffer that keeps the reason of the
// first write that failed. Line by line on a terminal, in large pieces otherwise.
class StandardOutput {
public:
    StandardOutput();
    ~StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // Sends what is still held. Nothing when every byte printed was taken, otherwise the sentence
    // for standard error: "The output could not be written: No space left on device."
    std::optional<std::string> finish();

private:
    class Buffer;
    std::unique_ptr<Buffer> buffer_;
    std::streambuf* previous_;
};

}  // namespace vqtool
