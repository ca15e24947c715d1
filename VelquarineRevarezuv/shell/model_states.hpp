// The plain states the screen rules read, filled from the application models: what Account &
// Sync, its iPhone section and the sidebar status card show follows from these alone.
#pragma once

#include "shell/account_sync_status.hpp"
#include "shell/phone_sync_status.hpp"
#include "shell/sidebar_status.hpp"

namespace vq {

class MacRevarezuvModel;

AccountReadingState readingStateOf(const MacRevarezuvModel& model);
PhoneSyncState phoneSyncStateOf(const MacRevarezuvModel& model);
// `hasImportError`: the roster import of the latest capture was refused.
SidebarStatusState sidebarStateOf(const MacRevarezuvModel& model, bool hasImportError);

}  // namespace vq
