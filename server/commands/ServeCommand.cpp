/*
 * Runs the HTTP server that answers puzzle downloads, printing, health checks and metrics from the
 * puzzle bank. Serve first checks every option and opens the bank once to confirm it takes writes.
 * It then builds the pieces that share one asio event loop: bank workers behind a TBankDesk that
 * enforces deadlines, the HTTP server with its routes, a metrics counter, a print thread pool and,
 * once listening succeeds, an optional stock keeper. The loop runs until SIGINT, SIGTERM or, with
 * --exit-on-stdin-eof, the end of standard input stops it. After that the workers, the print pool
 * and the stock keeper are shut down in that order.
 */
#include <QCoreApplication>
#include <QHostAddress>
#include <QThreadPool>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <csignal>
#include <iostream>
#include <memory>

#include "CommandSupport.h"
#include "ServerCommands.h"
#include "server/bank/BankWorkers.h"
#include "server/http/BankDesk.h"
#include "StdinWatch.h"
#include "server/bank/PuzzleBank.h"
#include "server/http/DownloadRoute.h"
#include "server/http/PrintRoute.h"
#include "server/http/PuzzleHttpServer.h"
#include "server/http/ServerMetrics.h"
#include "server/log/LogLines.h"
#include "server/log/RequestLog.h"
#include "server/making/OnDemandMaker.h"
#include "server/stock/StockKeeper.h"

namespace {

namespace asio = boost::asio;

const char kUsage[] =
    "Usage: zendrik-server serve [--listen ADDRESS:PORT] [--database D] [--stock N]\n"
    "                            [--make-on-demand SECONDS] [--exit-on-stdin-eof] [options]\n"
    "\n"
    "Answers the desktop program's download and print requests from the bank. The first\n"
    "line on standard output is the address it listens on; one line per request\n"
    "follows. While it runs, a thread at the lowest priority keeps N puzzles that\n"
    "were never served for every 9x9 level and the other common sizes. Without\n"
    "--database the default bank is made when missing; a bank given must exist.\n"
    "\n"
    "  --listen A:P   address and port (default 127.0.0.1:8080; port 0 picks a free one;\n"
    "                 [::1]:8080 for IPv6)\n"
    "  --stock N      puzzles kept in stock per size and level (default 5; 0 turns it off)\n"
    "  --stock-attempts K  attempts for one stock puzzle before its size and level are\n"
    "                 left alone for the run (default 20000; a minute at most in any case)\n"
    "  --paper P      paper of the printed puzzles: a4 (default) or letter\n"
    "  --make-on-demand S  a download whose size and level the bank lacks gets a puzzle\n"
    "                 made for it within S seconds, or the empty reply (default 0: off)\n"
    "  --exit-on-stdin-eof  end when standard input reaches end-of-file, as when the\n"
    "                 program that started it through a pipe has ended\n"
    "  --db-timeout S seconds a request waits for the bank (default 2); past it the\n"
    "                 client gets 503 with Retry-After. PostgreSQL's statement_timeout is\n"
    "                 set to it, and SQLite waits at most three quarters of it for a lock\n"
    "  --max-connections N  open connections at once (default 512); one more gets 503\n"
    "  --header-timeout S  seconds from a request's first byte to the end of its\n"
    "                 headers (default 10); a slower client gets 408 and is closed\n"
    "  --trusted-proxy A[,A...]  proxies whose X-Forwarded-For names the client in the log\n"
    "  --log-format F text (default) or json, one object per line\n"
    "\n"
    "Limits: request line and headers 64 KB (431 beyond), a body 64 KB (413), the\n"
    "request target 4,096 bytes (400), 30 s of silence between requests, 3 s of\n"
    "solving per printed puzzle.\n"
    "\n"
    "GET /healthz answers 200 ok while the bank takes a write, 503 otherwise; GET\n"
    "/metrics (Prometheus text format) answers loopback clients only.\n";

struct TListenAddress {
    QHostAddress Address;
    quint16 Port = 0;
};

// The text is split at the last colon so that an IPv6 address keeps its own colons. For example,
// "[::1]:8080" gives the host "[::1]", which is unbracketed to "::1", and the port 8080.
TListenAddress ParseListen(const std::string& AText) {
    const QString text = QString::fromStdString(AText);
    const qsizetype colon = text.lastIndexOf(':');
    TListenAddress listen;
    QString host = text.left(colon);
    if (host.startsWith('[') && host.endsWith(']')) host = host.mid(1, host.size() - 2);
    bool portOk = false;
    const uint port = text.mid(colon + 1).toUInt(&portOk);
    // The colon test refuses text with no colon whatever the host parse gave. The 65535 bound is
    // needed because toUInt accepts larger numbers.
    if (colon < 0 || !listen.Address.setAddress(host) || !portOk || port > 65535)
        throw TUsageError("--listen needs ADDRESS:PORT, such as 127.0.0.1:8080, not '" + AText + "'");
    listen.Port = static_cast<quint16>(port);
    return listen;
}

QString BaseUrl(const QHostAddress& AAddress, quint16 APort) {
    const QString host = AAddress.protocol() == QAbstractSocket::IPv6Protocol
                             ? '[' + AAddress.toString() + ']'
                             : AAddress.toString();
    return QString("http://%1:%2/").arg(host).arg(APort);
}

TPaper PaperOption(const TParsedArgs& AArgs) {
    const std::string paper = AArgs.Value("paper").value_or("a4");
    if (paper == "a4") return TPaper::A4;
    if (paper == "letter") return TPaper::Letter;
    throw TUsageError("--paper is a4 or letter, not '" + paper + "'");
}

// Seconds with an optional fraction, such as 2 or 0.5.
std::chrono::milliseconds Seconds(const TParsedArgs& AArgs, const std::string& AName, double ADefault) {
    const std::optional<std::string> text = AArgs.Value(AName);
    bool ok = true;
    const double seconds = text ? QString::fromStdString(*text).toDouble(&ok) : ADefault;
    if (!ok || seconds < 0.05 || seconds > 3600)
        throw TUsageError("--" + AName + " needs seconds from 0.05 to 3600, not '" + text.value_or("") + "'");
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

// The option is a comma-separated list, and each part is trimmed before parsing. One bad address
// refuses the whole option, and an absent option gives an empty list.
std::vector<QHostAddress> TrustedProxies(const TParsedArgs& AArgs) {
    std::vector<QHostAddress> proxies;
    const std::optional<std::string> text = AArgs.Value("trusted-proxy");
    if (!text) return proxies;
    for (const QString& part : QString::fromStdString(*text).split(',')) {
        QHostAddress address;
        if (!address.setAddress(part.trimmed()))
            throw TUsageError("--trusted-proxy needs addresses such as 127.0.0.1, not '" + part.toStdString() + "'");
        proxies.push_back(address);
    }
    return proxies;
}

TLogFormat LogFormatOption(const TParsedArgs& AArgs) {
    const std::string format = AArgs.Value("log-format").value_or("text");
    if (format == "text") return TLogFormat::Text;
    if (format == "json") return TLogFormat::Json;
    throw TUsageError("--log-format is text or json, not '" + format + "'");
}

using TRespond = TPuzzleHttpServer::TRespond;

// Connections to the bank for requests: enough that one slow statement
// leaves others to answer, few enough for SQLite's single writer.
constexpr int kBankWorkers = 4;
// How often /metrics' count of never-served puzzles is refreshed.
constexpr auto kShelfCountEvery = std::chrono::seconds(5);

int Serve(const TParsedArgs& AArgs, std::ostream& AErr) {
    const TListenAddress listen = ParseListen(AArgs.Value("listen").value_or("127.0.0.1:8080"));
    const long long stock = AArgs.Integer("stock", 5, 0, 1000000);
    const long long stockAttempts = AArgs.Integer("stock-attempts", 20000, 1, 100000000);
    const long long onDemandSeconds = AArgs.Integer("make-on-demand", 0, 0, 600);
    const TPaper paper = PaperOption(AArgs);
    const TBankLocation location = BankLocationOption(AArgs);
    const std::chrono::milliseconds dbTimeout = Seconds(AArgs, "db-timeout", 2);
    THttpLimits limits;
    limits.MaxConnections = static_cast<int>(AArgs.Integer("max-connections", 512, 1, 1000000));
    limits.HeaderMilliseconds = static_cast<int>(Seconds(AArgs, "header-timeout", 10).count());
    const std::vector<QHostAddress> proxies = TrustedProxies(AArgs);
    const TLogFormat logFormat = LogFormatOption(AArgs);

    // The default bank is made on a fresh home, where the desktop program
    // starts its local server; a path given is a bank that must be there.
    TBankOpening opening;
    // Only an explicit --database switches to Existing mode; otherwise the opening keeps its
    // default mode.
    if (AArgs.Value("database")) opening.Mode = TBankOpening::TMode::Existing;
    // With the default 2 s, the lock wait is 1500 ms and the statement limit is the full 2000 ms.
    opening.BusyMilliseconds = static_cast<int>(dbTimeout.count() * 3 / 4);
    opening.StatementMilliseconds = static_cast<int>(dbTimeout.count());
    {
        // The scope closes this probing bank at the brace, before the workers below open their own
        // connections.
        TPuzzleBank bank(location, opening);
        // A bank that takes no write (read-only file or database) is refused
        // now rather than with every download.
        bank.ProbeWrite();
    }
    std::unique_ptr<TOnDemandMaker> onDemand;
    // Left null when the option is 0; the download route tests it before use.
    if (onDemandSeconds > 0)
        onDemand = std::make_unique<TOnDemandMaker>(location, std::chrono::seconds(onDemandSeconds));

    TLogLines log(stdout);
    asio::io_context context;
    TBankWorkers workers(location, opening, kBankWorkers);
    TBankDesk desk(context, workers, dbTimeout, log);
    TServerMetrics metrics;
    // Empty until listening has succeeded. The routes capture it by reference and test it for
    // null, so they see the keeper once it is made.
    std::unique_ptr<TStockKeeper> keeper;
    // Declared before the server: on the way out it waits for the PDFs being
    // drawn, whose replies then go nowhere.
    QThreadPool printPool;
    printPool.setMaxThreadCount(PrintThreadCount());
    TPuzzleHttpServer server(context, limits, &log, logFormat);
    server.SetTrustedProxies(proxies);
    // Every answered request, whatever its route, is counted under its route, status and duration.
    server.SetObserver([&](const THttpOutcome& AOutcome) {
        metrics.CountRequest(AOutcome.Route, AOutcome.Status, AOutcome.Seconds);
    });
    server.AddRoute(DownloadPath, [&](const THttpRequest& ARequest, TRespond ARespond) {
        // The query is copied into the job because the job runs later on a worker, after this
        // handler and its request reference are gone.
        desk.Run(ARespond, [&, query = ARequest.Query](TPuzzleBank& ABank) {
            THttpReply reply = AnswerDownload(query, ABank);
            // Woken after every download, since the bank may have one fewer never-served puzzle.
            if (keeper) keeper->Wake();
            // An empty shelf: the query was good, so its numbers read back.
            if (onDemand && reply.Status == THttpReply::TStatus::Ok && reply.Body.isEmpty())
                return onDemand->Make(query.queryItemValue("c").toInt(), query.queryItemValue("l").toInt());
            // Any other reply, including refusals and a shelf that is empty while on-demand making
            // is off, goes back unchanged.
            return QtFuture::makeReadyFuture(std::move(reply));
        });
    });
    server.AddRoute(PrintPath, [&](const THttpRequest& ARequest, TRespond ARespond) {
        desk.Run(ARespond, [&, query = ARequest.Query](TPuzzleBank& ABank) {
            // The print future is returned as it is; TBankDesk::Run sends its reply once it
            // finishes.
            QFuture<THttpReply> reply = AnswerPrint(query, ABank, paper, printPool);
            if (keeper) keeper->Wake();
            return reply;
        });
    });
    server.AddRoute(
        "/healthz",
        [&](const THttpRequest&, TRespond ARespond) {
            // A ProbeWrite that throws TBankError is answered 503 with Retry-After by
            // TBankDesk::Run; a successful probe gives 200 "ok".
            desk.Run(ARespond, [](TPuzzleBank& ABank) {
                ABank.ProbeWrite();
                THttpReply reply;
                reply.Body = "ok\n";
                reply.Headers.emplace_back("Cache-Control", "no-store");
                return QtFuture::makeReadyFuture(std::move(reply));
            });
        },
        true);
    // Answered from what was last counted, on this thread: a locked bank
    // does not hold it up.
    server.AddRoute(
        "/metrics",
        [&](const THttpRequest& ARequest, TRespond ARespond) {
            // Clients that are not loopback get 404, as if the page did not exist.
            if (!ARequest.Peer.isLoopback())
                return ARespond(THttpReply::Refusal(THttpReply::TStatus::NotFound, "no such page"));
            THttpReply reply;
            reply.ContentType = "text/plain; version=0.0.4; charset=utf-8";
            reply.Headers.emplace_back("Cache-Control", "no-store");
            TStockState state;
            // With the stock turned off, the default TStockState is reported.
            if (keeper) state = {keeper->IsRunning(), keeper->Made(), keeper->OutOfReach()};
            reply.Body = metrics.Text(state);
            ARespond(std::move(reply));
        },
        true);
    // Further routes go here, each from its own folder under server/.

    const QString listenError = server.Listen(listen.Address, listen.Port);
    // A failure to listen exits with status 1 before anything is logged; the message shows the
    // port that was asked for.
    if (!listenError.isEmpty()) {
        AErr << "zendrik-server serve: cannot listen on " << BaseUrl(listen.Address, listen.Port).toStdString()
             << ": " << listenError.toStdString() << '\n';
        return 1;
    }
    // The first line written uses server.Port(), so with port 0 it shows the port actually picked.
    log.Write(BaseUrl(listen.Address, server.Port()));
    log.Write("bank: " + location.Describe());
    // The keeper starts only after a successful listen, so a failed start makes no puzzles.
    if (stock > 0)
        keeper = std::make_unique<TStockKeeper>(location, stock, DefaultStockShelves(),
                                                TMakeLimit{stockAttempts, std::chrono::minutes(1)}, &log);

    asio::steady_timer shelfTimer(context);
    // Each run submits a shelf count with a deadline of now plus dbTimeout, then rearms the timer
    // for 5 s later, whether or not the count ran. The lambda refers to itself by reference, which
    // holds because countShelves outlives context.run().
    std::function<void()> countShelves = [&] {
        workers.Submit(TBankWorkers::TClock::now() + dbTimeout, [&](TPuzzleBank& ABank) {
            try {
                metrics.SetShelves(ABank.Shelves());
            } catch (const TBankError&) {
                // Counted again next time; /healthz tells of the bank.
            }
        });
        shelfTimer.expires_after(kShelfCountEvery);
        shelfTimer.async_wait([&](boost::system::error_code AError) {
            // An error, such as the abort when the timer is destroyed or cancelled, ends the
            // chain.
            if (!AError) countShelves();
        });
    };
    countShelves();

    // SIGINT and SIGTERM end the event loop, so that the stock's thread is
    // stopped and the bank closed instead of the process dying mid-write.
    asio::signal_set stopSignals(context, SIGINT, SIGTERM);
    // The first of the two signals stops the loop; the handler is armed only once.
    stopSignals.async_wait([&](boost::system::error_code, int) { context.stop(); });
    std::unique_ptr<TStdinWatch> stdinWatch;
    if (AArgs.Has("exit-on-stdin-eof")) stdinWatch = std::make_unique<TStdinWatch>(context);
    // Blocks until a signal, the stdin watch or nothing left to do stops the loop.
    context.run();
    // Workers stop first, so no bank job is left running. Then the print pool drains, and the
    // stock keeper is destroyed last.
    workers.Stop();
    printPool.waitForDone();
    keeper.reset();
    return 0;
}

} // namespace

// Each pair names an option and whether it takes a value; exit-on-stdin-eof is the only flag.
int RunServe(const TArgs& AArgs, std::istream&, std::ostream& AOut, std::ostream& AErr) {
    return RunCommand("serve", kUsage, AArgs,
                      {{"listen", true},
                       {"stock", true},
                       {"stock-attempts", true},
                       {"paper", true},
                       {"db-timeout", true},
                       {"max-connections", true},
                       {"header-timeout", true},
                       {"trusted-proxy", true},
                       {"log-format", true},
                       {"make-on-demand", true},
                       {"exit-on-stdin-eof", false}},
                      AOut, AErr, [&](const TParsedArgs& AParsed) { return Serve(AParsed, AErr); });
}
