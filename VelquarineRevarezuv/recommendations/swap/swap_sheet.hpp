// The swap sheet of one member of a shown team: the member, then "Comparing your roster…" while
// the search for replacements runs off the GUI thread, then the candidates best first (each a
// row that puts the replacement in the slot), and "Not available for <content>". The sheet
// works on its own copy of the request; its search runs once, and a result that arrives after
// the sheet has closed goes with it. It closes itself only on Cancel: its owner applies or
// refuses a choice, or a not-available mark, and closes it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QAbstractButton>
#include <QFutureWatcher>

#include "champions/list_sheet.hpp"
#include "recommendations/swap/swap_search.hpp"

class QLabel;

namespace vq {

// The search the sheet runs; tests hand in one they can hold.
using SwapSearch = std::function<std::vector<raid::SwapOption>(const SwapRequest&)>;

// One candidate: its tile, name with the needs-building mark and badge, the role it takes,
// survival warnings and what the lineup gains and loses.
class SwapOptionRow : public QAbstractButton {
    Q_OBJECT
public:
    SwapOptionRow(const raid::SwapOption& option, const SwapOptionRowContent& content, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Its texts wrap: the row is as tall as they need at its width.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TeamSwapSheet : public ListSheet {
    Q_OBJECT
public:
    TeamSwapSheet(SwapRequest request, std::function<void(const raid::SwapOption&)> onChoose,
                  std::function<void()> onMarkUnavailable, QWidget* parent, SwapSearch search = searchSwapOptions);
    ~TeamSwapSheet() override;

    const SwapRequest& request() const { return request_; }
    // None while the search runs.
    const std::optional<std::vector<raid::SwapOption>>& options() const { return options_; }

Q_SIGNALS:
    void optionsShown();

private:
    void showOptions(std::vector<raid::SwapOption> options);

    SwapRequest request_;
    std::function<void(const raid::SwapOption&)> onChoose_;
    std::function<void()> onMarkUnavailable_;
    std::optional<std::vector<raid::SwapOption>> options_;
    QWidget* candidates_ = nullptr;   // the progress row, the empty text or the candidate section
    QFutureWatcher<std::vector<raid::SwapOption>> search_;
};

}  // namespace vq
