// velquarine-tool scan-roster: the screenshot check of each roster screenshot, then, as the
// import page does, the scan and stitching of those that show the card grid; the others are
// skipped and counted.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "capture_arguments.hpp"
#include "command_runner.hpp"
#include "commands.hpp"
#include "plain_text.hpp"
#include "common/user_facing_error.hpp"
#include "json/json_lists.hpp"
#include "json_output.hpp"
#include "rosterscan/imaging/image_decoding.hpp"
#include "rosterscan/roster_grid_check_texts.hpp"
#include "rosterscan/roster_import_scan.hpp"
#include "rosterscan/roster_scan_json.hpp"

namespace vqtool {

namespace {

// checkFile sets exactly one of unreadable and checked. printCheck and checkJson read checked
// whenever unreadable is empty.
struct Screenshot {
    std::string file;
    std::optional<std::string> unreadable;   // the sentence when the file gave no picture
    std::optional<raid::RosterImportCaptureCheck> checked;
};

// The pixels the file's header names, as one scan counts them.
std::int64_t headerPixels(const std::string& path) {
    try {
        // Any failure counts 0 pixels for this file, so one unreadable file does not stop the
        // total.
        const std::string bytes = readFileUpTo(path, raid::kMaxImageFileBytes);
        return raid::RosterImportScan::headerPixels({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    } catch (const std::exception&) {
        // Read again below, where its sentence is reported.
    }
    return 0;
}

// `budget` is what is left of the scan's pixels: a file that changed since its header was
// counted is not decoded past it.
Screenshot checkFile(const std::string& path, std::int64_t& budget) {
    Screenshot shot{path, std::nullopt, std::nullopt};
    try {
        // Reads at most the largest image file size that decoding accepts.
        const std::string bytes = readFileUpTo(path, raid::kMaxImageFileBytes);
        const std::span data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        // The file's header pixels are taken from the remaining budget before the picture is
        // decoded.
        raid::RosterImportScan::takeHeaderPixels(data, budget);
        shot.checked = raid::RosterImportScan::checkScreenshot(raid::decodeImage(data));
        // Only a screenshot that is scanned keeps its pixels.
        if (!std::holds_alternative<raid::RosterGridFit>(shot.checked->check)) shot.checked->pixels.reset();
    } catch (const std::exception& e) {
        // Every exception becomes the one sentence printed or written as "error" for this file.
        shot.unreadable = failureSentence(e);
    }
    return shot;
}

// Null for a file that was unreadable or refused, so only pictures that show the grid are scanned.
const raid::RosterGridFit* fitOf(const Screenshot& shot) {
    return shot.checked ? std::get_if<raid::RosterGridFit>(&shot.checked->check) : nullptr;
}

// Up to 4 significant digits in the default notation, for example 0.04 or 0.1235.
std::string number(double value) {
    std::ostringstream text;
    text.precision(4);
    text << value;
    return text.str();
}

// Always 3 decimals: 0.1234 becomes "0.123".
std::string distanceText(double distance) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", distance);
    return text;
}

// The index is zero-based and is printed one-based. An unreadable file prints only its sentence.
void printCheck(std::size_t index, const Screenshot& shot) {
    std::cout << "screenshot " << index + 1 << ": " << visibleText(shot.file) << '\n';
    if (shot.unreadable) {
        std::cout << "  " << visibleText(*shot.unreadable) << '\n';
        return;
    }
    const raid::RosterGridCheckTexts texts = raid::rosterGridCheckTexts(shot.checked->check);
    std::cout << "  " << texts.title << ": " << texts.explanation << '\n';
    if (const auto* fit = fitOf(shot)) {
        const raid::RosterScanUnitRect& r = fit->grid.gridRect;
        std::cout << "  grid " << fit->grid.columns << " columns, " << fit->grid.rows << " rows at x " << number(r.x) << " y "
                  << number(r.y) << " width " << number(r.width) << " height " << number(r.height) << '\n';
    } else {
        // When there is no fit, the check is taken as a RosterGridCheckFailure and its kind is
        // printed.
        std::cout << "  refused: " << raid::caseName(std::get<raid::RosterGridCheckFailure>(shot.checked->check).kind) << '\n';
    }
}

// Gives the resolution kind, the champion if one was resolved, then the candidates in parentheses.
// An example is "confident A (A 0.012, B 0.340)". With no candidates, the parentheses are left
// out.
std::string readText(const raid::RosterScanCellRead& read) {
    std::string text = raid::caseName(read.resolution.kind);
    if (auto champion = read.resolution.champion()) text += " " + *champion;
    std::string candidates;
    for (const auto& c : read.candidates) candidates += (candidates.empty() ? "" : ", ") + c.championID + " " + distanceText(c.distance);
    return text + (candidates.empty() ? "" : " (" + candidates + ")");
}

// Champions read on more than one card, with those cards' ids.
std::map<std::string, std::vector<std::int64_t>> duplicateGroups(const std::vector<raid::RosterScanCard>& cards) {
    // Keeps only cards that have a champion and at least one other card with the same champion.
    // The map sorts groups by champion, and ids stay in card order.
    std::map<std::string, std::vector<std::int64_t>> groups;
    for (const auto& card : cards)
        if (card.championID && card.otherCardsWithSameChampion > 0) groups[*card.championID].push_back(card.id);
    return groups;
}

// An unreadable file gets only "file" and "error". Any other file gets "fit" or "failure", plus
// the check's title and explanation.
json::Value checkJson(const Screenshot& shot) {
    json::Object o;
    o.add("file", shot.file);
    if (shot.unreadable) {
        o.add("error", *shot.unreadable);
        return o;
    }
    if (const auto* fit = fitOf(shot)) {
        o.add("fit", raid::encode(*fit));
    } else {
        o.add("failure", raid::encode(std::get<raid::RosterGridCheckFailure>(shot.checked->check)));
    }
    const raid::RosterGridCheckTexts texts = raid::rosterGridCheckTexts(shot.checked->check);
    o.add("title", texts.title);
    o.add("explanation", texts.explanation);
    return o;
}

// "pages" is an array with one array of reads per scanned page.
json::Object scanJson(const raid::RosterImportReviewData& data) {
    json::Object document;
    document.add("screenshotCount", data.screenshotCount);
    document.add("skippedScreenshots", data.skippedScreenshots);
    document.add("columns", data.columns);
    json::Array pages;
    for (const auto& reads : data.reads) pages.push_back(json::encodeEach(reads));
    document.add("pages", std::move(pages));
    document.add("cards", json::encodeEach(data.cards));
    document.add("joins", json::encodeEach(data.joins));
    json::Array groups;
    // Built the same way as in printScan, so the text and JSON groups match in content and order.
    for (const auto& [champion, ids] : duplicateGroups(data.cards)) {
        json::Object group;
        group.add("championID", champion);
        json::Array cards;
        for (auto id : ids) cards.push_back(id);
        group.add("cards", std::move(cards));
        groups.push_back(std::move(group));
    }
    document.add("duplicateGroups", std::move(groups));
    return document;
}

void printScan(const raid::RosterImportReviewData& data) {
    // "screenshot" is used for a count of 1 and "screenshots" for any other count.
    std::cout << "scanned " << data.screenshotCount << " screenshot" << (data.screenshotCount == 1 ? "" : "s") << ", skipped "
              << data.skippedScreenshots << ", " << data.columns << " cards a row\n";
    for (std::size_t p = 0; p < data.reads.size(); ++p) {
        // Maps the page index to the screenshot's place among all files given, so skipped files
        // stay counted.
        std::cout << "page " << p + 1 << " (screenshot " << data.screenshotNumber(static_cast<std::int64_t>(p)) << ")\n";
        for (const auto& read : data.reads[p])
            std::cout << "  row " << read.row + 1 << " card " << read.column + 1 << ": " << readText(read) << '\n';
    }
    std::cout << "cards\n";
    for (const auto& card : data.cards) {
        std::cout << "  " << card.id << ": " << raid::caseName(card.status);
        if (card.championID) std::cout << ' ' << *card.championID;
        for (const auto& alternative : card.alternatives) std::cout << " / " << alternative;
        std::cout << '\n';
    }
    std::cout << "joins\n";
    for (const auto& join : data.joins)
        std::cout << "  screenshot " << data.screenshotNumber(join.previousPageIndex) << " to "
                  << data.screenshotNumber(join.nextPageIndex) << ": " << raid::caseName(join.confidence) << ", "
                  << join.overlappingRows << " rows shared\n";
    std::cout << "duplicates\n";
    for (const auto& [champion, ids] : duplicateGroups(data.cards)) {
        std::cout << "  " << champion << ": cards";
        for (auto id : ids) std::cout << ' ' << id;
        std::cout << '\n';
    }
}

}  // namespace

// The steps run in this order: arguments, the screenshot limit, the header budget over all files,
// the check of each file, the scan of the fitting pages, then the report. Usage errors are thrown,
// and the function returns 1 when the budget or the scan refuses.
int scanRoster(const Args& args) {
    std::vector<std::string> files;
    bool asJson = false;
    for (const std::string& arg : args) {
        // The option may stand anywhere among the files. Any other argument starting with "--" is
        // refused.
        if (arg == "--json") asJson = true;
        else if (arg.starts_with("--")) throw UsageError{"unknown option " + arg};
        else files.push_back(arg);
    }
    if (files.empty()) throw UsageError{"no screenshot given"};
    if (files.size() > static_cast<std::size_t>(raid::kRosterImportScreenshotLimit))
        throw UsageError{"at most " + std::to_string(raid::kRosterImportScreenshotLimit) +
                         " screenshots are scanned together, as on the import page"};

    // Every header before any picture is decoded: a scan past the budget decodes none.
    std::int64_t pixels = 0;
    // Unreadable files add nothing here, and their sentence comes from checkFile.
    for (const auto& file : files) pixels += headerPixels(file);
    if (pixels > raid::kRosterImportPixelBudget) {
        const std::string sentence = raid::RosterImportPixelBudgetError().what();
        // Text mode puts the sentence on standard error only. JSON mode prints a document holding
        // only "error".
        if (!asJson) return refuse(sentence);
        json::Object document;
        document.add("error", sentence);
        std::cout << jsonOutput(std::move(document)) << '\n';
        return 1;
    }

    std::vector<Screenshot> shots;
    // The decode pass starts again with the whole budget, which checkFile takes from file by file.
    std::int64_t budget = raid::kRosterImportPixelBudget;
    for (const auto& file : files) shots.push_back(checkFile(file, budget));

    // As the import page does: the screenshots that show the grid are scanned, numbered by
    // their place among all given; the others are skipped.
    std::vector<raid::RosterImportScanPage> pages;
    std::int64_t skipped = 0;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        // The page keeps i, the file's place among all given, and takes over the pixels kept by
        // checkFile. Only fitting screenshots kept their pixels.
        if (const auto* fit = fitOf(shots[i]))
            pages.push_back({static_cast<std::int64_t>(i),
                             std::make_shared<const raid::RgbaImage>(std::move(*shots[i].checked->pixels)), fit->grid});
        else
            ++skipped;
    }
    // Exactly one of these is set after the scan: the result, or the sentence of the exception it
    // threw.
    std::optional<raid::RosterImportReviewData> data;
    std::optional<std::string> failure;
    try {
        // Progress on standard error, so the report on standard output stays clean.
        const auto total = pages.size();
        if (total > 0) std::cerr << "Recognizing portraits in screenshot 1 of " << total << "…\n";
        data = raid::RosterImportScan::scanPages(pages, skipped, [total](std::int64_t p) {
            std::cerr << "Recognizing portraits in screenshot " << p + 1 << " of " << total << "…\n";
        });
    } catch (const std::exception& e) {
        // The exception's text is used as the sentence. An example is the one for no screenshot
        // showing the grid.
        failure = e.what();
    }

    if (asJson) {
        // After a failure, the document holds only the screenshots and the error.
        json::Object document = data ? scanJson(*data) : json::Object{};
        json::Array checks;
        for (const auto& shot : shots) checks.push_back(checkJson(shot));
        document.add("screenshots", std::move(checks));
        if (failure) document.add("error", *failure);
        std::cout << jsonOutput(std::move(document)) << '\n';
    } else {
        for (std::size_t i = 0; i < shots.size(); ++i) printCheck(i, shots[i]);
        if (data) printScan(*data);
        // The refusal follows the report, on standard error.
        if (failure) std::cerr << *failure << '\n';
    }
    // The exit code depends only on whether the scan failed, not on how many screenshots were
    // skipped.
    return failure ? 1 : 0;
}

}  // namespace vqtool
