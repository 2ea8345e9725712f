/*
 * Turns the page's query into the argument list that the desktop's option parser reads, so both
 * share one set of checks. Pairs are split at '&' and at the first '=' before decoding, which lets
 * an escaped separator stay part of a value. Settings gather in a local WebOptions that replaces
 * the caller's only when everything parsed, so a failure leaves the caller's untouched.
 */
#include "app/web/WebOptions.hpp"

#include <vector>

namespace ff {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// application/x-www-form-urlencoded: '+' is a space, %XX a byte; a broken escape stays as written.
std::string Decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // For example, %46 gives 4 * 16 + 6 = 70, the letter F; the loop then skips both
            // digits.
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

bool ParseWebQuery(std::string_view query, WebOptions& options, std::string& error) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    std::vector<std::string> arguments{"fistfight"};
    WebOptions parsed;
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // Without the npos case, amp + 1 would wrap to 0 and the last pair would be read forever.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        const std::string key = Decode(pair.substr(0, eq));
        const std::string value = eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
        if (key == "scene") {
            arguments.insert(arguments.end(), {"--scene", value});
        } else if (key == "mute" || key == "reset-progress" || key == "show-fps" || key == "cheats") {
            // The value is dropped, so ?mute=0 mutes just as ?mute does.
            arguments.push_back("--" + key);
        } else if (key == "fps") {
            int fps = 0;
            // Starting at 1 keeps out 0, which fixedStepFps reserves for real time.
            if (!ParseInt(value, 1, 1000, fps)) {
                error = "?fps= expects a whole number from 1 to 1000, got \"" + value + "\"";
                return false;
            }
            parsed.fixedStepFps = fps;
        } else {
            parsed.ignored += (parsed.ignored.empty() ? "" : ", ") + key;
        }
    }
    // These pointers lead into the strings of arguments, which must not change until the parser
    // returns.
    std::vector<const char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(a.c_str());
    std::string parseError;
    if (ParseAppOptions(static_cast<int>(argv.size()), argv.data(), parsed.app, parseError) !=
        ParseOutcome::Run) {
        // The desktop's words name flags; the page's are query keys.
        if (parseError.rfind("--", 0) == 0) parseError = "?" + parseError.substr(2);
        error = parseError;
        return false;
    }
    options = std::move(parsed);
    return true;
}

}  // namespace ff
