#include "data_reading.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "champion_fields.hpp"

namespace catgen {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path, std::uintmax_t limit) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) throw std::runtime_error(path.string() + ": cannot be read (" + ec.message() + ")");
    if (size > limit) throw std::runtime_error(path.string() + ": larger than " + std::to_string(limit) + " bytes");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) throw std::runtime_error(path.string() + ": cannot be read");
    return text.str();
}

json::Value readJson(const fs::path& path, std::uintmax_t limit) {
    try {
        return json::parse(readFile(path, limit));
    } catch (const json::DecodeError& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

double round6(double value) { return std::round(value * 1e6) / 1e6; }

double chanceFromBooks(const json::Array& books) {
    double total = 0;
    for (const auto& book : books) {
        if (book.type() != json::Type::string) continue;
        const std::string text = asciiLower(book.string());
        const auto at = text.find("buff/debuff chance");
        if (at == std::string::npos) continue;
        std::string digits;
        for (std::size_t i = at + 18; i < text.size(); ++i) {
            if (std::isdigit(static_cast<unsigned char>(text[i])) || (text[i] == '.' && !digits.empty())) digits += text[i];
            else if (!digits.empty()) break;
        }
        if (!digits.empty()) total += std::strtod(digits.c_str(), nullptr);
    }
    return total;
}

std::optional<double> bookedChance(std::optional<double> percent, double books) {
    if (!percent) return std::nullopt;
    const double booked = std::min(100.0, *percent + books);
    if (booked >= 100) return std::nullopt;   // certain once fully booked
    return round6(booked / 100);
}

std::string dataVersion(const fs::path& folder) {
    std::error_code ec;
    if (!fs::exists(folder / "README.md", ec)) return "raid-data (version unknown)";
    const std::string text = readFile(folder / "README.md", kListLimit);
    std::string version = "unknown", commit;
    if (auto at = text.find("package version "); at != std::string::npos) {
        at += 16;
        auto end = at;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
        version = text.substr(at, end - at);
    }
    if (auto at = text.find("commit "); at != std::string::npos) {
        at += 7;
        auto end = at;
        while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
        commit = text.substr(at, std::min<std::size_t>(end - at, 8));
    }
    return "raid-data " + version + (commit.empty() ? "" : " (" + commit + ")");
}

std::vector<fs::path> detailFiles(const fs::path& dataFolder) {
    const fs::path details = dataFolder / "champion-details";
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(details, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) throw std::runtime_error(details.string() + ": cannot be listed (" + ec.message() + ")");
    std::sort(files.begin(), files.end());
    return files;
}

DataSkill readDataSkill(const json::Object& s) {
    DataSkill skill;
    skill.name = json::requiredString(s, "abilityname");
    skill.cd = json::optionalInt64(s, "cd").value_or(0);
    skill.mincd = json::optionalInt64(s, "mincd").value_or(skill.cd);
    skill.passive = json::optionalBool(s, "passive").value_or(false);
    skill.description = json::optionalString(s, "description").value_or("");
    skill.damageMultiplier = json::optionalString(s, "damageMultiplier");
    skill.books = json::optionalArray(s, "books");
    return skill;
}

bool isListedAura(const DataSkill& s, std::size_t place) {
    return place > 0 && !s.passive && s.cd <= 0 && isAuraSentence(s.description);
}

SkillReading readSkill(const DataSkill& data, std::size_t place, const std::vector<std::string>& names) {
    SkillReading reading{data.passive, parseSkillText(data.description, data.passive, names)};
    if (!reading.passive && place > 0 && data.cd <= 0 && !reading.parsed.attackTarget) {
        reading.passive = true;
        reading.parsed = parseSkillText(data.description, true, names);
    }
    return reading;
}

}  // namespace catgen
