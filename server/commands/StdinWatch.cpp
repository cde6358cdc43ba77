#include "StdinWatch.h"

#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>

std::unique_ptr<QSocketNotifier> QuitOnStdinEof() {
    auto notifier = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    QSocketNotifier* watch = notifier.get();
    QObject::connect(watch, &QSocketNotifier::activated, QCoreApplication::instance(), [watch] {
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got > 0 || (got < 0 && (errno == EINTR || errno == EAGAIN))) return;
        // End-of-file or a broken descriptor: nobody is left to serve.
        watch->setEnabled(false);
        QCoreApplication::quit();
    });
    return notifier;
}
