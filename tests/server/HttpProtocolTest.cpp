// The server as raw bytes on a socket see it: what each kind of request gets
// back, and whether the connection stays open after.
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include "ServerProcess.h"
#include "server/log/RequestLog.h"

namespace {

struct TRawReply {
    QByteArray StatusLine;
    QByteArray Headers;
    QByteArray Body;
    bool Closed = false;
};

// Sends ARequest (ADrip bytes at a time, ADripPause apart, when ADrip > 0)
// and reads until the server closes or a whole reply has come and the line
// stayed open for a moment after.
TRawReply Exchange(const QUrl& ABase, const QByteArray& ARequest, int ADrip = 0, int ADripPause = 0) {
    QTcpSocket socket;
    socket.connectToHost(ABase.host(), quint16(ABase.port()));
    TRawReply reply;
    if (!socket.waitForConnected(5000)) return reply;
    if (ADrip > 0) {
        for (qsizetype at = 0; at < ARequest.size() && socket.state() == QAbstractSocket::ConnectedState;
             at += ADrip) {
            socket.write(ARequest.mid(at, ADrip));
            socket.waitForBytesWritten(1000);
            QThread::msleep(ADripPause);
        }
    } else {
        socket.write(ARequest);
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(5000)) {
        }
    }
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
        const qsizetype end = got.indexOf("\r\n\r\n");
        if (end >= 0) {
            const QByteArray head = got.left(end).toLower();
            const qsizetype at = head.indexOf("content-length: ");
            const qsizetype length = at < 0 ? 0 : head.mid(at + 16, head.indexOf("\r\n", at) - at - 16).toLongLong();
            const bool head_request = ARequest.startsWith("HEAD ");
            if (got.size() >= end + 4 + (head_request ? 0 : length)) {
                // Complete: does the server close now?
                reply.Closed = !socket.waitForReadyRead(400) && socket.state() != QAbstractSocket::ConnectedState;
                break;
            }
        }
        if (!socket.waitForReadyRead(200) && socket.state() != QAbstractSocket::ConnectedState) {
            reply.Closed = true;
            break;
        }
        got += socket.readAll();
    }
    got += socket.readAll();
    const qsizetype lineEnd = got.indexOf("\r\n");
    const qsizetype end = got.indexOf("\r\n\r\n");
    reply.StatusLine = got.left(lineEnd);
    reply.Headers = end < 0 ? QByteArray() : got.mid(lineEnd + 2, end - lineEnd - 2);
    reply.Body = end < 0 ? QByteArray() : got.mid(end + 4);
    return reply;
}

class HttpProtocolTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Dir = new QTemporaryDir;
        const TCommandRun fill = RunServerCommand(
            {"fill", "--size", "4", "--level", "easy", "--count", "8", "--database", Dir->filePath("bank.sqlite")});
        ASSERT_EQ(fill.Status, 0) << fill.Err.toStdString();
        Server = new TServeProcess({"--database", Dir->filePath("bank.sqlite"), "--stock", "0", "--header-timeout", "1"});
    }
    static void TearDownTestSuite() {
        delete Server;
        delete Dir;
    }
    static QTemporaryDir* Dir;
    static TServeProcess* Server;
};

QTemporaryDir* HttpProtocolTest::Dir = nullptr;
TServeProcess* HttpProtocolTest::Server = nullptr;

TEST_F(HttpProtocolTest, EachKindOfRequestGetsItsStatusLineAndTheRightEnding) {
    ASSERT_FALSE(Server->BaseUrl().isEmpty());
    const QUrl base(Server->BaseUrl());
    const QByteArray download = "/inc/getsudoku.php?l=0&c=4";
    QByteArray parameters = download;
    for (int i = 0; i < 10000; ++i)
        parameters += "&p";
    QByteArray bigHeaders;
    for (int i = 0; i < 70; ++i)
        bigHeaders += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(1000, 'f') + "\r\n";
    struct TCase {
        const char* Name;
        QByteArray Request;
        int Drip; // bytes at a time, 100 ms apart; 0 sends it whole
        QByteArray StatusLine;
        bool Body;
        bool Closed;
    };
    const TCase cases[] = {
        {"HTTP/1.0", "GET " + download + " HTTP/1.0\r\n\r\n", 0, "HTTP/1.0 200 OK", true, true},
        {"HTTP/1.0 keep-alive", "GET " + download + " HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", 0,
         "HTTP/1.0 200 OK", true, false},
        {"HTTP/1.1", "GET " + download + " HTTP/1.1\r\nHost: x\r\n\r\n", 0, "HTTP/1.1 200 OK", true, false},
        {"Connection: close", "GET " + download + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 0,
         "HTTP/1.1 200 OK", true, true},
        {"HEAD of a safe route", "HEAD /healthz HTTP/1.1\r\nHost: x\r\n\r\n", 0, "HTTP/1.1 200 OK", false, false},
        {"HEAD of the download", "HEAD " + download + " HTTP/1.1\r\nHost: x\r\n\r\n", 0,
         "HTTP/1.1 405 Method Not Allowed", false, false},
        {"HTTP/0.9", "GET " + download + "\r\n\r\n", 0, "HTTP/1.1 400 Bad Request", true, true},
        {"garbage", "HELLO\r\n\r\n", 0, "HTTP/1.1 400 Bad Request", true, true},
        {"10,000 parameters", "GET " + parameters + " HTTP/1.1\r\nHost: x\r\n\r\n", 0, "HTTP/1.1 400 Bad Request",
         true, false},
        {"70 KB of headers", "GET " + download + " HTTP/1.1\r\nHost: x\r\n" + bigHeaders + "\r\n", 0,
         "HTTP/1.1 431 Request Header Fields Too Large", true, true},
        {"1 MB body", "POST " + download + " HTTP/1.1\r\nHost: x\r\nContent-Length: 1048576\r\n\r\n" +
                          QByteArray(1 << 20, 'b'),
         0, "HTTP/1.1 413 Payload Too Large", true, true},
        {"header drip past the deadline", "GET " + download + " HTTP/1.1\r\nHost: x\r\nX-Slow: " +
                                              QByteArray(40, 's') + "\r\n\r\n",
         2, "HTTP/1.1 408 Request Timeout", true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRawReply reply = Exchange(base, c.Request, c.Drip, 100);
        EXPECT_EQ(reply.StatusLine, c.StatusLine);
        EXPECT_EQ(!reply.Body.isEmpty(), c.Body) << reply.Body.left(80).toStdString();
        EXPECT_EQ(reply.Closed, c.Closed);
    }
    EXPECT_TRUE(Server->IsRunning());
}

TEST_F(HttpProtocolTest, ALogLineKeepsItsColumnsWhateverTheTarget) {
    ASSERT_FALSE(Server->BaseUrl().isEmpty());
    const TRawReply reply =
        Exchange(QUrl(Server->BaseUrl()), "GET /inc/getsudoku.php?q=a%3Db%01c%20d&l=0&c=4 HTTP/1.0\r\n\r\n");
    EXPECT_EQ(reply.StatusLine, "HTTP/1.0 200 OK");
    QString line;
    for (int wait = 0; wait < 50 && line.isEmpty(); ++wait, QThread::msleep(20))
        for (const QString& each : Server->Log().split('\n'))
            if (each.contains("q=a")) line = each;
    const QStringList columns = line.split(' ');
    ASSERT_EQ(columns.size(), 7) << line.toStdString();
    EXPECT_EQ(columns[2], "GET");
    EXPECT_EQ(columns[3], "/inc/getsudoku.php?q=a%253Db%2501c%2520d&l=0&c=4");
    EXPECT_EQ(columns[4], "200");
    EXPECT_EQ(columns[5], "64");
    EXPECT_TRUE(columns[6].endsWith("ms"));
    // Bytes that never reach a line through a well-formed request line.
    EXPECT_EQ(EscapedTarget(QByteArray("/a b\x01\x7f%\xc3\xa9", 9)), "/a%20b%01%7F%25%C3%A9");
}

TEST(HttpConnectionCapTest, OneConnectionBeyondTheCapGetsServiceUnavailableAndIsClosed) {
    QTemporaryDir dir;
    ASSERT_EQ(RunServerCommand({"import", "--database", dir.filePath("bank.sqlite")}).Status, 0);
    TServeProcess server({"--database", dir.filePath("bank.sqlite"), "--stock", "0", "--max-connections", "2"});
    ASSERT_FALSE(server.BaseUrl().isEmpty());
    const QUrl base(server.BaseUrl());
    QTcpSocket held[2];
    for (QTcpSocket& socket : held) {
        socket.connectToHost(base.host(), quint16(base.port()));
        ASSERT_TRUE(socket.waitForConnected(5000));
    }
    QThread::msleep(200); // the server has taken both
    const TRawReply turned = Exchange(base, "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(turned.StatusLine, "HTTP/1.1 503 Service Unavailable");
    EXPECT_TRUE(turned.Headers.contains("Retry-After: 1"));
    EXPECT_TRUE(turned.Closed);
    held[0].abort();
    QThread::msleep(200);
    EXPECT_EQ(Exchange(base, "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n").StatusLine, "HTTP/1.1 200 OK");
}

} // namespace
