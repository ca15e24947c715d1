// The page of one content picked on the Build grid. While the roster fields fewer copies than
// the content's team, it shows the first-run roster entry for the content; from then on the
// recommendation screen. The choice follows the stored roster as it changes, so adding
// champions on the entry page switches to the recommendations without navigating.
//
// Both pages live in sections above this one; the shell hands in how to make them.
#pragma once

#include <cstdint>
#include <functional>

#include <QWidget>

#include "catalogue/game_content.hpp"
#include "store/roster_store.hpp"

class QLabel;
class QStackedWidget;

namespace vq {

enum class TeamBuilderPage { rosterEntry, recommendations };

// The roster entry while fewer copies can be fielded than the content's team size.
TeamBuilderPage teamBuilderPage(raid::GameContent content, std::int64_t fieldableCount);

class TeamBuilderView;

struct TeamBuilderPageMakers {
    // Given the page's host, which says when the fieldable count changes (ownedCountChanged).
    std::function<QWidget*(TeamBuilderView& host, raid::GameContent content, std::int64_t ownedCount,
                           std::int64_t neededCount)>
        rosterEntry;
    std::function<QWidget*(raid::GameContent content)> recommendations;
};

class TeamBuilderView : public QWidget {
    Q_OBJECT
public:
    // `onBack` leaves the page (the navigation's back button).
    TeamBuilderView(raid::GameContent content, RosterStore& store, TeamBuilderPageMakers makers,
                    std::function<void()> onBack, QWidget* parent = nullptr);

    raid::GameContent content() const { return content_; }
    std::int64_t ownedCount() const { return ownedCount_; }
    TeamBuilderPage page() const { return page_; }
    QWidget* currentPage() const { return current_; }

Q_SIGNALS:
    void ownedCountChanged(std::int64_t ownedCount);

private:
    void recount();
    void showPage();

    raid::GameContent content_;
    RosterStore& store_;
    TeamBuilderPageMakers makers_;
    RosterStore::Observation observation_;
    std::int64_t ownedCount_ = 0;
    TeamBuilderPage page_ = TeamBuilderPage::rosterEntry;
    QStackedWidget* stack_ = nullptr;
    QWidget* current_ = nullptr;
    bool switchPending_ = false;
};

}  // namespace vq
