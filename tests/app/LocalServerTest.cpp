// The program's own puzzle server as a child process: started in the
// background, its address read, its failures told in its own words, and
// gone when it is stopped.
#include <signal.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/LocalPuzzleServer.h"
#include "app/PuzzleDownload.h"
#include "app/PuzzleServerChoice.h"
#include "app/Settings.h"
#include "model/Exceptions.h"
#include "model/Table.h"

namespace {

bool ProcessGone(qint64 APid) {
    return QTest::qWaitFor([APid] { return kill(static_cast<pid_t>(APid), 0) != 0; }, 2000);
}

class LocalServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        // The child's bank goes here, never to the user's.
        FOldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", FDir.filePath("data").toUtf8());
        qunsetenv(PuzzleServerVariable);
        SetSettingsFile(FDir.filePath("settings.ini"));
    }
    void TearDown() override {
        StopLocalPuzzleServer();
        SetSettingsFile({});
        qputenv("XDG_DATA_HOME", FOldData);
    }

    // A stand-in program with AScript as its body.
    QString Script(const char* AName, const QByteArray& AScript) {
        const QString path = FDir.filePath(AName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + AScript);
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir FDir;
    QByteArray FOldData;
};

TEST_F(LocalServerTest, ServesADownloadAndIsGoneOnceStopped) {
    auto server = std::make_unique<TLocalPuzzleServer>(ZENDRIK_SERVER);
    server->Start();
    const QString address = server->WaitForAddress(20000);
    ASSERT_TRUE(address.startsWith("http://127.0.0.1:")) << server->Failure().toStdString();
    EXPECT_TRUE(address.endsWith('/'));
    // A fresh bank: the puzzle is made for the request or by the stock.
    TSU99Table root;
    EXPECT_EQ(DownloadPuzzle(root, 0, address, "none", "%1", nullptr), TDownloadResult::Loaded);
    EXPECT_EQ(root.ColCount() * root.RowCount() - root.EmptyCellCount() > 0, true);
    const qint64 pid = server->ProcessId();
    ASSERT_GT(pid, 0);
    server.reset();
    EXPECT_TRUE(ProcessGone(pid));
}

TEST_F(LocalServerTest, AServerThatIsNotThereIsToldInItsOwnWords) {
    struct TCase {
        const char* Name;
        QByteArray Script; // empty: no program at all
        int Wait;
        QString Failure;
    };
    const TCase cases[] = {
        {"missing", {}, 1000, "zendrik-server was found neither beside this program nor on the PATH"},
        {"broken-bank",
         "echo 'QSqlDatabase: a warning of Qt first' >&2\n"
         "echo 'zendrik-server serve: cannot open the bank /x/bank.sqlite: out of memory' >&2\nexit 1\n",
         5000, "zendrik-server serve: cannot open the bank /x/bank.sqlite: out of memory"},
        {"silent-exit", "exit 3\n", 5000, "zendrik-server ended with status 3"},
        // Still starting when the wait ends: no failure yet, no address.
        {"slow", "exec sleep 30\n", 300, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLocalPuzzleServer server(c.Script.isEmpty() ? QString() : Script(c.Name, c.Script));
        server.Start();
        EXPECT_EQ(server.WaitForAddress(c.Wait), QString());
        EXPECT_EQ(server.Failure(), c.Failure);
    }
}

TEST_F(LocalServerTest, RequestsUseTheNamedServerElseStartTheLocalOne) {
    OpenSettings()->setValue(PuzzleServerKey, "http://127.0.0.1:9/named");
    EXPECT_EQ(PuzzleServerForRequests(), "http://127.0.0.1:9/named/");
    EXPECT_EQ(LocalPuzzleServerProcessId(), 0);

    // An empty stored value chooses this computer.
    OpenSettings()->setValue(PuzzleServerKey, QString());
    const QString local = PuzzleServerForRequests();
    EXPECT_TRUE(local.startsWith("http://127.0.0.1:")) << local.toStdString();
    const qint64 pid = LocalPuzzleServerProcessId();
    ASSERT_GT(pid, 0);
    StopLocalPuzzleServer();
    EXPECT_TRUE(ProcessGone(pid));
}

} // namespace
