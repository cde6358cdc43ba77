#pragma once
// Qt's own texts (the edit boxes' context menus, the standard dialogs) in the
// program's language, from the translations Qt ships.
#include <QTranslator>
#include <cstdint>
#include <memory>

class TQtTranslation {
public:
    // French installs Qt's French catalogue, any other language removes it.
    // Where the catalogue is not installed, Qt's texts stay English.
    void Apply(uint8_t ALanguage);

private:
    std::unique_ptr<QTranslator> FTranslator; // installed while set
};
