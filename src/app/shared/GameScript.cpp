/*
 * Turns a JSON script of timed actions into a GameScript sorted by frame, and turns single actions
 * back into JSON. LoadGameScript reads the file and passes the document to ParseGameScript, which
 * takes a bare list or an object with setup keys and gives each list item to an ActionReader. The
 * table in Kinds() serves the reader, its error messages and the writer alike. Errors go through
 * one LoadContext, whose path guards tell where in the document the reading stood, and the first
 * one ends the parse with the caller's script unchanged.
 */
#include "app/shared/GameScript.hpp"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/data/AssetDatabase.hpp"
#include "platform/data/Codecs.hpp"
#include "platform/data/TypeRegistry.hpp"
#include "platform/scene/SceneCatalog.hpp"
#include "platform/scene/SceneObject.hpp"

namespace ff {

namespace {

using Kind = ScriptAction::Kind;

// One row of the action vocabulary. The keys listed are those an action may carry; which of them
// it must carry is decided by the reader of that kind.
struct KindInfo {
    std::string_view name;
    Kind kind;
    std::vector<std::string_view> keys;  // besides "frame", "time" and "do"
};

// Built on the first call and constant afterwards, so the row pointers handed out by ReadKind stay
// valid. A new kind needs a row here as well as a case in ActionReader::Read and in
// ScriptActionJson.
const std::vector<KindInfo>& Kinds() {
    static const std::vector<KindInfo> kinds = {
        {"pointerDown", Kind::PointerDown, {"x", "y", "pointer"}},
        {"pointerMove", Kind::PointerMove, {"x", "y", "pointer"}},
        {"pointerUp", Kind::PointerUp, {"x", "y", "pointer"}},
        {"keyDown", Kind::KeyDown, {"key"}},
        {"keyUp", Kind::KeyUp, {"key"}},
        {"joystick", Kind::Joystick, {"object", "horizontal", "vertical"}},
        {"call", Kind::Call, {"object", "component", "operation", "args"}},
        {"loadScene", Kind::LoadScene, {"scene"}},
        {"dump", Kind::Dump, {"file"}},
        {"frameTime", Kind::FrameTime, {"seconds"}},
        {"screen", Kind::Screen, {"width", "height"}},
        {"checkpoint", Kind::Checkpoint, {"hash"}},
        {"end", Kind::End, {}},
    };
    return kinds;
}

std::string KindList() {
    std::string out;
    for (const KindInfo& k : Kinds())
        out += (out.empty() ? "" : ", ") + std::string(k.name);
    return out;
}

// Reads the actions of one file; every reader stops at the first error.
class ActionReader {
  public:
    // The context is held by reference and must outlive the reader. A null scenes is allowed and
    // turns off the check of scene names.
    ActionReader(LoadContext& ctx, double fps, const SceneCatalog* scenes)
        : ctx_(ctx), fps_(fps), scenes_(scenes) {}

    bool Read(const Json& item, ScriptAction& action) {
        if (!item.is_object())
            return ctx_.Fail(std::string("expected an action {\"frame\" or \"time\", \"do\", ...}, got ") +
                             JsonKind(item));
        const KindInfo* info = nullptr;
        // The order matters: ReadKind sets info, and the short circuit keeps CheckKeys from
        // dereferencing it when the kind is unknown.
        if (!ReadKind(item, info) || !ReadWhen(item, action) || !CheckKeys(item, *info)) return false;
        action.kind = info->kind;
        switch (info->kind) {
            case Kind::PointerDown:
            case Kind::PointerMove:
            case Kind::PointerUp:
                return ReadPointer(item, action);
            case Kind::KeyDown:
            case Kind::KeyUp:
                return Required(item, "key") && Value(item, "key", action.key) && RealKey(action.key);
            case Kind::Joystick:
                return Required(item, "object") && Name(item, "object", action.object) &&
                       Optional(item, "horizontal", action.horizontal) &&
                       Optional(item, "vertical", action.vertical);
            case Kind::Call:
                return ReadCall(item, action);
            case Kind::LoadScene:
                return ReadScene(item, action);
            case Kind::Dump:
                return Optional(item, "file", action.file);
            case Kind::FrameTime:
                return ReadFrameTime(item, action);
            case Kind::Screen:
                return ReadScreen(item, action);
            case Kind::Checkpoint:
                return ReadHash(item, action);
            case Kind::End:
                return true;
        }
        return true;
    }

  private:
    bool ReadKind(const Json& item, const KindInfo*& info) {
        PathGuard guard(ctx_, "do");
        if (!item.contains("do")) return ctx_.Fail("missing: the action, one of " + KindList());
        std::string name;
        if (!Codec<std::string>::Read(item["do"], name, ctx_)) return false;
        for (const KindInfo& k : Kinds()) {
            if (k.name == name) info = &k;
        }
        // info is still null here when no row matched, so the same pointer serves as the result
        // and as the test for failure.
        return info || ctx_.Fail("unknown action \"" + name + "\"; expected one of " + KindList());
    }

    bool ReadWhen(const Json& item, ScriptAction& action) {
        const bool hasFrame = item.contains("frame");
        const bool hasTime = item.contains("time");
        // Equal flags cover both mistakes at once: neither key given, or both.
        if (hasFrame == hasTime)
            return ctx_.Fail("expected exactly one of \"frame\" (a frame count) and \"time\" (seconds)");
        if (hasFrame) {
            PathGuard guard(ctx_, "frame");
            int32_t frame = 0;
            if (!Codec<int32_t>::Read(item["frame"], frame, ctx_)) return false;
            if (frame < 0) return ctx_.Fail("expected a frame count from 0, got " + std::to_string(frame));
            action.frame = frame;
            return true;
        }
        // Times are turned into frames here, so the rest of the program only deals with frame
        // counts. At 60 fps, 0.5 s gives frame 30 and 0.51 s, which is 30.6 frames, gives 31. Time
        // 0 gives the ceiling of -0.000001, which is 0, so the slack cannot produce a negative
        // frame.
        PathGuard guard(ctx_, "time");
        const Json& time = item["time"];
        if (!time.is_number() || !(time.get<double>() >= 0.0) || time.get<double>() > 1.0e6)
            return ctx_.Fail("expected seconds from 0, got " + time.dump());
        // The first frame boundary at or after the time (a hair of slack for 1.1 * 60 and the like).
        action.frame = static_cast<int64_t>(std::ceil(time.get<double>() * fps_ - 1e-6));
        return true;
    }

    // A key outside the kind's row is an error rather than ignored. Otherwise a misspelt optional
    // key, say "pointr" on a pointerDown, would quietly leave the pointer at 0.
    bool CheckKeys(const Json& item, const KindInfo& info) {
        for (const auto& [key, value] : item.items()) {
            if (key == "frame" || key == "time" || key == "do") continue;
            if (std::find(info.keys.begin(), info.keys.end(), key) == info.keys.end()) {
                PathGuard guard(ctx_, key);
                return ctx_.Fail("a " + std::string(info.name) + " action has no key \"" + key + "\"");
            }
        }
        return true;
    }

    // Opens no path guard, since a missing key has no place of its own in the document; the error
    // points at the action instead.
    bool Required(const Json& item, const char* key) {
        return item.contains(key) || ctx_.Fail(std::string("missing: \"") + key + "\"");
    }

    // The key must be known to exist, through Required or contains, because a const object cannot
    // create it on lookup.
    template <typename T>
    bool Value(const Json& item, const char* key, T& out) {
        PathGuard guard(ctx_, key);
        return Codec<T>::Read(item[key], out, ctx_);
    }

    // An absent key leaves out at the value it already had, while a key that is present but
    // malformed still fails.
    template <typename T>
    bool Optional(const Json& item, const char* key, T& out) {
        return !item.contains(key) || Value(item, key, out);
    }

    bool Name(const Json& item, const char* key, std::string& out) {
        if (!Value(item, key, out)) return false;
        // The guard inside Value has closed by now, so the key is opened again for this message.
        // Opening it before the call would put the key in the path twice.
        PathGuard guard(ctx_, key);
        return !out.empty() || ctx_.Fail("expected a name, got an empty string");
    }

    // Rejects Key::None even if the value was read without an error.
    bool RealKey(Key key) {
        PathGuard guard(ctx_, "key");
        return key != Key::None || ctx_.Fail("expected a key name such as \"E\" or \"Space\"");
    }

    bool ReadPointer(const Json& item, ScriptAction& action) {
        if (!Required(item, "x") || !Required(item, "y")) return false;
        // Read into a signed local, so a negative number is caught before it reaches the action.
        int32_t pointer = 0;
        if (!Value(item, "x", action.x) || !Value(item, "y", action.y) || !Optional(item, "pointer", pointer))
            return false;
        if (pointer < 0) {
            PathGuard guard(ctx_, "pointer");
            return ctx_.Fail("expected a pointer number from 0 (the mouse), got " + std::to_string(pointer));
        }
        action.pointer = pointer;
        return true;
    }

    bool ReadCall(const Json& item, ScriptAction& action) {
        if (!Required(item, "object") || !Required(item, "operation") ||
            !Name(item, "object", action.object) || !Name(item, "operation", action.operation) ||
            !Optional(item, "component", action.component))
            return false;
        // Without a component the operation is looked up on the scene object itself. The types
        // must already be registered when a script is parsed, or a valid component name is
        // reported as unknown.
        const TypeInfo* type = TypeRegistry::Instance().Of<SceneObject>();
        if (!action.component.empty()) {
            PathGuard guard(ctx_, "component");
            type = TypeRegistry::Instance().Find(action.component);
            if (!type || type->kind != TypeInfo::Kind::Component)
                return ctx_.Fail("unknown component type \"" + action.component + "\"");
        }
        if (!type->HasOperation(action.operation)) {
            PathGuard guard(ctx_, "operation");
            return ctx_.Fail((action.component.empty() ? std::string("an object") : action.component) +
                             " has no operation \"" + action.operation + "\"");
        }
        // Only the shape of the arguments is checked here, not their number or types against the
        // operation.
        if (item.contains("args")) {
            PathGuard guard(ctx_, "args");
            if (!item["args"].is_array())
                return ctx_.Fail(std::string("expected a list of arguments, got ") + JsonKind(item["args"]));
            action.args = item["args"];
        }
        return true;
    }

    bool ReadFrameTime(const Json& item, ScriptAction& action) {
        if (!Required(item, "seconds") || !Value(item, "seconds", action.seconds)) return false;
        PathGuard guard(ctx_, "seconds");
        // Both ends are allowed, so a frame of 0 seconds is valid.
        return (action.seconds >= 0.0f && action.seconds <= 1.0f) ||
               ctx_.Fail("expected the seconds of a frame, from 0 to 1, got " + item["seconds"].dump());
    }

    bool ReadScreen(const Json& item, ScriptAction& action) {
        for (const char* key : {"width", "height"}) {
            // Binds to the field that belongs to the key, told apart by its first letter alone; a
            // third key would need a different test.
            int32_t& side = key[0] == 'w' ? action.screen.width : action.screen.height;
            if (!Required(item, key) || !Value(item, key, side)) return false;
            PathGuard guard(ctx_, key);
            if (side < 1 || side > 16384)
                return ctx_.Fail("expected pixels from 1 to 16384, got " + std::to_string(side));
        }
        return true;
    }

    bool ReadHash(const Json& item, ScriptAction& action) {
        std::string text;
        if (!Required(item, "hash") || !Value(item, "hash", text)) return false;
        PathGuard guard(ctx_, "hash");
        // from_chars stops at the first character that is not a hexadecimal digit, so the end test
        // catches trailing text. It takes no "0x" prefix, and the length test demands leading
        // zeros: "2a" is refused, "000000000000002a" is read as 42. Sixteen digits just fill 64
        // bits, so the value cannot overflow.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), action.hash, 16);
        return (text.size() == 16 && ec == std::errc() && end == text.data() + text.size()) ||
               ctx_.Fail("expected a state hash of 16 hexadecimal digits, got \"" + text + "\"");
    }

    bool ReadScene(const Json& item, ScriptAction& action) {
        if (!Required(item, "scene") || !Name(item, "scene", action.scene)) return false;
        PathGuard guard(ctx_, "scene");
        // With no catalogue each nonempty name passes.
        return !scenes_ || scenes_->Find(action.scene) ||
               ctx_.Fail("no scene named \"" + action.scene + "\"");
    }

    LoadContext& ctx_;
    double fps_;
    const SceneCatalog* scenes_;
};

// Fills setup key by key, so a failure can leave it half written; ParseGameScript passes a scratch
// copy for that reason.
bool ReadSetup(const Json& document, const SceneCatalog* scenes, ScriptSetup& setup, LoadContext& ctx) {
    for (const auto& [key, value] : document.items()) {
        PathGuard guard(ctx, key);
        if (key == "actions") continue;
        if (key == "scene") {
            std::string scene;
            if (!Codec<std::string>::Read(value, scene, ctx)) return false;
            if (scenes && !scenes->Find(scene)) return ctx.Fail("no scene named \"" + scene + "\"");
            setup.scene = scene;
        } else if (key == "seed") {
            // The comparison is made in 64 bits before narrowing, so 4294967296 is refused instead
            // of wrapping to 0. The unsigned test turns away negative and fractional numbers
            // first.
            if (!value.is_number_unsigned() || value.get<uint64_t>() > UINT32_MAX)
                return ctx.Fail("expected a seed from 0 to 4294967295, got " + value.dump());
            setup.seed = value.get<uint32_t>();
        } else if (key == "screen") {
            std::vector<int32_t> sides;
            if (!Codec<std::vector<int32_t>>::Read(value, sides, ctx)) return false;
            if (sides.size() != 2 || sides[0] < 1 || sides[1] < 1 || sides[0] > 16384 || sides[1] > 16384)
                return ctx.Fail("expected [width, height] in pixels, got " + value.dump());
            setup.screen = ScreenSize{sides[0], sides[1]};
        } else if (key == "store") {
            if (!value.is_object())
                return ctx.Fail(std::string("expected an object of stored values, got ") + JsonKind(value));
            // Creates the store even when the object is empty, so an empty "store" remains
            // distinct from none at all.
            auto& store = setup.store.emplace();
            for (const auto& [name, stored] : value.items()) {
                PathGuard inner(ctx, name);
                int32_t number = 0;
                if (!Codec<int32_t>::Read(stored, number, ctx)) return false;
                store.emplace_back(name, number);
            }
        } else {
            return ctx.Fail("a script has no key \"" + key +
                            "\"; expected \"actions\" and optionally \"scene\", \"seed\", \"screen\", "
                            "\"store\"");
        }
    }
    // ParseGameScript indexes "actions" right after this returns true, so its presence has to be
    // settled here.
    if (!document.contains("actions")) return ctx.Fail("missing: \"actions\", the list of actions");
    return true;
}

// The reverse lookup of ReadKind, used for writing. A kind without a row in the table would be
// written as "end".
std::string_view KindName(Kind kind) {
    for (const KindInfo& k : Kinds()) {
        if (k.kind == kind) return k.name;
    }
    return "end";
}

}  // namespace

std::string HashText(uint64_t hash) {
    // Sixteen digits and the terminating zero. The padding matters, because ReadHash accepts
    // exactly 16 digits: 42 becomes "000000000000002a".
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

// Writes the keys that ActionReader accepts. The moment comes out as "frame" even if the script
// gave "time", because only the converted frame is kept.
Json ScriptActionJson(const ScriptAction& a) {
    Json out = Json::object();
    out["frame"] = a.frame;
    out["do"] = std::string(KindName(a.kind));
    switch (a.kind) {
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp:
            out["x"] = a.x;
            out["y"] = a.y;
            // Left out at 0, which is also what ReadPointer assumes when the key is absent.
            if (a.pointer != 0) out["pointer"] = a.pointer;
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            out["key"] = std::string(KeyName(a.key));
            break;
        case Kind::Joystick:
            out["object"] = a.object;
            out["horizontal"] = a.horizontal;
            out["vertical"] = a.vertical;
            break;
        case Kind::Call:
            out["object"] = a.object;
            if (!a.component.empty()) out["component"] = a.component;
            out["operation"] = a.operation;
            if (!a.args.empty()) out["args"] = a.args;
            break;
        case Kind::LoadScene:
            out["scene"] = a.scene;
            break;
        case Kind::Dump:
            if (!a.file.empty()) out["file"] = a.file;
            break;
        case Kind::FrameTime:
            out["seconds"] = a.seconds;
            break;
        case Kind::Screen:
            out["width"] = a.screen.width;
            out["height"] = a.screen.height;
            break;
        case Kind::Checkpoint:
            out["hash"] = HashText(a.hash);
            break;
        case Kind::End:
            break;
    }
    return out;
}

bool ParseGameScript(const Json& document, const std::string& file, double fps, const SceneCatalog* scenes,
                     GameScript& script, std::string& error) {
    LoadContext ctx(nullptr, nullptr, file);
    GameScript parsed;
    parsed.file = file;
    const Json* actions = &document;
    // Optional because only the object form has an "actions" step in its paths, yet the guard must
    // stay open past the block below, through the whole loop.
    std::optional<PathGuard> inActions;
    if (document.is_object()) {
        if (!ReadSetup(document, scenes, parsed.setup, ctx)) {
            error = ctx.Error();
            return false;
        }
        actions = &document["actions"];
        inActions.emplace(ctx, "actions");
    }
    if (!actions->is_array()) {
        ctx.Fail(std::string("expected a list of actions, got ") + JsonKind(*actions));
        error = ctx.Error();
        return false;
    }
    ActionReader reader(ctx, fps, scenes);
    for (size_t i = 0; i < actions->size(); ++i) {
        PathGuard guard(ctx, i);
        ScriptAction& action = parsed.actions.emplace_back();
        // Taken while the index guard is open, so the action keeps its place in the document even
        // after the sort moves it.
        action.path = ctx.Path();
        if (!reader.Read((*actions)[i], action)) {
            error = ctx.Error();
            return false;
        }
    }
    // A script may list its actions in any order. The sort is stable, so actions on one frame keep
    // their written order: a down at 10, a move at 5 and an up at 10 become move, down, up.
    std::stable_sort(parsed.actions.begin(), parsed.actions.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.frame < b.frame; });
    // Reached only when each action has been read, so a failed parse leaves the caller's script as
    // it was.
    script = std::move(parsed);
    return true;
}

bool LoadGameScript(const std::string& path, double fps, const SceneCatalog* scenes, GameScript& script,
                    std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the script";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Json document;
    // The path goes along as the name of the source, and the parser fills in error itself when the
    // text is not valid JSON.
    if (!ParseJsonText(text.str(), path, document, error)) return false;
    return ParseGameScript(document, path, fps, scenes, script, error);
}

}  // namespace ff
