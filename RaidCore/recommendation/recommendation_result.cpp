/*
 * Hashing, JSON decoding and JSON encoding for the recommendation result types. Each hash folds a
 * type's fields, in declaration order, into one `Hasher`: lists are prefixed by their length, and
 * optional assessments go through `addOptional`. Decoders require every list and scalar and read
 * an optional assessment only when it is present as an object. Encoders write the same keys and
 * leave out empty optionals, so encoded output decodes back to an equal value.
 * `RecommendationResult` is encoded and decoded but has no hash.
 */
#include "recommendation/recommendation_result.hpp"

#include "common/hasher.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid {

namespace {

template <class T>
void addList(Hasher& h, const std::vector<T>& items) {
    // The length goes in first so that list boundaries count. For example, reasons [r] with gaps
    // [] and reasons [] with gaps [r] would otherwise fold the same hashes in the same sequence.
    h.addInt(static_cast<std::int64_t>(items.size()));
    for (const auto& item : items) h.addHash(hashValue(item));
}

template <class T>
void addNested(Hasher& h, const std::optional<T>& value) {
    // A present value contributes its own `hashValue`. How an absent one is marked is left to
    // `Hasher::addOptional`; the tests expect adding a Hydra assessment to change the hash.
    h.addOptional(value, [](Hasher& hh, const T& v) { hh.addHash(hashValue(v)); });
}

}  // namespace

// The role is hashed through its raw name, the same string the JSON holds, rather than through its
// enum number.
std::size_t hashValue(TeamRole role) { return Hasher().addString(rawValue(role)).value(); }

std::size_t hashValue(const TeamMember& m) {
    return Hasher().addHash(hashValue(m.champion)).addString(rawValue(m.role)).addBool(m.isLeader).value();
}

std::size_t hashValue(const TurnOrderEntry& e) { return Hasher().addString(e.championName).addString(e.roleLabel).value(); }

std::size_t hashValue(const TeamRecommendation& t) {
    Hasher h;
    addList(h, t.members);
    // The tests expect a score of -0.0 and one of 0.0 to hash alike, which rests on `addDouble`.
    h.addDouble(t.score);
    addList(h, t.reasons);
    addList(h, t.gaps);
    addList(h, t.turnOrder);
    addNested(h, t.clanBossAssessment);
    addNested(h, t.hydraAssessment);
    addNested(h, t.planningAssessment);
    return h.value();
}

// The role must be a raw name from `kTeamRoleRaw`, such as "speed_lead". An unknown name makes
// `decodeRaw` fail, with "role" given as the field name.
TeamMember decodeTeamMember(const json::Object& object) {
    return {decodeChampion(json::requiredObject(object, "champion")),
            decodeRaw(kTeamRoleRaw, json::requiredString(object, "role"), "role"), json::requiredBool(object, "isLeader")};
}

TurnOrderEntry decodeTurnOrderEntry(const json::Object& object) {
    return {json::requiredString(object, "championName"), json::requiredString(object, "roleLabel")};
}

// The four lists are required, and a missing one throws. Each assessment is optional: an absent
// key leaves it empty, and the tests expect an explicit null to do the same.
TeamRecommendation decodeTeamRecommendation(const json::Object& object) {
    TeamRecommendation t;
    t.members = json::decodeObjects(object, "members", decodeTeamMember);
    t.score = json::requiredDouble(object, "score");
    t.reasons = json::decodeObjects(object, "reasons", decodeReason);
    t.gaps = json::decodeObjects(object, "gaps", decodeReason);
    t.turnOrder = json::decodeObjects(object, "turnOrder", decodeTurnOrderEntry);
    if (const auto* a = json::optionalObject(object, "clanBossAssessment")) t.clanBossAssessment = decodeClanBossTeamAssessment(*a);
    if (const auto* a = json::optionalObject(object, "hydraAssessment")) t.hydraAssessment = decodeHydraTeamAssessment(*a);
    if (const auto* a = json::optionalObject(object, "planningAssessment"))
        t.planningAssessment = decodeTeamPlanningAssessment(*a);
    return t;
}

// `content` must be a raw `GameContent` name. `teams` and `rosterAdvice` are required, while
// `singleCarryAlternative` is read only when present.
RecommendationResult decodeRecommendationResult(const json::Object& object) {
    RecommendationResult r;
    r.content = decodeRaw(kGameContentRaw, json::requiredString(object, "content"), "content");
    r.teams = json::decodeObjects(object, "teams", decodeTeamRecommendation);
    r.rosterAdvice = json::decodeObjects(object, "rosterAdvice", decodeReason);
    if (const auto* alt = json::optionalObject(object, "singleCarryAlternative"))
        r.singleCarryAlternative = decodeTeamRecommendation(*alt);
    return r;
}

json::Value encode(const TeamMember& m) {
    json::Object o;
    o.add("champion", encode(m.champion));
    o.add("role", rawValue(m.role));
    o.add("isLeader", m.isLeader);
    return o;
}

json::Value encode(const TurnOrderEntry& e) {
    json::Object o;
    o.add("championName", e.championName);
    o.add("roleLabel", e.roleLabel);
    return o;
}

// The keys match those that `decodeTeamRecommendation` reads. Empty assessments are left out
// rather than written as null.
json::Value encode(const TeamRecommendation& t) {
    json::Object o;
    o.add("members", json::encodeEach(t.members));
    o.add("score", t.score);
    o.add("reasons", json::encodeEach(t.reasons));
    o.add("gaps", json::encodeEach(t.gaps));
    o.add("turnOrder", json::encodeEach(t.turnOrder));
    if (t.clanBossAssessment) o.add("clanBossAssessment", encode(*t.clanBossAssessment));
    if (t.hydraAssessment) o.add("hydraAssessment", encode(*t.hydraAssessment));
    if (t.planningAssessment) o.add("planningAssessment", encode(*t.planningAssessment));
    return o;
}

json::Value encode(const RecommendationResult& r) {
    json::Object o;
    o.add("content", rawValue(r.content));
    o.add("teams", json::encodeEach(r.teams));
    o.add("rosterAdvice", json::encodeEach(r.rosterAdvice));
    // With no alternative the key is absent, so the decoded result has none either.
    if (r.singleCarryAlternative) o.add("singleCarryAlternative", encode(*r.singleCarryAlternative));
    return o;
}

}  // namespace raid
