#include "reader/process/proc_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <system_error>

#include "reader/common/read_up_to.hpp"
#include "reader/common/unique_fd.hpp"
#include "reader/reader_error.hpp"

namespace raid::reader {

std::string readProcFile(const std::filesystem::path& path, std::size_t limit) {
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) throw std::system_error(errno, std::generic_category(), path.string());
    std::string text;
    std::size_t used = 0;
    // Kernel files report no size; grow until read() says the end is reached.
    text.resize(std::min<std::size_t>(limit + 1, 65536));
    for (;;) {
        used += readUpTo(fd.get(), text.data() + used, text.size() - used, path);
        if (used < text.size()) break;  // the end came first
        if (text.size() > limit) throw ReaderError::invalidRead();
        text.resize(std::min(limit + 1, text.size() * 2));
    }
    text.resize(used);
    return text;
}

std::optional<std::uint64_t> startTimeOfStat(const std::string& statText) {
    // The command name in parentheses may hold spaces and parentheses; fields follow the last ')'.
    const auto close = statText.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::size_t position = close + 1;
    // After ") " comes field 3 (state); the start time is field 22.
    for (int field = 3; field < 22; ++field) {
        position = statText.find(' ', position + 1);
        if (position == std::string::npos) return std::nullopt;
    }
    std::uint64_t value = 0;
    const char* begin = statText.data() + position + 1;
    const char* end = statText.data() + statText.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc{} || stop == begin) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> processStartTime(pid_t pid, const std::filesystem::path& procRoot) {
    const auto stat = processStat(pid, procRoot);
    if (!stat) return std::nullopt;
    return stat->startTime;
}

std::optional<ProcessStat> parseProcessStat(const std::string& statText) {
    const auto open = statText.find('(');
    const auto close = statText.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    const auto startTime = startTimeOfStat(statText);
    if (!startTime) return std::nullopt;
    return ProcessStat{*startTime, statText.substr(open + 1, close - open - 1)};
}

std::optional<ProcessStat> processStat(pid_t pid, const std::filesystem::path& procRoot) {
    // A look over every process pays for each system call, so the stat file is read with
    // one: the kernel makes the whole text at the first read, and a stat text is far shorter
    // than the buffer, so a read that returns less than asked holds all of it.
    const UniqueFd fd(::open((procRoot / std::to_string(pid) / "stat").c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return std::nullopt;
    char buffer[4096];
    ssize_t got = 0;
    do got = ::read(fd.get(), buffer, sizeof buffer);
    while (got < 0 && errno == EINTR);
    if (got <= 0 || static_cast<std::size_t>(got) == sizeof buffer) return std::nullopt;
    return parseProcessStat(std::string(buffer, static_cast<std::size_t>(got)));
}

}  // namespace raid::reader
