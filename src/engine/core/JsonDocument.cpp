#include "engine/core/JsonDocument.h"

namespace eng {
namespace {

using json = nlohmann::json;

// Thrown from the parser callback to stop at the first level too deep; caught below.
struct TooDeep {};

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
            out += json(it.key()).dump();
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
    // The callback sees the depth of every value as it opens; nothing is kept from a document
    // that goes too deep.
    const json::parser_callback_t limitDepth = [](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= MAX_JSON_DEPTH) {
            throw TooDeep{};
        }
        return true;
    };
    try {
        result.value = json::parse(text, limitDepth, /*allow_exceptions=*/true, allowComments);
    } catch (const TooDeep&) {
        result.value = nullptr;
        result.error = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
    } catch (const json::parse_error& e) {
        result.value = nullptr;
        result.error = "invalid JSON near byte " + std::to_string(e.byte) + ": " + e.what();
    } catch (const json::exception& e) {
        // out_of_range for numbers beyond a double (1e400), and anything else the parser raises.
        result.value = nullptr;
        result.error = std::string("invalid JSON: ") + e.what();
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
