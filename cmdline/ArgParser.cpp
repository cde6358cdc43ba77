/*
 * Parses the options --name, --name VALUE and --name=VALUE against a list of specs into a map from
 * name to value. Flags map to an empty string, and a repeated option keeps its last value. Integer
 * reads a value as a checked whole number within a range. AsksForHelp is meant to be asked before
 * parsing, since the parser rejects "-h" as an unexpected argument.
 */
#include "ArgParser.h"

#include <algorithm>
#include <charconv>

TParsedArgs::TParsedArgs(const std::vector<std::string>& AArgs, const std::vector<TOptionSpec>& ASpecs) {
    for (size_t i = 0; i < AArgs.size(); ++i) {
        const std::string& arg = AArgs[i];
        // Anything shorter than three characters or not starting with "--" is refused: "-h", "--"
        // and plain words alike.
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0)
            throw TUsageError("unexpected argument '" + arg + "'");
        const size_t equals = arg.find('=');
        // The name is the text between "--" and the first '='. For "--width=3" it is "width", and
        // for "--=3" it is empty, which matches no spec.
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const auto option = std::find_if(ASpecs.begin(), ASpecs.end(),
                                         [&](const TOptionSpec& AOption) { return AOption.Name == name; });
        if (option == ASpecs.end()) throw TUsageError("unknown option '--" + name + "'");
        if (!option->TakesValue) {
            if (equals != std::string::npos) throw TUsageError("option '--" + name + "' takes no value");
            // The empty value lets Has find the flag.
            FValues[name] = std::string();
        } else if (equals != std::string::npos) {
            // "--format=" stores an empty value; Integer then refuses it.
            FValues[name] = arg.substr(equals + 1);
        } else {
            if (i + 1 >= AArgs.size()) throw TUsageError("option '--" + name + "' needs a value");
            // The next argument is taken as it stands, even one starting with "--": "--width
            // --json" sets width to "--json".
            FValues[name] = AArgs[++i];
        }
    }
}

std::optional<std::string> TParsedArgs::Value(const std::string& AName) const {
    const auto found = FValues.find(AName);
    if (found == FValues.end()) return std::nullopt;
    return found->second;
}

long long TParsedArgs::Integer(const std::string& AName, long long ADefault, long long AMin,
                               long long AMax) const {
    const std::optional<std::string> text = Value(AName);
    if (!text) return ADefault;
    long long value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    // from_chars refuses a leading '+' or blank, stop != end refuses trailing text such as "12ms",
    // and an out-of-range value is refused too. For example, "--width 17" with a range of 1..16
    // fails.
    if (text->empty() || error != std::errc() || stop != end || value < AMin || value > AMax)
        throw TUsageError("option '--" + AName + "' needs a whole number from " + std::to_string(AMin) +
                          " to " + std::to_string(AMax) + ", not '" + *text + "'");
    return value;
}

bool AsksForHelp(const std::vector<std::string>& AArgs) {
    return std::any_of(AArgs.begin(), AArgs.end(),
                       [](const std::string& AArg) { return AArg == "--help" || AArg == "-h"; });
}
