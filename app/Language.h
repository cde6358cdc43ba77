#pragma once
// The two languages of the user interface: level names and the texts used
// before any language has been applied. Every caption itself is set in
// TForm1::ApplyLanguage (Language.cpp).
#include <QString>
#include <cstdint>

inline constexpr uint8_t LanguageEnglish = 0;
inline constexpr uint8_t LanguageFrench = 1;

// The name of level 0..3 (4 is "Unknown"); a language other than French
// reads as English, a level out of range as unknown.
QString LevelName(uint8_t ALanguage, int ALevel);

// The store error in English, for a failure before any language is applied.
QString DefaultSaveErrorText();
