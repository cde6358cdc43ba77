#pragma once
// Opens a web address in the user's browser. Tests replace the opener to
// capture the address instead of starting a browser.
#include <QUrl>
#include <functional>

using TUrlOpener = std::function<void(const QUrl&)>;

void OpenUrl(const QUrl& AUrl);
// An empty opener restores the browser.
void SetUrlOpener(TUrlOpener AOpener);
// True while a test's opener stands in for the browser.
bool HasUrlOpenerOverride();
