/*
 * Hashes, decodes and encodes Reason values. Both hashing and JSON use the raw strings of the kind
 * and the effect, so hashes and stored records do not depend on enum numbering.
 */
#include "teams/reason.hpp"

#include "common/hasher.hpp"
#include "json/json.hpp"

namespace raid {

std::size_t hashValue(Reason::Kind kind) { return Hasher().addString(rawValue(kind)).value(); }

std::size_t hashValue(const Reason& r) {
    Hasher h;
    // Kind and label are always hashed; the three optional fields go through addOptional with
    // their own feeders.
    h.addString(rawValue(r.kind)).addString(r.label);
    const auto text = [](Hasher& hh, const std::string& s) { hh.addString(s); };
    h.addOptional(r.championName, text);
    h.addOptional(r.skillName, text);
    h.addOptional(r.effect, [](Hasher& hh, EffectKind e) { hh.addString(kEffectKindRaw.raw(e)); });
    return h.value();
}

Reason decodeReason(const json::Object& object) {
    Reason r;
    // decodeReason throws on a missing label or kind, or on a kind string not in kReasonKindRaw.
    r.kind = decodeRaw(kReasonKindRaw, json::requiredString(object, "kind"), "kind");
    r.label = json::requiredString(object, "label");
    r.championName = json::optionalString(object, "championName");
    r.skillName = json::optionalString(object, "skillName");
    // An absent effect stays empty; a present one must decode to a known kind.
    if (auto effect = json::optionalString(object, "effect")) r.effect = decodeRaw(kEffectKindRaw, *effect, "effect");
    return r;
}

json::Value encode(const Reason& r) {
    json::Object o;
    o.add("kind", rawValue(r.kind));
    o.add("label", r.label);
    json::addOptional(o, "championName", r.championName);
    json::addOptional(o, "skillName", r.skillName);
    // Effect is written only when set, matching how decodeReason reads it.
    if (r.effect) o.add("effect", kEffectKindRaw.raw(*r.effect));
    return o;
}

}  // namespace raid
