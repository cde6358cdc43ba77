// Downloads while PDFs are drawn: a real zendrik-server, a few clients that
// keep asking for print PDFs, and one client timing its downloads. Drawing
// runs on worker threads, so a download waits for no PDF.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

#include "ServerProcess.h"
#include "generator/RandomSource.h"
#include "model/Table.h"

namespace {

// One logic-solvable puzzle as the generator thins it, fixed seed.
QString PuzzleMasks(int AColCount, int AWidth) {
    TRandomSource random(11);
    TSU99Table table;
    table.SetGeometry(AColCount, AWidth);
    table.FillRandomSolution(false, random);
    table.Generate(TSymmetries{1}, false, random);
    return QString::fromStdString(table.GetMaskString());
}

// Print clients that send their request again as soon as it is answered.
class TPrintLoad {
public:
    TPrintLoad(QNetworkAccessManager& AManager, const QStringList& AUrls) : FManager(AManager), FUrls(AUrls) {
        for (int i = 0; i < AUrls.size(); ++i)
            Send(i);
    }
    ~TPrintLoad() { FStopping = true; }
    int Answered() const { return FAnswered; }
    int Failed() const { return FFailed; }

private:
    void Send(int AClient) {
        QNetworkReply* reply = FManager.get(QNetworkRequest(QUrl(FUrls[AClient])));
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, AClient] {
            reply->deleteLater();
            if (FStopping) return;
            const bool pdf = reply->rawHeader("Content-Type") == "application/pdf";
            (pdf ? FAnswered : FFailed) += 1;
            Send(AClient);
        });
    }

    QNetworkAccessManager& FManager;
    QStringList FUrls;
    int FAnswered = 0, FFailed = 0;
    bool FStopping = false;
};

// Range 0: print clients kept busy meanwhile (0 is the baseline).
void BM_DownloadWhilePrinting(benchmark::State& AState) {
    QTemporaryDir bank;
    const QString database = bank.filePath("bank.sqlite");
    if (RunServerCommand({"fill", "--size", "9", "--level", "0", "--count", "20", "--database", database})
            .Status != 0)
        return AState.SkipWithError("fill failed");
    TServeProcess server({"--stock", "0", "--database", database});
    if (server.BaseUrl().isEmpty()) return AState.SkipWithError("the server did not start");

    // Four 9 x 9 puzzles a page (three from the bank) and one large 16 x 16.
    const QString print = server.BaseUrl() + "inc/sudokuezpdf2p.php?pp=%1&level=%2&colcount=%3&"
                                             "insidetablewidth=%4&possiblebinmasks=%5";
    const QStringList kinds = {print.arg(4).arg(0).arg(9).arg(3).arg(PuzzleMasks(9, 3)),
                               print.arg(1).arg(3).arg(16).arg(4).arg(PuzzleMasks(16, 4))};
    QStringList urls;
    for (int i = 0; i < AState.range(0); ++i)
        urls << kinds[i % 2];

    QNetworkAccessManager manager;
    TPrintLoad load(manager, urls);
    // Timing starts once every print client had its first PDF: the server's
    // first one also loads its fonts.
    QElapsedTimer warmUp;
    warmUp.start();
    while (load.Answered() < urls.size() && warmUp.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    std::vector<double> latencies;
    QElapsedTimer run;
    run.start();
    for (auto _ : AState) {
        QElapsedTimer timer;
        timer.start();
        const THttpResult reply = Fetch(manager, server.BaseUrl() + "inc/getsudoku.php?l=0&c=9");
        const double seconds = timer.nsecsElapsed() / 1e9;
        AState.SetIterationTime(seconds);
        latencies.push_back(seconds * 1000);
        if (reply.Status != 200 || reply.Body.size() != 324) return AState.SkipWithError("a download failed");
    }
    if (load.Failed() > 0) return AState.SkipWithError("a print request failed");
    std::sort(latencies.begin(), latencies.end());
    AState.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
    AState.counters["max_ms"] = latencies.back();
    AState.counters["pdfs_per_s"] = load.Answered() / (run.nsecsElapsed() / 1e9);
}
BENCHMARK(BM_DownloadWhilePrinting)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
