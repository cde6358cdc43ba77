#include <csignal>
#include <unistd.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QThreadPool>
#include <iostream>
#include <memory>

#include "CommandSupport.h"
#include "ServerCommands.h"
#include "StdinWatch.h"
#include "server/bank/PuzzleBank.h"
#include "server/http/DownloadRoute.h"
#include "server/http/GuardedTcpServer.h"
#include "server/http/PrintRoute.h"
#include "server/http/PuzzleHttpServer.h"
#include "server/log/LogLines.h"
#include "server/making/OnDemandMaker.h"
#include "server/stock/StockKeeper.h"

namespace {

const char kUsage[] =
    "Usage: zendrik-server serve [--listen ADDRESS:PORT] [--database D] [--stock N]\n"
    "                            [--make-on-demand SECONDS] [--exit-on-stdin-eof]\n"
    "\n"
    "Answers the desktop program's download and print requests from the bank. The first\n"
    "line on standard output is the address it listens on; one line per request\n"
    "follows. While it runs, a thread at the lowest priority keeps N puzzles that\n"
    "were never served for every 9x9 level and the other common sizes.\n"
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
    "                 program that started it through a pipe has ended\n";

struct TListenAddress {
    QHostAddress Address;
    quint16 Port = 0;
};

TListenAddress ParseListen(const std::string& AText) {
    const QString text = QString::fromStdString(AText);
    const qsizetype colon = text.lastIndexOf(':');
    TListenAddress listen;
    QString host = text.left(colon);
    if (host.startsWith('[') && host.endsWith(']')) host = host.mid(1, host.size() - 2);
    bool portOk = false;
    const uint port = text.mid(colon + 1).toUInt(&portOk);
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

// SIGINT and SIGTERM end the event loop, so that the stock's thread is
// stopped and the bank closed instead of the process dying mid-write.
int gSignalPipe[2] = {-1, -1};

void WriteSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(gSignalPipe[1], &byte, 1);
}

std::unique_ptr<QSocketNotifier> QuitOnSignals() {
    if (pipe(gSignalPipe) != 0) return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, QCoreApplication::instance(),
                     &QCoreApplication::quit);
    struct sigaction action {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    return notifier;
}

TPaper PaperOption(const TParsedArgs& AArgs) {
    const std::string paper = AArgs.Value("paper").value_or("a4");
    if (paper == "a4") return TPaper::A4;
    if (paper == "letter") return TPaper::Letter;
    throw TUsageError("--paper is a4 or letter, not '" + paper + "'");
}

int Serve(const TParsedArgs& AArgs, std::ostream& AErr) {
    const TListenAddress listen = ParseListen(AArgs.Value("listen").value_or("127.0.0.1:8080"));
    const long long stock = AArgs.Integer("stock", 5, 0, 1000000);
    const long long stockAttempts = AArgs.Integer("stock-attempts", 20000, 1, 100000000);
    const long long onDemandSeconds = AArgs.Integer("make-on-demand", 0, 0, 600);
    const TPaper paper = PaperOption(AArgs);
    const TBankLocation location = BankLocationOption(AArgs);
    TPuzzleBank bank(location);
    std::unique_ptr<TOnDemandMaker> onDemand;
    if (onDemandSeconds > 0)
        onDemand = std::make_unique<TOnDemandMaker>(location, std::chrono::seconds(onDemandSeconds));

    TLogLines log(stdout);
    std::unique_ptr<TStockKeeper> keeper;
    // Declared before the server: on the way out it waits for the PDFs being
    // drawn, whose replies then go nowhere.
    QThreadPool printPool;
    printPool.setMaxThreadCount(PrintThreadCount());
    TPuzzleHttpServer server(&log);
    server.AddDeferredRoute(DownloadPath, [&](const QUrlQuery& AQuery) {
        THttpReply reply = AnswerDownload(AQuery, bank);
        if (keeper) keeper->Wake();
        // An empty shelf: the query was good, so its numbers read back.
        if (onDemand && reply.Status == THttpReply::TStatus::Ok && reply.Body.isEmpty())
            return onDemand->Make(AQuery.queryItemValue("c").toInt(), AQuery.queryItemValue("l").toInt());
        return QtFuture::makeReadyFuture(std::move(reply));
    });
    server.AddDeferredRoute(PrintPath, [&](const QUrlQuery& AQuery) {
        QFuture<THttpReply> reply = AnswerPrint(AQuery, bank, paper, printPool);
        if (keeper) keeper->Wake();
        return reply;
    });
    // Further routes go here, each from its own folder under server/.

    auto* socket = new TGuardedTcpServer(&server);
    const quint16 port = socket->listen(listen.Address, listen.Port) ? socket->serverPort() : 0;
    if (port != 0) server.bind(socket);
    if (port == 0) {
        AErr << "zendrik-server serve: cannot listen on "
             << BaseUrl(listen.Address, listen.Port).toStdString() << '\n';
        return 1;
    }
    log.Write(BaseUrl(listen.Address, port));
    log.Write("bank: " + location.Describe());
    if (stock > 0)
        keeper = std::make_unique<TStockKeeper>(location, stock, DefaultStockShelves(),
                                                TMakeLimit{stockAttempts, std::chrono::minutes(1)}, &log);
    const auto signalNotifier = QuitOnSignals();
    const auto stdinWatch = AArgs.Has("exit-on-stdin-eof") ? QuitOnStdinEof() : nullptr;
    const int status = QCoreApplication::exec();
    keeper.reset();
    return status;
}

} // namespace

int RunServe(const TArgs& AArgs, std::istream&, std::ostream& AOut, std::ostream& AErr) {
    return RunCommand("serve", kUsage, AArgs,
                      {{"listen", true},
                       {"stock", true},
                       {"stock-attempts", true},
                       {"paper", true},
                       {"make-on-demand", true},
                       {"exit-on-stdin-eof", false}}, AOut,
                      AErr, [&](const TParsedArgs& AParsed) { return Serve(AParsed, AErr); });
}
