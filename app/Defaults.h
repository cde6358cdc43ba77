#pragma once
// The publisher's addresses and notice (the reserved .example domain until the
// publisher's own server is known). PuzzleServerBaseURL may be
// overridden by a value of the same name in the settings store.
#ifndef ZENDRIK_DEFAULT_PUZZLE_SERVER
#define ZENDRIK_DEFAULT_PUZZLE_SERVER ""
#endif

namespace Defaults {

// The server downloads and prints go to when the user names none: a
// publisher's build sets it at configure time; empty means the program's own
// local server.
inline constexpr const char* BuildPuzzleServer = ZENDRIK_DEFAULT_PUZZLE_SERVER;

inline constexpr const char* PuzzleServerBaseURL = "https://www.tavlora.example/";
inline constexpr const char* PublisherAddressText = "www.tavlora.example";
inline constexpr const char* CopyrightNotice = "Copyright \u00A9 2026 Tavlora";
inline constexpr const char* ReaderPageURLEnglish = "https://get.adobe.com/reader/";
inline constexpr const char* ReaderPageURLFrench = "https://get.adobe.com/fr/reader/";

} // namespace Defaults
