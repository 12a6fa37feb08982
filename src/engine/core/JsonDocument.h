#pragma once

// The one way the engine parses a JSON document it did not write itself (scenes, templates,
// materials, animations, replays, the preference file). Every such file is untrusted: it is
// bounded in size and nesting before anything walks it recursively, and every failure of the
// parser (syntax, a number too large for a double such as 1e400, too deep) comes back as text
// for the caller's own error type, which names the file.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

// A document larger than this is refused unread (bytes). The shipped files are a few KB.
inline constexpr std::size_t MAX_JSON_DOCUMENT_BYTES = 16u * 1024u * 1024u;
// Objects and lists nest at most this deep; the shipped files nest 8 deep at most.
inline constexpr int MAX_JSON_DEPTH = 64;
// Error texts quote at most this many characters of a bad value.
inline constexpr std::size_t MAX_QUOTED_CHARS = 200;

struct JsonParseResult {
    nlohmann::json value;
    // Empty on success, else why the text is not a usable document ("invalid JSON near byte
    // 12: ...", "nested deeper than 64", "larger than 16777216 bytes").
    std::string error;
    bool ok() const { return error.empty(); }
};

// Parses `text` as one JSON document; `allowComments` accepts // and /* */ comments.
// Never throws for bad text.
JsonParseResult ParseJsonDocument(std::string_view text, bool allowComments = false);

// At most MAX_QUOTED_CHARS characters of `value` written as JSON, with "..." when cut. Safe on
// values of any size or depth: it stops writing once the budget is spent.
std::string QuoteJson(const nlohmann::json& value, std::size_t maxChars = MAX_QUOTED_CHARS);

// At most MAX_QUOTED_CHARS characters of a name or text taken from a file (a key, an id, a
// path), with "..." when cut, for error texts. Cuts on a UTF-8 character boundary.
std::string ClipText(std::string_view text, std::size_t maxChars = MAX_QUOTED_CHARS);

}  // namespace eng
