#include "reader/testing/windows_executable.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace raid::reader::fake {

namespace fs = std::filesystem;

namespace {

void runBinutil(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("could not start " + words.front());
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(words.front() + " failed");
}

}  // namespace

bool canBuildWindowsExecutables() { return !std::string(VQ_MINGW_WINDRES).empty() && !std::string(VQ_MINGW_LD).empty(); }

void buildWindowsExecutable(const fs::path& out, const std::optional<VersionResource>& version) {
    if (!canBuildWindowsExecutables()) throw std::runtime_error("binutils-mingw-w64-x86-64 is not installed");
    const fs::path work = out.parent_path() / (out.filename().string() + ".build");
    fs::create_directories(work);
    // windres hands the script to a C preprocessor; the script needs none, so a stand-in
    // that prints the file given last saves needing a whole compiler.
    const fs::path preprocessor = work / "cat-last.sh";
    std::ofstream(preprocessor) << "#!/bin/sh\nfor a; do last=$a; done\nexec cat \"$last\"\n";
    fs::permissions(preprocessor, fs::perms::owner_all);
    const fs::path script = work / "resources.rc", object = work / "resources.o";
    std::ofstream rc(script);
    rc << "7 RCDATA\nBEGIN\n  \"unity data\"\nEND\n";
    if (version) {
        rc << "1 VERSIONINFO\nFILEVERSION 2021,3,45,0\nPRODUCTVERSION " << version->fixedProductVersion
           << "\nBEGIN\n  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK \"040904b0\"\n    BEGIN\n"
              "      VALUE \"CompanyName\", \"Plarium Global Ltd\"\n"
              "      VALUE \"FileVersion\", \"2021.3.45.12345\"\n";
        if (version->productVersion) rc << "      VALUE \"ProductVersion\", \"" << *version->productVersion << "\"\n";
        rc << "    END\n  END\n  BLOCK \"VarFileInfo\"\n  BEGIN\n    VALUE \"Translation\", 0x409, 1200\n  END\nEND\n";
    }
    rc.close();
    fs::create_directories(out.parent_path());
    runBinutil({VQ_MINGW_WINDRES, "--preprocessor=" + preprocessor.string(), script.string(), "-O", "coff", "-o", object.string()});
    // No code at all: the image exists to be mapped and read, never run.
    runBinutil({VQ_MINGW_LD, "--entry=0", "-o", out.string(), object.string()});
    fs::remove_all(work);
}

}  // namespace raid::reader::fake
