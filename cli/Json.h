#pragma once
// Just enough JSON for the tool's one-object-per-line output.
#include <string>
#include <string_view>

// AText as a quoted JSON string. Control characters, quotes and backslashes
// are escaped; bytes that are not valid UTF-8 (a puzzle line may hold any
// bytes, and error messages quote it) become U+FFFD so the output stays valid.
std::string JsonString(std::string_view AText);

// Length of the valid UTF-8 sequence starting at AText[AAt], or 0.
size_t Utf8SequenceLength(std::string_view AText, size_t AAt);
