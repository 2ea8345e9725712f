/*
 * Turns progress into JSON text and back, and keeps one such text in a TextStorage beside a cache
 * in memory. Open decodes the text once to fill the cache, which then answers GetInt. SetInt
 * changes the cache, decodes the stored text again, puts its one key into that and hands the
 * result to Save, while Clear saves an empty map. Keys merged in from the stored text do not enter
 * the cache, so reads show what was loaded at open and set through this object.
 */
#include "platform/store/TextProgressStore.hpp"

#include <ctime>
#include <limits>

#include "platform/data/AssetDatabase.hpp"
#include "platform/data/Json.hpp"

namespace ff {

namespace {

constexpr const char* kFormat = "fistfight-progress";
constexpr int kVersion = 1;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

std::string TextProgressStore::Encode(const Values& values) {
    Json document = Json::object();
    document["format"] = kFormat;
    document["version"] = kVersion;
    Json stored = Json::object();
    for (const auto& [key, value] : values)
        stored[key] = value;
    document["values"] = std::move(stored);
    // Keys are the game's own, but a bad byte must never stop a save.
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<TextProgressStore::Values> TextProgressStore::Decode(const std::string& text,
                                                                   std::string& problem) {
    Json document;
    if (!ParseJsonText(text, "the text", document, problem)) return std::nullopt;
    // The object test must come first, as value() throws on other JSON types. A missing key yields
    // null, which differs from kFormat, so it is refused too.
    if (!document.is_object() || document.value("format", Json()) != kFormat) {
        problem = "it is not saved progress of this game";
        return std::nullopt;
    }
    if (document.value("version", Json()) != kVersion) {
        problem = "it is saved progress of an unknown version";
        return std::nullopt;
    }
    const auto stored = document.find("values");
    if (stored == document.end() || !stored->is_object()) {
        problem = "it has no \"values\" object";
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, value] : stored->items()) {
        const bool whole = value.is_number_integer();
        // Unsigned numbers are compared as uint64_t: 18446744073709551615 read as int64_t would
        // turn into -1 and pass. So 2147483647 fits, 2147483648 does not, and -2147483648 takes
        // the signed branch and fits.
        const bool fits = whole && (value.is_number_unsigned()
                                        ? value.get<uint64_t>() <= std::numeric_limits<int32_t>::max()
                                        : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                              value.get<int64_t>() <= std::numeric_limits<int32_t>::max());
        // One bad value refuses the whole text, so Open never starts from part of it.
        if (!fits) {
            problem = "the value of " + Quoted(key) + " is not a 32-bit whole number";
            return std::nullopt;
        }
        values.emplace(key, static_cast<int32_t>(value.get<int64_t>()));
    }
    return values;
}

std::unique_ptr<TextProgressStore> TextProgressStore::Open(TextStorage& storage, std::string name, Log& log) {
    Values values;
    if (const std::optional<std::string> text = storage.Read(name)) {
        std::string problem;
        if (std::optional<Values> decoded = Decode(*text, problem)) {
            values = std::move(*decoded);
        } else {
            std::string aside =
                name + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
            // The time counts whole seconds, so a name can be taken already: after
            // "save.corrupt-1000" the loop tries "save.corrupt-1000-2", then
            // "save.corrupt-1000-3", and no earlier copy is overwritten.
            for (int n = 2; storage.Read(aside); ++n)
                aside = name + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr))) +
                        "-" + std::to_string(n);
            // The copy must succeed before the original is replaced below, or the only text would
            // be lost.
            if (!storage.Write(aside, *text)) {
                log.Error("Saved progress " + Quoted(name) + " is damaged (" + problem +
                          ") and cannot be kept aside (the storage refused the copy)");
                return nullptr;
            }
            log.Error("Saved progress " + Quoted(name) + " was damaged (" + problem + "); kept it as " +
                      Quoted(aside) + " and started with empty progress");
            // Replaced at once; otherwise another Open before the first save would find the same
            // damaged text and set aside one more copy.
            if (!storage.Write(name, Encode({}))) {
                log.Error("Cannot replace the damaged saved progress " + Quoted(name));
                return nullptr;
            }
        }
    }
    return std::make_unique<TextProgressStore>(OpenToken{}, storage, std::move(name), log, std::move(values));
}

// Public because make_unique has to reach it; the private OpenToken keeps other callers going
// through Open.
TextProgressStore::TextProgressStore(OpenToken, TextStorage& storage, std::string name, Log& log,
                                     Values values)
    : storage_(storage), name_(std::move(name)), log_(log), cache_(std::move(values)) {}

int32_t TextProgressStore::GetInt(std::string_view key) const {
    const auto it = cache_.find(key);
    return it == cache_.end() ? 0 : it->second;
}

void TextProgressStore::SetInt(std::string_view key, int32_t value) {
    cache_.insert_or_assign(std::string(key), value);
    // Like a row written in a database: only this key changes in what is stored.
    Values stored = cache_;
    if (const std::optional<std::string> text = storage_.Read(name_)) {
        std::string problem;
        // When nothing stored can be decoded, the copy of the whole cache is written instead.
        if (std::optional<Values> current = Decode(*text, problem)) stored = std::move(*current);
    }
    // Say the cache holds Money 100 while the stored text has Money 120 and Wins 3: setting Wins
    // to 4 stores Money 120 and Wins 4.
    stored.insert_or_assign(std::string(key), value);
    Save(stored, "Cannot save progress key " + Quoted(key));
}

void TextProgressStore::Clear() {
    cache_.clear();
    // No merge here, so keys another page has stored go as well.
    Save({}, "Cannot clear the saved progress " + Quoted(name_));
}

void TextProgressStore::Save(const Values& values, std::string_view failure) {
    // The game has no failure path: the value stays in the cache for this run.
    if (storage_.Write(name_, Encode(values))) return;
    // Stays set even if a later write succeeds.
    writesRefused_ = true;
    log_.Error(std::string(failure) + " (the storage refused the write)");
}

}  // namespace ff
