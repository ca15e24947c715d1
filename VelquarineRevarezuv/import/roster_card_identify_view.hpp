// "Identify card": one scanned card's crop with why it needs a look, its closest matches from
// the scan, a search of the whole catalogue by name, and "Don't add this card". The sheet
// decides nothing: it tells the review the user's choice, and the review closes it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QImage>

#include "catalogue/champion_dataset.hpp"
#include "champions/list_sheet.hpp"
#include "rosterscan/roster_scan_card_builder.hpp"

class QLineEdit;

namespace vq {

class RosterCardIdentifyView : public ListSheet {
    Q_OBJECT
public:
    // `current`: the champion the card stands for now (the user's earlier choice, else the
    // scan's). "Cancel" ("identifyCancel") closes the sheet without telling either function.
    RosterCardIdentifyView(raid::RosterScanCard card, QImage image, std::optional<std::string> current,
                           std::shared_ptr<const raid::ChampionDataset> catalogue,
                           std::function<void(const std::string&)> onChoose, std::function<void()> onSkip,
                           QWidget* parent = nullptr);

    QLineEdit* searchField() const { return search_; }
    // The champion ids of the matches section's rows, in order.
    std::vector<std::string> shownChampionIDs() const { return shown_; }
    // "Closest matches" or "All champions".
    QString matchesHeader() const;

private:
    void showMatches();

    raid::RosterScanCard card_;
    std::optional<std::string> current_;
    std::shared_ptr<const raid::ChampionDataset> catalogue_;
    std::function<void(const std::string&)> onChoose_;
    QLineEdit* search_;
    ListSection* matches_;
    std::vector<std::string> shown_;
};

}  // namespace vq
