/*
 * Runs the real server as a child process, with its bank file in the object's own temporary
 * folder. RunOnBank runs one-off commands such as fill against that file, while Start launches
 * serve on a loopback port chosen by the system and takes the announced address from its first
 * output line. Get then sends blocking requests to that address, and WaitForLog reads further
 * output lines. Start and WaitForLog read the same output stream, so each line is consumed once.
 */
#include "ServerProcess.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

TServerProcess::TServerProcess() = default;

// The server is asked to stop first; it is killed only if it has not exited within ten seconds.
TServerProcess::~TServerProcess() {
    if (FServer.state() == QProcess::NotRunning) return;
    FServer.terminate();
    if (!FServer.waitForFinished(10000)) FServer.kill();
    FServer.waitForFinished(10000);
}

bool TServerProcess::RunOnBank(const QStringList& AArguments) {
    QProcess command;
    command.start(ZENDRIK_SERVER, AArguments + QStringList{"--database", FDir.filePath("bank.sqlite")});
    return command.waitForFinished(120000) && command.exitStatus() == QProcess::NormalExit &&
           command.exitCode() == 0;
}

bool TServerProcess::Start(const QStringList& AOptions) {
    // Port 0 lets the system pick a free port, which the server reports on its first line.
    FServer.start(ZENDRIK_SERVER, QStringList{"serve", "--listen", "127.0.0.1:0", "--stock", "0",
                                              "--database", FDir.filePath("bank.sqlite")} +
                                      AOptions);
    // The first line on standard output is the address it listens on.
    while (!FServer.canReadLine())
        if (!FServer.waitForReadyRead(30000)) return false;
    FBaseUrl = QString::fromUtf8(FServer.readLine()).trimmed();
    // Any other first line, such as an error message, makes Start fail.
    return FBaseUrl.startsWith("http://127.0.0.1:");
}

THttpResult TServerProcess::Get(const QString& ATarget) const {
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(FBaseUrl + ATarget)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // After a minute the loop ends even if the reply is unfinished; the status then reads as 0.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    THttpResult result;
    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.ContentType = reply->rawHeader("Content-Type");
    result.ContentDisposition = reply->rawHeader("Content-Disposition");
    result.Body = reply->readAll();
    reply->deleteLater();
    return result;
}

bool TServerProcess::WaitForLog(const QString& AText, int ACount) {
    int seen = 0;
    while (seen < ACount) {
        while (!FServer.canReadLine())
            if (!FServer.waitForReadyRead(60000)) return false;
        // Each read line is consumed, so only lines written after earlier reads are counted, and
        // each matching line counts once.
        if (QString::fromUtf8(FServer.readLine()).contains(AText)) ++seen;
    }
    return true;
}
