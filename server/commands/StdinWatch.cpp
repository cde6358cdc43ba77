#include "StdinWatch.h"

#include <unistd.h>

#include <cerrno>

#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/system/system_error.hpp>

namespace asio = boost::asio;

TStdinWatch::TStdinWatch(asio::io_context& AContext) : FContext(AContext), FInput(AContext) {
    // A copy of the descriptor, so that closing the watch leaves standard
    // input itself alone.
    const int input = dup(STDIN_FILENO);
    try {
        if (input < 0) throw boost::system::system_error(errno, boost::system::system_category());
        FInput.assign(input);
    } catch (const boost::system::system_error&) {
        // No input to watch, or a file that cannot be waited on (/dev/null):
        // it has ended already.
        if (input >= 0) close(input);
        asio::post(FContext, [this] { FContext.stop(); });
        return;
    }
    Read();
}

void TStdinWatch::Read() {
    FInput.async_read_some(asio::buffer(FBuffer), [this](boost::system::error_code AError, std::size_t) {
        if (AError == asio::error::operation_aborted) return;
        // End-of-file or a broken descriptor: nobody is left to serve.
        if (AError) {
            FContext.stop();
            return;
        }
        Read();
    });
}
