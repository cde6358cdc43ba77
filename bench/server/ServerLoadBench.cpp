// Load on the puzzle server: 16 clients make 2,000 download requests at once
// against a filled SQLite bank, then against two servers sharing one
// PostgreSQL bank. Every reply must hold a puzzle, and the bank must end with
// every puzzle served equally often (each once before any twice).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BankContents.h"
#include "PostgreSQLCluster.h"
#include "ServerProcess.h"

namespace {

constexpr int kClients = 16;
constexpr int kRequests = 2000;
constexpr int kPuzzles = 500; // each is served kRequests / kPuzzles times

// Processor time a process has used so far, from /proc.
double CpuSeconds(qint64 APid) {
    QFile file(QString("/proc/%1/stat").arg(APid));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray stat = file.readAll();
    // Fields after the parenthesised name: state is field 3, utime 14, stime 15.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / sysconf(_SC_CLK_TCK);
}

struct TLoadResult {
    double Seconds = 0;
    double ServerCpuSeconds = 0;
    std::vector<double> Latencies; // ms
    int Failed = 0;
};

// kClients threads, each with its own connection, one request at a time.
TLoadResult Load(const QStringList& ABaseUrls, const std::vector<qint64>& AServers) {
    double cpuBefore = 0;
    for (const qint64 pid : AServers)
        cpuBefore += CpuSeconds(pid);
    std::atomic<int> next{0};
    std::atomic<int> failed{0};
    std::vector<std::vector<double>> latencies(kClients);
    QElapsedTimer wall;
    wall.start();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            QNetworkAccessManager manager;
            const QUrl url(ABaseUrls[c % ABaseUrls.size()] + "inc/getsudoku.php?l=0&c=9");
            while (next++ < kRequests) {
                QElapsedTimer timer;
                timer.start();
                std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
                QEventLoop loop;
                QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
                if (!reply->isFinished()) loop.exec();
                latencies[c].push_back(timer.nsecsElapsed() / 1e6);
                if (reply->error() != QNetworkReply::NoError || reply->readAll().size() != 324) ++failed;
            }
        });
    for (std::thread& client : clients)
        client.join();
    TLoadResult result;
    result.Seconds = wall.nsecsElapsed() / 1e9;
    for (const qint64 pid : AServers)
        result.ServerCpuSeconds += CpuSeconds(pid);
    result.ServerCpuSeconds -= cpuBefore;
    for (const auto& some : latencies)
        result.Latencies.insert(result.Latencies.end(), some.begin(), some.end());
    std::sort(result.Latencies.begin(), result.Latencies.end());
    result.Failed = failed;
    return result;
}

// Prints the figures; false when a reply failed or the serving was uneven.
bool Report(const char* AName, const TLoadResult& AResult, const std::map<QString, qint64>& ACounts) {
    const auto percentile = [&](double AP) {
        return AResult.Latencies[static_cast<size_t>(AP * (AResult.Latencies.size() - 1))];
    };
    qint64 low = INT64_MAX, high = 0;
    for (const auto& [mask, served] : ACounts) {
        low = std::min(low, served);
        high = std::max(high, served);
    }
    const bool even = ACounts.size() == kPuzzles && low == high;
    std::printf("%s: %d requests from %d clients in %.2f s: %.0f requests/s; latency median %.2f ms, "
                "p99 %.2f ms, max %.2f ms; server processor time %.0f us a request; failed or empty %d; "
                "puzzles served %lld to %lld times (%s)\n",
                AName, kRequests, kClients, AResult.Seconds, kRequests / AResult.Seconds, percentile(0.5),
                percentile(0.99), AResult.Latencies.back(), AResult.ServerCpuSeconds * 1e6 / kRequests,
                AResult.Failed, low, high, even ? "each once before any again" : "UNEVEN");
    std::fflush(stdout);
    return AResult.Failed == 0 && even;
}

bool FillBank(const QStringList& ABank) {
    const TCommandRun fill = RunServerCommand(QStringList{"fill", "--size", "9", "--level", "easy", "--count",
                                                          QString::number(kPuzzles), "--jobs", "2"} +
                                              ABank);
    if (fill.Status != 0) std::fprintf(stderr, "fill failed: %s\n", qPrintable(fill.Err));
    return fill.Status == 0;
}

bool SQLiteRun() {
    QTemporaryDir dir;
    const QString file = dir.filePath("bank.sqlite");
    const QStringList bank = {"--database", file};
    if (!FillBank(bank)) return false;
    TServeProcess server(bank + QStringList{"--stock", "0"});
    if (server.BaseUrl().isEmpty()) return false;
    const TLoadResult result = Load({server.BaseUrl()}, {server.ProcessId()});
    return Report("SQLite, one server", result, ServedCounts(file));
}

bool PostgreSQLRun() {
    TPostgreSQLCluster cluster;
    if (!cluster.IsRunning()) {
        std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(cluster.Error()));
        return false;
    }
    const QStringList bank = {"--database", cluster.Url()};
    if (!FillBank(bank)) return false;
    TServeProcess first(bank + QStringList{"--stock", "0"});
    TServeProcess second(bank + QStringList{"--stock", "0"});
    if (first.BaseUrl().isEmpty() || second.BaseUrl().isEmpty()) return false;
    const TLoadResult result =
        Load({first.BaseUrl(), second.BaseUrl()}, {first.ProcessId(), second.ProcessId()});
    return Report("PostgreSQL, two servers", result, ServedCounts("QPSQL", [&](QSqlDatabase& ADatabase) {
                      ADatabase.setHostName("127.0.0.1");
                      ADatabase.setPort(cluster.Port());
                      ADatabase.setUserName("postgres");
                      ADatabase.setDatabaseName("postgres");
                  }));
}

} // namespace

// Google Benchmark's options, which ./dev bench passes to every program, do
// not apply here and are ignored.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const bool sqlite = SQLiteRun();
    const bool postgresql = PostgreSQLRun();
    return sqlite && postgresql ? 0 : 1;
}
