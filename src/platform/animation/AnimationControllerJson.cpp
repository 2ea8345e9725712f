/*
 * Turns a parsed JSON asset into an AnimationController, or into one error message that names the
 * place in the document. Controller reads parameters first, then states with their tracks, then
 * the default state and the transitions, because later sections look up names that earlier ones
 * added. Parser methods return false as soon as something fails, with the message already stored
 * through the shared error_ reference, so callers just pass the false on. Everything is collected
 * in a local controller that is moved to the caller's object only when the whole document has been
 * accepted.
 */
#include "platform/animation/AnimationControllerJson.hpp"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

namespace ff {

namespace {

using Json = nlohmann::json;

// An empty name still shows up in a message, as a bare pair of quote marks.
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Six significant digits hide the noise of widening a float: 0.6f prints as 0.6, not 0.60000002.
// The longest such text, sign and exponent included, is well below 32 characters.
std::string Format(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Lives for one document and holds no state but the reference to the caller's error string, which
// must outlive it. Paths are passed down as strings and grow at each level, for example
// "/states/0/tracks/1/keys/2/time".
class Parser {
  public:
    explicit Parser(std::string& error) : error_(error) {}

    bool Controller(const Json& document, AnimationController& out);

  private:
    // Returns false in every case, so a check can record its message and leave in one statement:
    // return Expect(...). The empty path stands for the document root and is shown as "/".
    bool Expect(const std::string& path, const std::string& what) {
        error_ = (path.empty() ? "/" : path) + ": expected " + what;
        return false;
    }

    bool Object(const Json& value, const std::string& path, std::initializer_list<std::string_view> fields);
    // Missing optional fields keep `out` as it is.
    bool Number(const Json& object, const std::string& path, const char* key, bool required, float& out);
    bool Bool(const Json& object, const std::string& path, const char* key, bool& out);
    bool String(const Json& object, const std::string& path, const char* key, bool required,
                std::string& out);
    const Json* Array(const Json& object, const std::string& path, const char* key, bool required);
    bool StateName(const Json& object, const std::string& path, const char* key, const AnimationController& c,
                   int& out);
    bool Vector(const Json& value, const std::string& path, bool allowNumber, Vec3& out);

    bool Parameter(const Json& value, const std::string& path, AnimationController& c);
    bool State(const Json& value, const std::string& path, AnimationController& c);
    bool Track(const Json& value, const std::string& path, const AnimationState& state,
               AnimationController& c, AnimationTrack& out);
    bool Transition(const Json& value, const std::string& path, AnimationController& c);
    bool Condition(const Json& value, const std::string& path, const AnimationController& c,
                   AnimationCondition& out);

    std::string& error_;
};

// Checks the shape only: the value must be an object and may hold no key outside the list. Whether
// a needed field is there is left to the readers called afterwards, so each method that reads an
// object calls this first.
bool Parser::Object(const Json& value, const std::string& path,
                    std::initializer_list<std::string_view> fields) {
    if (!value.is_object()) return Expect(path, "an object");
    for (const auto& item : value.items()) {
        bool known = false;
        for (std::string_view f : fields)
            known = known || item.key() == f;
        if (!known) {
            std::string list;
            for (std::string_view f : fields)
                list += (list.empty() ? "" : ", ") + std::string(f);
            return Expect(path + "/" + item.key(), "one of the fields " + list);
        }
    }
    return true;
}

// A field that is present must be a finite number even when it is optional; a null counts as
// present and is refused. On failure the value in out is not touched.
bool Parser::Number(const Json& object, const std::string& path, const char* key, bool required, float& out) {
    const auto it = object.find(key);
    if (it == object.end()) return required ? Expect(path + "/" + key, "a number") : true;
    if (!it->is_number() || !std::isfinite(it->get<double>())) return Expect(path + "/" + key, "a number");
    out = it->get<float>();
    return true;
}

bool Parser::Bool(const Json& object, const std::string& path, const char* key, bool& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_boolean()) return Expect(path + "/" + key, "true or false");
    out = it->get<bool>();
    return true;
}

bool Parser::String(const Json& object, const std::string& path, const char* key, bool required,
                    std::string& out) {
    const auto it = object.find(key);
    if (it == object.end()) return required ? Expect(path + "/" + key, "a string") : true;
    if (!it->is_string()) return Expect(path + "/" + key, "a string");
    out = it->get<std::string>();
    return true;
}

// The result points into the document, or to the shared empty array when an optional field is
// absent, so callers can loop over it without a special case. A null pointer means failure with
// the message already set. The empty array is static because its address is handed out.
const Json* Parser::Array(const Json& object, const std::string& path, const char* key, bool required) {
    static const Json kEmpty = Json::array();
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) Expect(path + "/" + key, "an array");
        return required ? nullptr : &kEmpty;
    }
    if (!it->is_array()) {
        Expect(path + "/" + key, "an array");
        return nullptr;
    }
    return &*it;
}

// Resolves a name to an index into c.states. It finds only states that are already parsed, so it
// may be called only after the whole states array has been read; that is what lets a transition
// name any state, whatever their order in the file.
bool Parser::StateName(const Json& object, const std::string& path, const char* key,
                       const AnimationController& c, int& out) {
    std::string name;
    if (!String(object, path, key, true, name)) return false;
    out = c.FindState(name);
    return out >= 0 || Expect(path + "/" + key, "the name of a state, got " + Quoted(name));
}

// With allowNumber a single number fills all three components, so 2 becomes {2, 2, 2}. Otherwise
// exactly three finite numbers are needed. They are gathered in a local array first, so a bad
// third element leaves out unchanged.
bool Parser::Vector(const Json& value, const std::string& path, bool allowNumber, Vec3& out) {
    if (allowNumber && value.is_number()) {
        const float v = value.get<float>();
        out = {v, v, v};
        return std::isfinite(v) || Expect(path, "a finite number");
    }
    const char* what = allowNumber ? "a number or an array of three numbers" : "an array of three numbers";
    if (!value.is_array() || value.size() != 3) return Expect(path, what);
    float v[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        if (!value[i].is_number() || !std::isfinite(value[i].get<double>())) return Expect(path, what);
        v[i] = value[i].get<float>();
    }
    out = {v[0], v[1], v[2]};
    return true;
}

// Names are unique across both parameter types, since Condition and the state machine find a
// parameter by name first and compare its type afterwards. The parameter is appended only when all
// its fields have passed.
bool Parser::Parameter(const Json& value, const std::string& path, AnimationController& c) {
    if (!Object(value, path, {"name", "type", "default"})) return false;
    AnimationParameter p;
    if (!String(value, path, "name", true, p.name)) return false;
    if (p.name.empty() || c.FindParameter(p.name) >= 0) {
        return Expect(path + "/name", "a new, non-empty parameter name, got " + Quoted(p.name));
    }
    std::string type;
    if (!String(value, path, "type", true, type)) return false;
    if (type == "float") {
        p.type = AnimationParameterType::Float;
        if (!Number(value, path, "default", false, p.defaultValue)) return false;
    } else if (type == "trigger") {
        p.type = AnimationParameterType::Trigger;
        // The state machine's Reset copies defaultValue for triggers as well, and any value but 0
        // counts as set there, so a default given here could start the machine with the trigger
        // already raised.
        if (value.contains("default")) return Expect(path + "/default", "no default on a trigger");
    } else {
        return Expect(path + "/type", "\"float\" or \"trigger\", got " + Quoted(type));
    }
    c.parameters.push_back(std::move(p));
    return true;
}

// Fills out from one track and registers its target in c.targets. The state must already have its
// length, which limits the key times, and its earlier tracks, which are searched for duplicates. A
// failure can leave a new target behind in c; that does no harm because Controller then drops c.
bool Parser::Track(const Json& value, const std::string& path, const AnimationState& state,
                   AnimationController& c, AnimationTrack& out) {
    if (!Object(value, path, {"target", "property", "keys"})) return false;
    std::string target;
    if (!String(value, path, "target", false, target)) return false;
    std::string property;
    if (!String(value, path, "property", true, property)) return false;
    if (property == "position") {
        out.property = AnimationProperty::Position;
    } else if (property == "scale") {
        out.property = AnimationProperty::Scale;
    } else if (property == "rotation") {
        out.property = AnimationProperty::Rotation;
    } else if (property == "alpha") {
        out.property = AnimationProperty::Alpha;
    } else {
        return Expect(path + "/property",
                      "\"position\", \"scale\", \"rotation\" or \"alpha\", got " + Quoted(property));
    }

    // Targets are shared by all states of the asset, and a track stores just the index. If one
    // state uses "LegL" and "LegR", they get 0 and 1, and a later state that names "LegR" gets 1
    // again. An absent target field leaves the empty path, which is an entry of its own.
    size_t index = 0;
    while (index < c.targets.size() && c.targets[index].path != target)
        ++index;
    if (index == c.targets.size()) {
        // A pose has a fixed array of kMaxTargets entries that is indexed by these numbers, so a
        // larger table would make sampling write past its end.
        if (c.targets.size() == AnimationPose::kMaxTargets) {
            return Expect(path + "/target", "at most " + std::to_string(AnimationPose::kMaxTargets) +
                                                " different targets in one asset");
        }
        c.targets.push_back({target, 0});
    }
    // Sampling assigns each track's value to its target, so of two tracks for the same property
    // the later one would silently win. The current track is not in state.tracks yet and cannot
    // clash with itself.
    for (const AnimationTrack& other : state.tracks) {
        if (other.target == static_cast<int>(index) && other.property == out.property) {
            return Expect(path, "one track per target and property, " + Quoted(property) + " of " +
                                    (target.empty() ? std::string("the object itself") : Quoted(target)) +
                                    " comes twice");
        }
    }
    out.target = static_cast<int>(index);
    // The mask gathers the properties that any state animates on this target, not just the current
    // one. The driver goes by it to put a property back to neutral when a state without that track
    // takes over.
    c.targets[index].properties |= PropertyBit(out.property);

    const Json* keys = Array(value, path, "keys", true);
    if (keys == nullptr) return false;
    // Sampling reads the first and last key without checking for an empty list.
    if (keys->empty()) return Expect(path + "/keys", "at least one key");
    for (size_t i = 0; i < keys->size(); ++i) {
        const std::string keyPath = path + "/keys/" + std::to_string(i);
        const Json& key = (*keys)[i];
        if (!Object(key, keyPath, {"time", "value"})) return false;
        AnimationKeyframe frame;
        if (!Number(key, keyPath, "time", true, frame.time)) return false;
        // Key times may not go down, because sampling scans them in order. With a length of 0.6
        // and keys at 0 and 0.3, a third key at 0.2 is refused with "a time from 0.3 to the
        // state's length 0.6". Two equal times are allowed and make the value jump. In a state of
        // length 0 only time 0 passes.
        const float earliest = out.keys.empty() ? 0.0f : out.keys.back().time;
        if (frame.time < earliest || frame.time > state.length) {
            return Expect(keyPath + "/time", "a time from " + Format(earliest) + " to the state's length " +
                                                 Format(state.length));
        }
        if (!key.contains("value")) return Expect(keyPath + "/value", "a value");
        const std::string valuePath = keyPath + "/value";
        if (out.property == AnimationProperty::Alpha) {
            const Json& alpha = key["value"];
            // Written as a negated range test so that NaN, for which both comparisons are false,
            // is refused too.
            if (!alpha.is_number() || !(alpha.get<double>() >= 0.0 && alpha.get<double>() <= 1.0)) {
                return Expect(valuePath, "a number from 0 to 1");
            }
            // Alpha travels in the x component of the key's vector, and sampling reads it back
            // from there.
            frame.value = {alpha.get<float>(), 0.0f, 0.0f};
        } else if (!Vector(key["value"], valuePath, out.property == AnimationProperty::Scale, frame.value)) {
            return false;
        }
        out.keys.push_back(frame);
    }
    return true;
}

// Reads the length before the tracks, as Track checks key times against it. The speed may be
// negative, which plays the state backwards. The state joins c.states only at the end, so the
// search for a duplicate name sees just the earlier ones.
bool Parser::State(const Json& value, const std::string& path, AnimationController& c) {
    if (!Object(value, path, {"name", "length", "loop", "speed", "tracks"})) return false;
    AnimationState state;
    if (!String(value, path, "name", true, state.name)) return false;
    // A state called "*" could not be told from the wildcard that Transition accepts in "from".
    if (state.name.empty() || state.name == "*" || c.FindState(state.name) >= 0) {
        return Expect(path + "/name", "a new state name (not empty, not \"*\"), got " + Quoted(state.name));
    }
    if (!Number(value, path, "length", true, state.length)) return false;
    if (state.length < 0.0f) return Expect(path + "/length", "a length of 0 seconds or more");
    if (!Bool(value, path, "loop", state.loop)) return false;
    if (!Number(value, path, "speed", false, state.speed)) return false;
    const Json* tracks = Array(value, path, "tracks", false);
    if (tracks == nullptr) return false;
    for (size_t i = 0; i < tracks->size(); ++i) {
        AnimationTrack track;
        if (!Track((*tracks)[i], path + "/tracks/" + std::to_string(i), state, c, track)) return false;
        state.tracks.push_back(std::move(track));
    }
    c.states.push_back(std::move(state));
    return true;
}

bool Parser::Condition(const Json& value, const std::string& path, const AnimationController& c,
                       AnimationCondition& out) {
    if (!Object(value, path, {"trigger", "float", "greater", "less"})) return false;
    const bool isTrigger = value.contains("trigger");
    // The two flags are equal when both fields are present or both are missing, so this one
    // comparison refuses both cases. The test of "greater" against "less" below works the same
    // way.
    if (isTrigger == value.contains("float")) return Expect(path, "either \"trigger\" or \"float\"");
    const char* field = isTrigger ? "trigger" : "float";
    std::string name;
    if (!String(value, path, field, true, name)) return false;
    out.parameter = c.FindParameter(name);
    const AnimationParameterType type =
        isTrigger ? AnimationParameterType::Trigger : AnimationParameterType::Float;
    // The name must exist and have the type that the field asks for: {"float": "Hurt"} fails when
    // Hurt is a trigger. The index is tested first, so a negative one is never used on the vector.
    if (out.parameter < 0 || c.parameters[static_cast<size_t>(out.parameter)].type != type) {
        return Expect(path + "/" + field,
                      std::string("the name of a ") + field + " parameter, got " + Quoted(name));
    }
    if (isTrigger) {
        if (value.contains("greater") || value.contains("less")) {
            return Expect(path, "no threshold on a trigger condition");
        }
        out.kind = AnimationConditionKind::TriggerSet;
        return true;
    }
    const bool greater = value.contains("greater");
    if (greater == value.contains("less")) return Expect(path, "either \"greater\" or \"less\"");
    out.kind = greater ? AnimationConditionKind::Greater : AnimationConditionKind::Less;
    return Number(value, path, greater ? "greater" : "less", true, out.threshold);
}

// The order of the transitions in the array is kept and matters: the state machine takes the first
// one that holds.
bool Parser::Transition(const Json& value, const std::string& path, AnimationController& c) {
    if (!Object(value, path, {"from", "to", "conditions", "exitTime", "canEnterSelf"})) return false;
    AnimationTransition t;
    std::string from;
    if (!String(value, path, "from", true, from)) return false;
    // The wildcard is not looked up, so t.from keeps its initial value. Other names are read again
    // by StateName, which turns them into an index.
    if (from != "*" && !StateName(value, path, "from", c, t.from)) return false;
    if (!StateName(value, path, "to", c, t.to)) return false;
    const Json* conditions = Array(value, path, "conditions", false);
    if (conditions == nullptr) return false;
    for (size_t i = 0; i < conditions->size(); ++i) {
        AnimationCondition condition;
        if (!Condition((*conditions)[i], path + "/conditions/" + std::to_string(i), c, condition))
            return false;
        t.conditions.push_back(condition);
    }
    // Presence is stored apart from the value, because an exit time of 0 is valid. Values above 1
    // are allowed too: 2.5 waits for two and a half passes of the state.
    t.hasExitTime = value.contains("exitTime");
    if (!Number(value, path, "exitTime", false, t.exitTime)) return false;
    if (t.exitTime < 0.0f) return Expect(path + "/exitTime", "an exit time of 0 or more");
    // With neither, the transition would fire in every update.
    if (!t.hasExitTime && t.conditions.empty()) return Expect(path, "\"conditions\" or an \"exitTime\"");
    if (!Bool(value, path, "canEnterSelf", t.canEnterSelf)) return false;
    // Just the value true is refused for a named source state; an explicit false passes anywhere.
    if (t.canEnterSelf && t.from != AnimationTransition::kAnyState) {
        return Expect(path + "/canEnterSelf", "it only on transitions from \"*\"");
    }
    c.transitions.push_back(std::move(t));
    return true;
}

// Runs the sections in the order of their dependencies, whatever their order in the document:
// conditions need the parameters, and transitions and the default state need the states.
bool Parser::Controller(const Json& document, AnimationController& out) {
    if (!Object(document, "", {"type", "parameters", "states", "defaultState", "transitions"})) return false;
    std::string type;
    if (!String(document, "", "type", true, type)) return false;
    if (type != "AnimationController") return Expect("/type", "\"AnimationController\", got " + Quoted(type));

    AnimationController c;
    const Json* parameters = Array(document, "", "parameters", false);
    if (parameters == nullptr) return false;
    for (size_t i = 0; i < parameters->size(); ++i) {
        if (!Parameter((*parameters)[i], "/parameters/" + std::to_string(i), c)) return false;
    }
    const Json* states = Array(document, "", "states", true);
    if (states == nullptr) return false;
    // The state machine indexes the current state without a check, so an accepted controller has
    // at least one.
    if (states->empty()) return Expect("/states", "at least one state");
    for (size_t i = 0; i < states->size(); ++i) {
        if (!State((*states)[i], "/states/" + std::to_string(i), c)) return false;
    }
    // StateName treats its field as required, so the presence test must come first to keep this
    // one optional.
    if (document.contains("defaultState") && !StateName(document, "", "defaultState", c, c.defaultState)) {
        return false;
    }
    const Json* transitions = Array(document, "", "transitions", false);
    if (transitions == nullptr) return false;
    for (size_t i = 0; i < transitions->size(); ++i) {
        if (!Transition((*transitions)[i], "/transitions/" + std::to_string(i), c)) return false;
    }
    out = std::move(c);
    return true;
}

}  // namespace

bool AnimationControllerFromJson(const nlohmann::json& document, AnimationController& out,
                                 std::string& error) {
    return Parser(error).Controller(document, out);
}

}  // namespace ff
