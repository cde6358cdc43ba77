#pragma once
// serve --exit-on-stdin-eof: the server ends when its standard input reaches
// end-of-file, which is how a parent that starts it with a pipe and then dies
// (even by SIGKILL) is noticed. Opt-in: under systemd or nohup standard input
// is /dev/null, which is at end-of-file from the start.
#include <QSocketNotifier>
#include <memory>

// Quits the application's event loop once standard input ends; what arrives
// before that is read and dropped.
std::unique_ptr<QSocketNotifier> QuitOnStdinEof();
