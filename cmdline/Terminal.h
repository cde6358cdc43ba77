#pragma once
// Whether the standard error stream is a terminal a person is watching. The
// test lives here because POSIX and Windows spell it differently.
bool StderrIsTerminal();
