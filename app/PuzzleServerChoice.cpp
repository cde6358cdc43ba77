/*
 * Decides where downloads and prints go: the environment variable first, then the stored key (a
 * stored empty value included), then the build's default, with an empty result meaning the
 * program's own local server. That server sits in one static pointer shared by the start, stop,
 * process-id and request functions. StartLocal creates and starts it at most once, and after
 * StopLocalPuzzleServer's reset a later request starts a new one.
 */
#include "PuzzleServerChoice.h"

#include <QCoreApplication>
#include <memory>

#include "Defaults.h"
#include "LocalPuzzleServer.h"
#include "Settings.h"
#include "model/Exceptions.h"

namespace {

std::unique_ptr<TLocalPuzzleServer>& Local() {
    static std::unique_ptr<TLocalPuzzleServer> server;
    return server;
}

TPuzzleServerTexts& Texts() {
    static TPuzzleServerTexts texts;
    return texts;
}

QString WithSlash(const QString& AUrl) {
    return AUrl.endsWith('/') ? AUrl : AUrl + '/';
}

void StartLocal() {
    if (Local()) return;
    Local() = std::make_unique<TLocalPuzzleServer>(TLocalPuzzleServer::FindProgram());
    Local()->Start();
}

} // namespace

QString ChosenPuzzleServer() {
    const QString variable = qEnvironmentVariable(PuzzleServerVariable);
    if (!variable.isEmpty()) return WithSlash(variable);
    const std::unique_ptr<QSettings> store = OpenSettings();
    // contains tells a stored empty value, which picks this computer, from no stored value, which
    // falls back to the build's default.
    const QString chosen = store->contains(PuzzleServerKey) ? store->value(PuzzleServerKey).toString()
                                                            : QString::fromUtf8(Defaults::BuildPuzzleServer);
    return chosen.isEmpty() ? QString() : WithSlash(chosen);
}

void StartLocalPuzzleServerIfChosen() {
    if (ChosenPuzzleServer().isEmpty()) StartLocal();
}

void StopLocalPuzzleServer() {
    Local().reset();
}

qint64 LocalPuzzleServerProcessId() {
    return Local() ? Local()->ProcessId() : 0;
}

QString PuzzleServerForRequests() {
    const QString chosen = ChosenPuzzleServer();
    if (!chosen.isEmpty()) return chosen;
    StartLocal();
    TLocalPuzzleServer& local = *Local();
    const QString address = local.WaitForAddress(LocalServerWait);
    if (!address.isEmpty() && local.IsRunning()) return address;
    const QString failure = local.Failure();
    // An empty Failure means the process started but gave no address in time; with LocalServerWait
    // at 5000 the text says 5 seconds.
    const QString text =
        failure.isEmpty() ? Texts().NoAnswer.arg(LocalServerWait / 1000) : Texts().NotStarted.arg(failure);
    throw Exception((text + "\n\n" + Texts().WhereToSet).toStdString());
}

void SetPuzzleServerTexts(const TPuzzleServerTexts& ATexts) {
    Texts() = ATexts;
}
