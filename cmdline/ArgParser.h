#pragma once
// Command-line options of the form --name, --name VALUE and --name=VALUE.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A command line that does not fit the command's options.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TOptionSpec {
    std::string Name; // without the leading dashes
    bool TakesValue = false;
};

class TParsedArgs {
public:
    // Raises TUsageError for an unknown option, a missing or unexpected value,
    // or any argument that is not an option.
    TParsedArgs(const std::vector<std::string>& AArgs, const std::vector<TOptionSpec>& ASpecs);

    bool Has(const std::string& AName) const { return FValues.count(AName) != 0; }
    // The last value given for AName, if any.
    std::optional<std::string> Value(const std::string& AName) const;
    // The value of AName as a whole decimal number in AMin..AMax, or ADefault
    // when the option is absent; raises TUsageError otherwise.
    long long Integer(const std::string& AName, long long ADefault, long long AMin, long long AMax) const;

private:
    std::map<std::string, std::string> FValues;
};

// True when AArgs hold --help or -h anywhere: help wins over every other
// argument, right or wrong.
bool AsksForHelp(const std::vector<std::string>& AArgs);
