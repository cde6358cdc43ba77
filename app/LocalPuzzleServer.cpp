#include "LocalPuzzleServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace {

// Long enough for the stock keeper to finish the attempt it is on and the
// bank to close; a server that takes longer is killed.
constexpr int kStopGrace = 3000;

// Seconds a download may spend making a puzzle the bank lacks; the
// download's own time-out (30 s) stays well above it.
constexpr int kMakeOnDemandSeconds = 5;

const char kServerName[] = "zendrik-server";

} // namespace

TLocalPuzzleServer::TLocalPuzzleServer(const QString& AProgram) : FProgram(AProgram) {
    connect(&FProcess, &QProcess::readyReadStandardOutput, this, &TLocalPuzzleServer::ReadOutput);
    connect(&FProcess, &QProcess::readyReadStandardError, this, &TLocalPuzzleServer::ReadErrors);
    connect(&FProcess, &QProcess::finished, this, [this] {
        ReadOutput();
        ReadErrors();
        emit Settled();
    });
    connect(&FProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError AError) {
        if (AError != QProcess::FailedToStart) return;
        FStartError = FProcess.errorString();
        emit Settled();
    });
}

TLocalPuzzleServer::~TLocalPuzzleServer() {
    if (FProcess.state() == QProcess::NotRunning) return;
    disconnect(&FProcess, nullptr, this, nullptr);
    FProcess.closeWriteChannel();
    FProcess.terminate();
    if (!FProcess.waitForFinished(kStopGrace)) {
        FProcess.kill();
        FProcess.waitForFinished(kStopGrace);
    }
}

QStringList TLocalPuzzleServer::ServeArguments() {
    return {"serve",
            "--listen",
            "127.0.0.1:0",
            "--make-on-demand",
            QString::number(kMakeOnDemandSeconds),
            "--exit-on-stdin-eof"};
}

QString TLocalPuzzleServer::FindProgram() {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(kServerName);
    const QFileInfo info(beside);
    if (info.isFile() && info.isExecutable()) return beside;
    return QStandardPaths::findExecutable(kServerName);
}

void TLocalPuzzleServer::Start() {
    if (FProgram.isEmpty()) {
        FStartError = QString("%1 was found neither beside this program nor on the PATH").arg(kServerName);
        emit Settled();
        return;
    }
#ifdef Q_OS_LINUX
    const pid_t parent = getpid();
    FProcess.setChildProcessModifier([parent] {
        // Runs in the child between fork and exec. The signal is tied to the
        // thread that forked, hence the GUI thread; and the parent may have
        // died before the signal was armed, which only getppid() shows.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
    });
#endif
    // Standard input stays a pipe from this process: its end-of-file is the
    // child's second way to notice that the program is gone.
    FProcess.start(FProgram, ServeArguments(), QIODevice::ReadWrite);
}

QString TLocalPuzzleServer::WaitForAddress(int AMilliseconds) {
    if (!FAddress.isEmpty() || FProcess.state() == QProcess::NotRunning) return FAddress;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &TLocalPuzzleServer::Settled, &loop, &QEventLoop::quit);
    timer.start(AMilliseconds);
    if (FAddress.isEmpty() && FProcess.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return FAddress;
}

QString TLocalPuzzleServer::Failure() const {
    if (!FStartError.isEmpty()) return FStartError;
    if (FProcess.state() != QProcess::NotRunning) return {};
    if (!FFirstError.isEmpty()) return FFirstError;
    if (!FFirstOtherLine.isEmpty()) return FFirstOtherLine;
    if (FProcess.exitStatus() == QProcess::CrashExit) return QString("%1 ended by a signal").arg(kServerName);
    return QString("%1 ended with status %2").arg(kServerName).arg(FProcess.exitCode());
}

void TLocalPuzzleServer::ReadOutput() {
    // Everything is read, so that a full pipe never stalls the server; only
    // the first line, the address, is kept.
    const QByteArray text = FProcess.readAllStandardOutput();
    if (!FAddress.isEmpty()) return;
    FPartialLine += text;
    const qsizetype end = FPartialLine.indexOf('\n');
    if (end < 0) return;
    const QString line = QString::fromUtf8(FPartialLine.left(end)).trimmed();
    FPartialLine.clear();
    if (line.startsWith("http://")) {
        FAddress = line.endsWith('/') ? line : line + '/';
        emit Settled();
    }
}

void TLocalPuzzleServer::ReadErrors() {
    const QByteArray text = FProcess.readAllStandardError();
    if (!FFirstError.isEmpty()) return;
    // Qt may warn before the server says what went wrong: its own lines
    // start with its name.
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (FFirstOtherLine.isEmpty()) FFirstOtherLine = line;
        if (line.startsWith(kServerName)) {
            FFirstError = line;
            return;
        }
    }
}
