#pragma once
// serve --exit-on-stdin-eof: the server ends when its standard input reaches
// end-of-file, which is how a parent that starts it with a pipe and then dies
// (even by SIGKILL) is noticed. Opt-in: under systemd or nohup standard input
// is /dev/null, which is at end-of-file from the start.
#include <array>
#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>

// Stops the event loop once standard input ends; what arrives before that is
// read and dropped. Destroyed before its event loop.
class TStdinWatch {
public:
    explicit TStdinWatch(boost::asio::io_context& AContext);

private:
    void Read();

    boost::asio::io_context& FContext;
    boost::asio::posix::stream_descriptor FInput;
    std::array<char, 256> FBuffer{};
};
