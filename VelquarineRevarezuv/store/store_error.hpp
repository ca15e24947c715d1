// Every failure of the roster store itself: opening, reading and saving. what() is the
// sentence to show; detail() is SQLite's own message, for logs.
#pragma once

#include <string>
#include <string_view>

#include "common/user_facing_error.hpp"

namespace vq {

class StoreError : public raid::UserFacingError {
public:
    StoreError(std::string_view sentence, std::string detail = {})
        : raid::UserFacingError(std::string(sentence)), detail_(std::move(detail)) {}
    const std::string& detail() const { return detail_; }

private:
    std::string detail_;
};

inline constexpr std::string_view kStoreUnreadableSentence =
    "The roster store could not be read. It was left as it is.";
inline constexpr std::string_view kStoreNewerSentence =
    "The roster store was saved by a newer version of Velquarine. Update Velquarine to open it.";
inline constexpr std::string_view kStoreSaveSentence = "The roster could not be saved. Please try again.";
inline constexpr std::string_view kStoreBusySentence =
    "The roster store is in use by another program. Please try again.";
inline constexpr std::string_view kStoreDuplicateChampionSentence = "This champion is already in the roster.";
// The folder, the file or the disk refused a write (no permission, a read-only or full disk):
// the store itself may be intact.
inline constexpr std::string_view kStoreUnwritableSentence =
    "The roster store could not be written. Check that its folder can be written and the disk has free space.";
// The store file or its folder belongs to another user than the one running the program.
inline constexpr std::string_view kStoreOtherUserSentence =
    "The roster store or its folder belongs to another user. Velquarine opens only a roster store of the user running it.";
// Another program saved the same row since this one read it, and the two changes cannot both
// be kept.
inline constexpr std::string_view kStoreChangedElsewhereSentence =
    "Another program changed the same roster entry at the same time. Your change was not saved. Please try again.";

}  // namespace vq
