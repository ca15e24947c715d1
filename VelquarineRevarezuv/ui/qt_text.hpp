// The models and RaidCore speak UTF-8 std::string; the widgets QString.
#pragma once

#include <QString>

#include <string_view>

namespace vq {

inline QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace vq
