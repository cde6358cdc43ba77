/*
 * Runs a command function in-process, with its input taken from a string and its standard and
 * error output captured in strings, and returns the exit status with both texts. Lines then splits
 * captured text so tests can check it line by line.
 */
#pragma once
// Running a command of the tool in-process, and splitting what it wrote.
#include <iosfwd>
#include <sstream>
#include <string>
#include <vector>

struct TRun {
    int Status;
    std::string Out;
    std::string Err;
};

using TCommandFunction = int (*)(const std::vector<std::string>&, std::istream&, std::ostream&,
                                 std::ostream&);

inline TRun RunCommand(TCommandFunction ACommand, const std::vector<std::string>& AArgs,
                       const std::string& AInput) {
    std::istringstream in(AInput);
    std::ostringstream out, err;
    const int status = ACommand(AArgs, in, out, err);
    return {status, out.str(), err.str()};
}

// Splits on newlines. A trailing newline adds no empty last line, so "a\n" gives one line, empty
// text gives none, and "a\n\nb" keeps the empty middle line.
inline std::vector<std::string> Lines(const std::string& AText) {
    std::vector<std::string> lines;
    std::istringstream in(AText);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
