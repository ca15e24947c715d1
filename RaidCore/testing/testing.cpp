#include "testing/testing.hpp"

#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "common/resources.hpp"

namespace raid::testing {

std::string sourceDir() {
#ifdef VQ_SOURCE_DIR
    return VQ_SOURCE_DIR;
#else
    return ".";
#endif
}

TemporaryDirectory::TemporaryDirectory(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = buffer.data();
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ResourceOverride::ResourceOverride(const std::filesystem::path& folder) {
    if (const char* old = std::getenv(kResourcesEnvironmentVariable)) previous_ = old;
    ::setenv(kResourcesEnvironmentVariable, folder.c_str(), 1);
}

ResourceOverride::~ResourceOverride() {
    if (previous_)
        ::setenv(kResourcesEnvironmentVariable, previous_->c_str(), 1);
    else
        ::unsetenv(kResourcesEnvironmentVariable);
}

}  // namespace raid::testing
