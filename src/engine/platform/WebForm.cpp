/*
 * Builds a form body of name=value pairs joined by "&", with names and values percent-encoded byte
 * by byte.
 */
#include "engine/platform/WebForm.h"

namespace eng {

std::string WebForm::EncodeComponent(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, so that bytes above 127 give table indexes from 0 to 15: 0xC3 becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0x0F];
        }
    }
    return out;
}

std::string WebForm::Encode() const {
    std::string body;
    for (const auto& [name, value] : fields_) {
        // Empty only before the first field, since even an empty name and value add "=".
        if (!body.empty()) body += '&';
        body += EncodeComponent(name);
        body += '=';
        body += EncodeComponent(value);
    }
    return body;
}

}  // namespace eng
