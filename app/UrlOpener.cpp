#include "UrlOpener.h"

#include <QDesktopServices>

namespace {

TUrlOpener& CurrentOpener() {
    static TUrlOpener opener;
    return opener;
}

} // namespace

void OpenUrl(const QUrl& AUrl) {
    if (CurrentOpener())
        CurrentOpener()(AUrl);
    else
        QDesktopServices::openUrl(AUrl); // its answer is not checked: nothing to tell the user
}

void SetUrlOpener(TUrlOpener AOpener) { CurrentOpener() = std::move(AOpener); }

bool HasUrlOpenerOverride() { return static_cast<bool>(CurrentOpener()); }
