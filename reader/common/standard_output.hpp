// A command-line program's standard output: what it prints reaches the file, pipe or terminal
// behind it, or the run fails. A script that goes on after `velquarine-tool … > result.json` (or
// `make-research-capture 20 > capture.json`) must be able to trust that an exit of 0 means the
// file holds the whole result, also on a full disk.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace raid::reader {

// Descriptors 0, 1 and 2 that the program was started without (`>&-`) are taken by /dev/null
// before anything else is opened, so that no file the program opens gets their number and then
// receives what is meant for the terminal. Standard output taken so is read-only: what a command prints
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

    // Sends what is still held, also what was printed through the C library's stdout. Nothing
    // when every byte printed so far was taken, otherwise the sentence for standard error: "The
    // output could not be written: No space left on device." May be asked at any time; a
    // program whose printed lines start long work asks before it starts.
    std::optional<std::string> finish();

private:
    class Buffer;
    std::unique_ptr<Buffer> buffer_;
    std::streambuf* previous_;
};

// A program's answer to `--help` or `-h` anywhere on its command line: `usage` on standard
// output through `output`, and the exit code, 0, or 1 with the sentence on standard error when
// standard output did not take it. Nothing when neither was given.
std::optional<int> answerHelp(StandardOutput& output, int argc, char** argv, const std::string& usage);

}  // namespace raid::reader
