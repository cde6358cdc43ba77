#pragma once
// Whole lines to one stream from several threads: the request log and the
// stock's reports share standard output.
#include <QString>
#include <cstdio>
#include <mutex>

class TLogLines {
public:
    explicit TLogLines(std::FILE* AStream) : FStream(AStream) {}

    void Write(const QString& ALine) {
        const QByteArray text = ALine.toUtf8() + '\n';
        std::lock_guard<std::mutex> lock(FMutex);
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), FStream);
        std::fflush(FStream);
    }

private:
    std::mutex FMutex;
    std::FILE* FStream;
};
