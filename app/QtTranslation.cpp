/*
 * Keeps Qt's French catalogue installed only while French is chosen: FTranslator owns the one
 * installed translator, and resetting it removes it.
 */
#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "Language.h"

void TQtTranslation::Apply(uint8_t ALanguage) {
    if (ALanguage != LanguageFrench) {
        // The translator takes itself out of the application when it goes.
        FTranslator.reset();
        return;
    }
    if (FTranslator) return;
    auto translator = std::make_unique<QTranslator>();
    // A failed load leaves FTranslator empty, so the next French call tries again.
    if (!translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    FTranslator = std::move(translator);
}
