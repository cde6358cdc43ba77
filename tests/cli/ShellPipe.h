#pragma once
// What differs between POSIX and Windows when a test runs a program through
// the shell: the pipe calls and the meaning of their status.
#include <cstdio>
#include <string>
#ifndef _WIN32
#include <sys/wait.h>
#endif

// Starts ACommand through the shell, with its standard output to read.
inline FILE* OpenShellPipe(const std::string& ACommand) {
#ifdef _WIN32
    return _popen(ACommand.c_str(), "r");
#else
    return popen(ACommand.c_str(), "r");
#endif
}

// Waits for the command; its exit status, or -1 when it did not exit normally.
inline int CloseShellPipe(FILE* APipe) {
#ifdef _WIN32
    // Windows hands back the exit code itself.
    return _pclose(APipe);
#else
    const int status = pclose(APipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}
