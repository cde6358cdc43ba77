/*
 * Builds JSON string literals for the tool's output. Quotes, backslashes and control bytes are
 * escaped. A multi-byte character is copied only when Utf8SequenceLength accepts it, and each
 * rejected byte becomes U+FFFD.
 */
#include "Json.h"

size_t Utf8SequenceLength(std::string_view AText, size_t AAt) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(AText[i]); };
    const unsigned char lead = byte(AAt);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // no overlong forms
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is rejected instead of being read past the end.
    if (AAt + length > AText.size()) return 0;
    if (byte(AAt + 1) < low || byte(AAt + 1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(AAt + i) < 0x80 || byte(AAt + i) > 0xBF) return 0;
    return length;
}

std::string JsonString(std::string_view AText) {
    static const char digits[] = "0123456789abcdef";
    std::string json;
    json.reserve(AText.size() + 2);
    json += '"';
    for (size_t i = 0; i < AText.size();) {
        const unsigned char c = static_cast<unsigned char>(AText[i]);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c == '\n') {
            json += "\\n";
        } else if (c == '\r') {
            json += "\\r";
        } else if (c == '\t') {
            json += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            json += "\\u00";
            json += digits[c >> 4];
            json += digits[c & 0xF];
        } else if (c >= 0x80) {
            const size_t length = Utf8SequenceLength(AText, i);
            if (length == 0) {
                json += "\\ufffd";
                // Only the lead byte is replaced, and the bytes after it are examined again. A
                // text ending in E2 82 therefore gives two U+FFFD.
                ++i;
            } else {
                json.append(AText.substr(i, length));
                i += length;
            }
            continue;
        } else {
            json += static_cast<char>(c);
        }
        ++i;
    }
    json += '"';
    return json;
}
