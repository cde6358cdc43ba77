/*
 * Start runs once, from the constructor, and its result drives both IsRunning and whether the
 * destructor stops the server. Each failing step records its reason through Fail, so Error
 * explains a false IsRunning. Every PostgreSQL tool runs through Run, using the bin folder of the
 * last install folder by name, and under runuser when the process is root.
 */
#pragma once
// A throwaway PostgreSQL cluster for one test: made with initdb in a
// temporary folder, listening on 127.0.0.1 at a free port, stopped and
// removed by the destructor. Run as the postgres user when we are root, as
// the server refuses to run as root.
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

class TPostgreSQLCluster {
public:
    TPostgreSQLCluster() { FStarted = Start(); }
    ~TPostgreSQLCluster() {
        // Immediate mode skips a clean shutdown; the data folder goes away with the temporary
        // folder anyway.
        if (FStarted) Run("pg_ctl", {"-D", Data(), "-m", "immediate", "-w", "stop"});
    }

    bool IsRunning() const { return FStarted; }
    // Stops the server, dropping every connection, and starts it again.
    bool Restart() { return Run("pg_ctl", {"-D", Data(), "-m", "fast", "-w", "restart"}); }
    const QString& Error() const { return FError; }
    int Port() const { return FPort; }
    QString Url() const { return QString("postgresql://postgres@127.0.0.1:%1/postgres").arg(FPort); }

private:
    bool Start() {
        if (!FDir.isValid()) return Fail("no temporary folder");
        // entryList sorts by name, so back() is the last version folder by name.
        const QStringList versions = QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (versions.isEmpty()) return Fail("PostgreSQL is not installed under /usr/lib/postgresql");
        FBin = "/usr/lib/postgresql/" + versions.back() + "/bin/";
        // As root, the tools run as postgres and need to write in the temporary folder, so the
        // folder is handed to that user first.
        if (geteuid() == 0) {
            const passwd* user = getpwnam("postgres");
            if (!user || chown(FDir.path().toLocal8Bit().constData(), user->pw_uid, user->pw_gid) != 0)
                return Fail("cannot hand the folder to the postgres user");
        }
        FPort = FreePort();
        // Trust authentication lets Url() connect as postgres with no password; --no-sync here and
        // fsync=off at start give up durability for speed.
        if (!Run("initdb", {"-D", Data(), "-A", "trust", "-U", "postgres", "-E", "UTF8", "--no-sync"}))
            return false;
        // -k puts the Unix socket in the temporary folder rather than the system's socket folder.
        const QString options =
            QString("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off").arg(FPort).arg(FDir.path());
        return Run("pg_ctl", {"-D", Data(), "-l", FDir.filePath("server.log"), "-o", options, "-w", "start"});
    }

    QString Data() const { return FDir.filePath("data"); }

    static int FreePort() {
        QTcpServer probe;
        // Port 0 lets the system pick a free port; the probe closes when it goes out of scope,
        // leaving the number for PostgreSQL to take.
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    bool Run(const QString& ATool, const QStringList& AArgs) {
        QProcess process;
        // Merged channels put both streams into the failure text; each tool gets up to 120 s.
        process.setProcessChannelMode(QProcess::MergedChannels);
        if (geteuid() == 0)
            process.start("runuser", QStringList{"-u", "postgres", "--", FBin + ATool} + AArgs);
        else
            process.start(FBin + ATool, AArgs);
        if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
            process.exitCode() == 0)
            return true;
        return Fail(ATool + " failed: " + QString::fromLocal8Bit(process.readAll()));
    }

    bool Fail(const QString& AError) {
        FError = AError;
        return false;
    }

    QTemporaryDir FDir;
    QString FBin;
    int FPort = 0;
    bool FStarted = false;
    QString FError;
};
