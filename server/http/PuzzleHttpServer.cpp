#include "PuzzleHttpServer.h"

#include <QElapsedTimer>
#include <QUrl>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <optional>

#include "server/log/LogLines.h"
#include "server/log/RequestLog.h"

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;
using TStatus = THttpReply::TStatus;

namespace {

// After a reply that ends the connection, what the client still sends is read
// and dropped for a moment, so that closing does not reset the connection
// before the client has read the reply.
constexpr auto kLinger = std::chrono::seconds(2);
constexpr std::size_t kLingerBytes = 4 << 20;

QHostAddress Plain(const asio::ip::address& AAddress) {
    QHostAddress address(QString::fromStdString(AAddress.to_string()));
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(ipv4) : address;
}

} // namespace

class TPuzzleHttpServer::TImpl : public std::enable_shared_from_this<TImpl> {
public:
    struct TRoute {
        THandler Handler;
        bool Safe = false;
    };

    TImpl(asio::io_context& AContext, const THttpLimits& ALimits, TLogLines* ALog, TLogFormat AFormat)
        : Context(AContext), Acceptor(AContext), Limits(ALimits), Log(ALog), Format(AFormat) {}

    void Accept();
    QString ClientOf(const QHostAddress& APeer, const http::request<http::string_body>& ARequest) const;

    asio::io_context& Context;
    tcp::acceptor Acceptor;
    THttpLimits Limits;
    TLogLines* Log;
    TLogFormat Format;
    QHash<QString, TRoute> Routes;
    std::vector<QHostAddress> TrustedProxies;
    std::function<void(const THttpOutcome&)> Observer;
    int Connections = 0;
};

namespace {

class TSession : public std::enable_shared_from_this<TSession> {
public:
    // The server's part lives while any of its connections does.
    TSession(std::shared_ptr<TPuzzleHttpServer::TImpl> AServer, tcp::socket ASocket)
        : FOwner(std::move(AServer)), FServer(*FOwner), FSocket(std::move(ASocket)), FTimer(FServer.Context) {
        boost::system::error_code error;
        const tcp::endpoint peer = FSocket.remote_endpoint(error);
        if (!error) FPeer = Plain(peer.address());
        ++FServer.Connections;
    }
    ~TSession() { --FServer.Connections; }

    void Start() { WaitForRequest(); }

    // The server is full: this connection gets its 503 and nothing more.
    void Turn() {
        THttpReply reply = THttpReply::Refusal(TStatus::ServiceUnavailable, "too many connections");
        reply.Headers.emplace_back("Retry-After", "1");
        Refuse(std::move(reply));
    }

private:
    // Ends after AAfter: the socket's work is cancelled and the handler that
    // waited sees it through FTimedOut.
    void Deadline(std::chrono::milliseconds AAfter) {
        FTimedOut = false;
        FTimer.expires_after(AAfter);
        // A wait that already ran out as a new one was set must not count.
        FTimer.async_wait([self = shared_from_this(), generation = ++FGeneration](boost::system::error_code AError) {
            if (AError || generation != self->FGeneration) return;
            self->FTimedOut = true;
            boost::system::error_code ignored;
            self->FSocket.cancel(ignored);
        });
    }

    void WaitForRequest() {
        if (FBuffer.size() > 0) return ReadHeader();
        Deadline(std::chrono::milliseconds(FServer.Limits.IdleMilliseconds));
        FSocket.async_wait(tcp::socket::wait_read, [self = shared_from_this()](boost::system::error_code AError) {
            if (AError) return self->Close();
            self->ReadHeader();
        });
    }

    void ReadHeader() {
        FClock.start();
        FParser.emplace();
        FParser->header_limit(static_cast<std::uint32_t>(FServer.Limits.HeaderBytes));
        FParser->body_limit(static_cast<std::uint64_t>(FServer.Limits.BodyBytes));
        // The whole header block must arrive within the deadline, however
        // it is dripped.
        Deadline(std::chrono::milliseconds(FServer.Limits.HeaderMilliseconds));
        http::async_read_header(FSocket, FBuffer, *FParser,
                                [self = shared_from_this()](boost::system::error_code AError, std::size_t) {
                                    self->OnHeader(AError);
                                });
    }

    void OnHeader(boost::system::error_code AError) {
        if (AError) return Failed(AError);
        const auto length = FParser->content_length();
        if (length && *length > static_cast<std::uint64_t>(FServer.Limits.BodyBytes))
            return Refuse(THttpReply::Refusal(TStatus::PayloadTooLarge, "request body too large"));
        if (FParser->is_done()) return Dispatch();
        http::async_read(FSocket, FBuffer, *FParser,
                         [self = shared_from_this()](boost::system::error_code AError, std::size_t) {
                             if (AError) return self->Failed(AError);
                             self->Dispatch();
                         });
    }

    // A request that could not be read to its end.
    void Failed(boost::system::error_code AError) {
        if (FTimedOut)
            return Refuse(THttpReply::Refusal(TStatus::RequestTimeout, "request took too long"));
        if (AError == http::error::end_of_stream || AError == asio::error::eof ||
            AError == asio::error::connection_reset || AError == asio::error::operation_aborted)
            return Close();
        if (AError == http::error::header_limit)
            return Refuse(THttpReply::Refusal(TStatus::RequestHeaderFieldsTooLarge, "request headers too large"));
        if (AError == http::error::body_limit)
            return Refuse(THttpReply::Refusal(TStatus::PayloadTooLarge, "request body too large"));
        Refuse(THttpReply::Refusal(TStatus::BadRequest, "malformed request"));
    }

    void Dispatch() {
        FTimer.cancel();
        const http::request<http::string_body>& request = FParser->get();
        FVersion = request.version();
        FKeepAlive = request.keep_alive();
        FHead = request.method() == http::verb::head;
        FRecord.Method = QByteArray(request.method_string().data(), qsizetype(request.method_string().size()));
        FRecord.Target = QByteArray(request.target().data(), qsizetype(request.target().size()));
        FRecord.Remote = FServer.ClientOf(FPeer, request);
        FRoute.clear();

        if (FRecord.Target.size() > FServer.Limits.TargetBytes)
            return Reply(THttpReply::Refusal(TStatus::BadRequest, "request too long: at most " +
                                                                      QByteArray::number(FServer.Limits.TargetBytes) +
                                                                      " bytes"));
        const QUrl url = QUrl::fromEncoded(FRecord.Target);
        const auto route = FServer.Routes.constFind(url.path());
        if (!url.isValid() || route == FServer.Routes.constEnd())
            return Reply(THttpReply::Refusal(TStatus::NotFound, "no such page"));
        FRoute = route.key();
        const bool get = request.method() == http::verb::get || (FHead && route->Safe);
        if (!get) {
            THttpReply reply = THttpReply::Refusal(TStatus::MethodNotAllowed, "only GET is answered here");
            reply.Headers.emplace_back("Allow", route->Safe ? "GET, HEAD" : "GET");
            return Reply(std::move(reply));
        }
        THttpRequest mine{FRecord.Method, FRecord.Target, url.path(), QUrlQuery(url), FRecord.Remote, FPeer};
        // The handler may answer from any thread; the reply is written from
        // this one, once.
        auto answered = std::make_shared<std::atomic<bool>>(false);
        TPuzzleHttpServer::TRespond respond = [self = shared_from_this(), answered](THttpReply AReply) {
            if (answered->exchange(true)) return;
            asio::post(self->FServer.Context,
                       [self, reply = std::move(AReply)]() mutable { self->Reply(std::move(reply)); });
        };
        try {
            route->Handler(mine, respond);
        } catch (const std::exception& error) {
            if (FServer.Log) FServer.Log->Write("error: " + QString::fromUtf8(error.what()));
            respond(THttpReply::Refusal(TStatus::InternalServerError, "server error"));
        }
    }

    void Refuse(THttpReply AReply) {
        FKeepAlive = false;
        if (FRecord.Method.isEmpty() && FParser && FParser->is_header_done()) {
            const auto& request = FParser->get();
            FRecord.Method = QByteArray(request.method_string().data(), qsizetype(request.method_string().size()));
            FRecord.Target = QByteArray(request.target().data(), qsizetype(request.target().size()));
        }
        if (FRecord.Method.isEmpty()) FRecord.Method = "-";
        if (FRecord.Target.isEmpty()) FRecord.Target = "-";
        if (FRecord.Remote.isEmpty()) FRecord.Remote = FPeer.toString();
        if (!FClock.isValid()) FClock.start();
        Reply(std::move(AReply));
    }

    void Reply(THttpReply AReply) {
        auto response = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(int(AReply.Status)), FVersion);
        response->set(http::field::content_type, AReply.ContentType.toStdString());
        for (const auto& [name, value] : AReply.Headers)
            response->set(name.toStdString(), value.toStdString());
        response->keep_alive(FKeepAlive);
        if (!FHead) response->body().assign(AReply.Body.constData(), std::size_t(AReply.Body.size()));
        // A reply to HEAD tells the length the GET's body would have.
        response->content_length(std::uint64_t(AReply.Body.size()));

        FRecord.Status = int(AReply.Status);
        FRecord.Bytes = FHead ? 0 : AReply.Body.size();
        FRecord.Milliseconds = FClock.nsecsElapsed() / 1e6;
        if (FServer.Log) FServer.Log->Write(RequestLine(FRecord, FServer.Format));
        if (FServer.Observer) FServer.Observer({FRoute, FRecord.Status, FRecord.Milliseconds / 1000});

        Deadline(std::chrono::milliseconds(FServer.Limits.IdleMilliseconds));
        http::async_write(FSocket, *response,
                          [self = shared_from_this(), response](boost::system::error_code AError, std::size_t) {
                              self->FTimer.cancel();
                              if (AError) return self->Close();
                              self->FRecord = {};
                              self->FClock.invalidate();
                              if (self->FKeepAlive) return self->WaitForRequest();
                              self->Linger();
                          });
    }

    // Sends our end of the connection, reads what is left for a moment, and
    // closes.
    void Linger() {
        boost::system::error_code ignored;
        FSocket.shutdown(tcp::socket::shutdown_send, ignored);
        Deadline(kLinger);
        Drain();
    }

    void Drain() {
        FSocket.async_read_some(asio::buffer(FScratch),
                                [self = shared_from_this()](boost::system::error_code AError, std::size_t ARead) {
                                    self->FDrained += ARead;
                                    if (AError || self->FDrained > kLingerBytes) return self->Close();
                                    self->Drain();
                                });
    }

    void Close() {
        FTimer.cancel();
        boost::system::error_code ignored;
        FSocket.close(ignored);
    }

    std::shared_ptr<TPuzzleHttpServer::TImpl> FOwner;
    TPuzzleHttpServer::TImpl& FServer;
    tcp::socket FSocket;
    asio::steady_timer FTimer;
    boost::beast::flat_buffer FBuffer;
    std::optional<http::request_parser<http::string_body>> FParser;
    QHostAddress FPeer;
    bool FTimedOut = false;
    unsigned FGeneration = 0;
    unsigned FVersion = 11;
    bool FKeepAlive = true;
    bool FHead = false;
    QString FRoute;
    TRequestRecord FRecord;
    QElapsedTimer FClock;
    std::array<char, 16384> FScratch{};
    std::size_t FDrained = 0;
};

} // namespace

void TPuzzleHttpServer::TImpl::Accept() {
    Acceptor.async_accept([self = shared_from_this()](boost::system::error_code AError, tcp::socket ASocket) {
        if (AError == asio::error::operation_aborted) return;
        if (!AError) {
            auto session = std::make_shared<TSession>(self, std::move(ASocket));
            if (self->Connections > self->Limits.MaxConnections)
                session->Turn();
            else
                session->Start();
        }
        // Out of descriptors and the like: go on with the next one.
        self->Accept();
    });
}

QString TPuzzleHttpServer::TImpl::ClientOf(const QHostAddress& APeer,
                                           const http::request<http::string_body>& ARequest) const {
    const auto trusted = [this](const QHostAddress& AAddress) {
        for (const QHostAddress& proxy : TrustedProxies)
            if (proxy.isEqual(AAddress)) return true;
        return false;
    };
    if (!trusted(APeer)) return APeer.toString();
    const auto header = ARequest.find("X-Forwarded-For");
    if (header == ARequest.end()) return APeer.toString();
    // Each proxy adds the address it got the request from at the end: the
    // first one from the right that is not ours is the client.
    const QList<QByteArray> hops =
        QByteArray(header->value().data(), qsizetype(header->value().size())).split(',');
    QHostAddress client = APeer;
    for (auto hop = hops.rbegin(); hop != hops.rend(); ++hop) {
        QHostAddress address;
        if (!address.setAddress(QString::fromLatin1(hop->trimmed()))) break;
        client = address;
        if (!trusted(address)) break;
    }
    return client.toString();
}

TPuzzleHttpServer::TPuzzleHttpServer(asio::io_context& AContext, const THttpLimits& ALimits, TLogLines* ALog,
                                     TLogFormat AFormat)
    : FImpl(std::make_shared<TImpl>(AContext, ALimits, ALog, AFormat)) {}

TPuzzleHttpServer::~TPuzzleHttpServer() {
    boost::system::error_code ignored;
    FImpl->Acceptor.close(ignored);
}

void TPuzzleHttpServer::AddRoute(const QString& APath, THandler AHandler, bool ASafe) {
    FImpl->Routes.insert(APath, {std::move(AHandler), ASafe});
}

void TPuzzleHttpServer::SetTrustedProxies(std::vector<QHostAddress> AProxies) {
    FImpl->TrustedProxies = std::move(AProxies);
}

void TPuzzleHttpServer::SetObserver(std::function<void(const THttpOutcome&)> AObserver) {
    FImpl->Observer = std::move(AObserver);
}

QString TPuzzleHttpServer::Listen(const QHostAddress& AAddress, quint16 APort) {
    boost::system::error_code error;
    const tcp::endpoint endpoint(asio::ip::make_address(AAddress.toString().toStdString(), error), APort);
    if (error) return QString::fromStdString(error.message());
    tcp::acceptor& acceptor = FImpl->Acceptor;
    if (!acceptor.open(endpoint.protocol(), error) &&
        !acceptor.set_option(asio::socket_base::reuse_address(true), error) && !acceptor.bind(endpoint, error) &&
        !acceptor.listen(asio::socket_base::max_listen_connections, error)) {
        FImpl->Accept();
        return {};
    }
    boost::system::error_code ignored;
    acceptor.close(ignored);
    return QString::fromStdString(error.message());
}

quint16 TPuzzleHttpServer::Port() const {
    boost::system::error_code error;
    const tcp::endpoint endpoint = FImpl->Acceptor.local_endpoint(error);
    return error ? 0 : endpoint.port();
}
