#pragma once
// A real zendrik-server on an ephemeral loopback port with a bank of its own
// in a temporary folder, stopped when the object goes.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct THttpResult {
    int Status = 0;
    QByteArray ContentType;
    QByteArray ContentDisposition;
    QByteArray Body;
};

class TServerProcess {
public:
    TServerProcess();
    ~TServerProcess();

    // Runs a command such as fill on the same bank; true when it succeeded.
    bool RunOnBank(const QStringList& AArguments);
    // Starts serving with AOptions added; true once it listens.
    bool Start(const QStringList& AOptions = {});

    QString BaseUrl() const { return FBaseUrl; }
    // A GET of BaseUrl() + ATarget, waited for.
    THttpResult Get(const QString& ATarget) const;
    // Waits until ACount more lines of the request log hold AText; false
    // when they do not come within a minute.
    bool WaitForLog(const QString& AText, int ACount);

private:
    QTemporaryDir FDir;
    QProcess FServer;
    QString FBaseUrl;
};
