#pragma once
// The real zendrik-server for tests: commands run to their end, and a
// serving instance on an ephemeral loopback port, stopped by its destructor.
#include <QByteArray>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStringList>
#include <QTimer>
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
    // address line. BaseUrl() is empty when it did not come.
    explicit TServeProcess(const QStringList& AArgs) {
        FProcess.setProcessChannelMode(QProcess::SeparateChannels);
        FProcess.start(ZENDRIK_SERVER, QStringList{"serve", "--listen", "127.0.0.1:0"} + AArgs);
        if (FProcess.waitForStarted() && FProcess.waitForReadyRead(20000) && FProcess.canReadLine())
            FBaseUrl = QString::fromUtf8(FProcess.readLine()).trimmed();
    }
    ~TServeProcess() {
        FProcess.terminate();
        if (!FProcess.waitForFinished(10000)) FProcess.kill();
        FProcess.waitForFinished();
    }

    const QString& BaseUrl() const { return FBaseUrl; }
    // Everything the server wrote to standard output after its address line.
    QString Log() {
        FLog += QString::fromUtf8(FProcess.readAllStandardOutput());
        return FLog;
    }
    bool IsRunning() const { return FProcess.state() == QProcess::Running; }

private:
    QProcess FProcess;
    QString FBaseUrl;
    QString FLog;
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

// One request with the given method, waited for.
inline THttpResult Fetch(QNetworkAccessManager& AManager, const QString& AUrl,
                         const QByteArray& AMethod = "GET") {
    std::unique_ptr<QNetworkReply> reply(
        AManager.sendCustomRequest(QNetworkRequest(QUrl(AUrl, QUrl::StrictMode)), AMethod));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
            reply->rawHeaderPairs()};
}
