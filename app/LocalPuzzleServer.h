#pragma once
// The desktop program's own puzzle server: zendrik-server serving the user's
// bank on a free loopback port, started as a child process and stopped with
// the program. When the program dies without stopping it (SIGKILL
// included), the child sees its parent go, both by the parent-death signal
// and by end-of-file on the pipe of its standard input, and ends too.
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

class TLocalPuzzleServer : public QObject {
    Q_OBJECT
public:
    // AProgram is the zendrik-server to run (see FindProgram).
    explicit TLocalPuzzleServer(const QString& AProgram);
    // Stops the child: end-of-file on its input and SIGTERM, then SIGKILL
    // after a grace period.
    ~TLocalPuzzleServer() override;
    TLocalPuzzleServer(const TLocalPuzzleServer&) = delete;
    TLocalPuzzleServer& operator=(const TLocalPuzzleServer&) = delete;

    // Starts the child and returns at once; the address comes later. Must be
    // called on the thread that lives as long as the child should (the GUI
    // thread): the parent-death signal fires when that thread ends.
    void Start();
    // Waits, painting but taking no input, until the address is known, the
    // child has ended, or AMilliseconds have passed; the address or empty.
    QString WaitForAddress(int AMilliseconds);

    // The base URL read from the child's first line, ending in "/"; empty
    // until then.
    QString Address() const { return FAddress; }
    bool IsRunning() const { return FProcess.state() != QProcess::NotRunning; }
    // Why the child is not serving, in its own words (its first error line,
    // or the reason it could not be started); empty while all is well.
    QString Failure() const;
    qint64 ProcessId() const { return FProcess.processId(); }

    // The options the program starts "serve" with.
    static QStringList ServeArguments();
    // zendrik-server installed beside this program, else the one on PATH;
    // empty when there is none.
    static QString FindProgram();

signals:
    // The address became known, or the child ended without one.
    void Settled();

private:
    void ReadOutput();
    void ReadErrors();

    QString FProgram;
    QProcess FProcess;
    QByteArray FPartialLine;
    QString FAddress;
    QString FFirstError;
    QString FFirstOtherLine;
    QString FStartError;
};
