#include "catalogue/champion_copy_id.hpp"

namespace raid {

std::string baseChampionID(std::string_view instanceID) {
    return std::string(instanceID.substr(0, instanceID.find("#copy")));
}

}  // namespace raid
