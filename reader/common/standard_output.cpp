#include "reader/common/standard_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string_view>
#include <system_error>

#include "reader/common/descriptor_writing.hpp"

namespace raid::reader {

void holdClosedStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number: this one, as the ones below it are open by now.
        const int held = ::open("/dev/null", (fd == STDERR_FILENO ? O_WRONLY : O_RDONLY) | O_NOCTTY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

class StandardOutput::Buffer : public std::streambuf {
public:
    Buffer() { setp(bytes_.data(), bytes_.data() + bytes_.size()); }

    // The errno of the first write that failed, 0 while every byte went out.
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override {
        if (sync() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override {
        if (error_ != 0) return -1;   // bytes after a lost piece would make a cut result look whole
        error_ = writeToDescriptor(STDOUT_FILENO, std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
        setp(bytes_.data(), bytes_.data() + bytes_.size());
        return error_ == 0 ? 0 : -1;
    }

private:
    std::array<char, 65536> bytes_{};
    int error_ = 0;
};

StandardOutput::StandardOutput() : buffer_(std::make_unique<Buffer>()), previous_(std::cout.rdbuf(buffer_.get())) {
    if (::isatty(STDOUT_FILENO)) std::cout << std::unitbuf;
}

StandardOutput::~StandardOutput() {
    std::cout.flush();
    std::cout.rdbuf(previous_);
}

std::optional<std::string> StandardOutput::finish() {
    std::cout.flush();   // also when std::cout was handed to standard error meanwhile
    buffer_->pubsync();
    int error = buffer_->error();
    // Anything printed through the C library's stdout counts too.
    if (std::fflush(stdout) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    if (error == 0) return std::nullopt;
    return "The output could not be written: " + std::generic_category().message(error) + ".";
}

std::optional<int> answerHelp(StandardOutput& output, int argc, char** argv, const std::string& usage) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg != "--help" && arg != "-h") continue;
        std::cout << usage;
        if (const auto failure = output.finish()) {
            std::cerr << *failure << '\n';
            return 1;
        }
        return 0;
    }
    return std::nullopt;
}

}  // namespace raid::reader
