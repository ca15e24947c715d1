// Fresh random UUIDs (version 4) in their usual text form, upper-case hexadecimal as the
// platform writes them: "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
#pragma once

#include <string>

namespace raid {

// From the system's cryptographic random source; throws std::runtime_error when it fails.
std::string randomUUID();

}  // namespace raid
