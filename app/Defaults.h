#pragma once
// The publisher's addresses and notice. PuzzleServerBaseURL may be
// overridden by a value of the same name in the settings store.
namespace Defaults {

inline constexpr const char* PuzzleServerBaseURL = "https://www.tavlora.com/";
inline constexpr const char* PublisherAddressText = "www.tavlora.com";
inline constexpr const char* CopyrightNotice = "Copyright \u00A9 2026 Tavlora";
inline constexpr const char* ReaderPageURLEnglish = "https://get.adobe.com/reader/";
inline constexpr const char* ReaderPageURLFrench = "https://get.adobe.com/fr/reader/";

} // namespace Defaults
