#include "engine/core/JsonDocument.h"

namespace eng {
namespace {

using json = nlohmann::json;

// True when `text` opens more than MAX_JSON_DEPTH objects and lists inside each other.
// Strings, and comments when allowed, are skipped exactly as the parser skips them, so for
// any text the parser accepts this is its nesting; text it refuses gets the parser's error.
// (A depth check in a parser callback would cost the parser a scan of the enclosing list
// after every object: quadratic, minutes for a 16 MB list of small objects.)
bool NestedTooDeep(std::string_view text, bool comments) {
    int depth = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < n && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
        } else if (comments && c == '/' && i + 1 < n && text[i + 1] == '/') {
            // A line comment ends at a line break or a NUL, as in the parser's lexer.
            while (i < n && text[i] != '\n' && text[i] != '\r' && text[i] != '\0')
                ++i;
        } else if (comments && c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            if (end == std::string_view::npos) return false;  // unclosed: the parser refuses it
            i = end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_JSON_DEPTH) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// A parser message keeps its position and reason and at most this much of the bad token.
constexpr std::size_t MAX_ERROR_CHARS = 2 * MAX_QUOTED_CHARS + 200;

// Writes a value into `out` until `budget` characters are spent. Depth is bounded by the
// parser for parsed documents; the explicit limit keeps hand-built values safe too.
void QuoteInto(const json& v, std::string& out, std::size_t budget, int depth) {
    if (out.size() >= budget) return;
    if (depth > MAX_JSON_DEPTH) {
        out += "...";
        return;
    }
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end() && out.size() < budget; ++it) {
            if (!first) out += ", ";
            first = false;
            out += json(it.key()).dump(-1, ' ', false, json::error_handler_t::replace);
            out += ": ";
            QuoteInto(it.value(), out, budget, depth + 1);
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        bool first = true;
        for (auto it = v.begin(); it != v.end() && out.size() < budget; ++it) {
            if (!first) out += ", ";
            first = false;
            QuoteInto(*it, out, budget, depth + 1);
        }
        out += ']';
    } else if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // Long strings are cut before escaping so a 16 MB string costs only the budget.
        out += json(s.substr(0, budget)).dump(-1, ' ', false, json::error_handler_t::replace);
    } else {
        out += v.dump();
    }
}

}  // namespace

JsonParseResult ParseJsonDocument(std::string_view text, bool allowComments) {
    JsonParseResult result;
    if (text.size() > MAX_JSON_DOCUMENT_BYTES) {
        result.error = "larger than " + std::to_string(MAX_JSON_DOCUMENT_BYTES) + " bytes";
        return result;
    }
    // Depth first: nothing walks a document too deep, not even the parser's own DOM builder.
    if (NestedTooDeep(text, allowComments)) {
        result.error = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return result;
    }
    try {
        result.value = json::parse(text, nullptr, /*allow_exceptions=*/true, allowComments);
    } catch (const json::parse_error& e) {
        result.value = nullptr;
        result.error = "invalid JSON near byte " + std::to_string(e.byte) + ": " + e.what();
    } catch (const json::exception& e) {
        // out_of_range for numbers beyond a double (1e400), and anything else the parser raises.
        result.value = nullptr;
        result.error = std::string("invalid JSON: ") + e.what();
    }
    // nlohmann quotes the whole offending token, which may be a megabyte-long string.
    if (result.error.size() > MAX_ERROR_CHARS) {
        std::size_t cut = MAX_ERROR_CHARS;
        while (cut > 0 && (static_cast<unsigned char>(result.error[cut]) & 0xC0) == 0x80)
            --cut;  // never split a UTF-8 sequence
        result.error.resize(cut);
        result.error += "...";
    }
    return result;
}

std::string QuoteJson(const json& value, std::size_t maxChars) {
    std::string out;
    QuoteInto(value, out, maxChars, 0);
    if (out.size() > maxChars) {
        out.resize(maxChars);
        out += "...";
    }
    return out;
}

std::string ClipText(std::string_view text, std::size_t maxChars) {
    if (text.size() <= maxChars) return std::string(text);
    std::size_t cut = maxChars;
    // Never split a multi-byte character: step back over continuation bytes (10xxxxxx).
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

}  // namespace eng
