#pragma once
// The real zendrik-server for tests: commands run to their end, and a
// serving instance on an ephemeral loopback port, stopped by its destructor.
#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

struct TCommandRun {
    int Status = -1;
    QString Out;
    QString Err;
};

// Runs zendrik-server with AArgs (and AInput on standard input) to its end.
inline TCommandRun RunServerCommand(const QStringList& AArgs, const QByteArray& AInput = {}) {
    QProcess process;
    process.start(ZENDRIK_SERVER, AArgs);
    process.waitForStarted();
    process.write(AInput);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class TServeProcess {
public:
    // Starts "serve" on 127.0.0.1 port 0 with AArgs added, and waits for the
    // address line. BaseUrl() is empty when it did not come. Standard output
    // goes to a file: a pipe nobody reads would stall the server once full.
    // AInChild, when given, runs in the child before the server starts (to
    // set a resource limit, say).
    explicit TServeProcess(const QStringList& AArgs, const std::function<void()>& AInChild = {}) {
        FProcess.setStandardOutputFile(FDir.filePath("out.log"));
        if (AInChild) FProcess.setChildProcessModifier(AInChild);
        FProcess.start(ZENDRIK_SERVER, QStringList{"serve", "--listen", "127.0.0.1:0"} + AArgs);
        QFile out(FDir.filePath("out.log"));
        for (int wait = 0; wait < 400 && FProcess.waitForStarted(); ++wait) {
            if (out.isOpen() || out.open(QIODevice::ReadOnly)) {
                const QByteArray head = out.readAll();
                out.seek(0);
                if (head.contains('\n')) {
                    FBaseUrl = QString::fromUtf8(head.left(head.indexOf('\n')));
                    break;
                }
            }
            if (FProcess.waitForFinished(50)) break;
        }
    }
    ~TServeProcess() {
        FProcess.terminate();
        if (!FProcess.waitForFinished(10000)) FProcess.kill();
        FProcess.waitForFinished();
    }

    const QString& BaseUrl() const { return FBaseUrl; }
    // Everything the server wrote to standard output so far.
    QString Log() const {
        QFile out(FDir.filePath("out.log"));
        return out.open(QIODevice::ReadOnly) ? QString::fromUtf8(out.readAll()) : QString();
    }
    bool IsRunning() const { return FProcess.state() == QProcess::Running; }
    // End-of-file on the server's standard input, as when its parent dies.
    void CloseInput() { FProcess.closeWriteChannel(); }
    // The exit status once it ended within AMilliseconds, else -1.
    int WaitForExit(int AMilliseconds) {
        if (!FProcess.waitForFinished(AMilliseconds) || FProcess.exitStatus() != QProcess::NormalExit) return -1;
        return FProcess.exitCode();
    }
    qint64 ProcessId() const { return FProcess.processId(); }

private:
    QTemporaryDir FDir;
    QProcess FProcess;
    QString FBaseUrl;
};

struct THttpResult {
    int Status = 0;
    QByteArray Body;
    QList<QNetworkReply::RawHeaderPair> Headers;

    QByteArray Header(const QByteArray& AName) const {
        for (const auto& [name, value] : Headers)
            if (name.compare(AName, Qt::CaseInsensitive) == 0) return value;
        return {};
    }
};

// One request with the given method (and body), waited for. Status 0 means
// no HTTP reply came.
inline THttpResult Fetch(QNetworkAccessManager& AManager, const QString& AUrl,
                         const QByteArray& AMethod = "GET", const QByteArray& ABody = {}) {
    QNetworkRequest request(QUrl(AUrl, QUrl::StrictMode));
    if (!ABody.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    std::unique_ptr<QNetworkReply> reply(AManager.sendCustomRequest(request, AMethod, ABody));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
            reply->rawHeaderPairs()};
}
