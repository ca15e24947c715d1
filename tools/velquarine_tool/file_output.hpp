// Files the commands write are replaced whole: a reader sees the old file or the new one.
#pragma once

#include <string>

namespace vqtool {

// Through the program's one atomic writer, with a fresh temporary name beside the destination.
void writeFileReplacing(const std::string& bytes, const std::string& path);

}  // namespace vqtool
