#pragma once
// Every error of the puzzle model is an Exception carrying a fixed English
// message; six subclasses mark the kinds that callers tell apart.
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string AMessage) : FMessage(std::move(AMessage)) {}
    const char* what() const noexcept override { return FMessage.c_str(); }
    const std::string& Message() const noexcept { return FMessage; }

private:
    std::string FMessage;
};

class TInvalidCellException : public Exception {
    using Exception::Exception;
};
class TInvalidColException : public Exception {
    using Exception::Exception;
};
class TInvalidRowException : public Exception {
    using Exception::Exception;
};
// Raised by nothing in the model; the solve driver lets it through untouched.
class EChainException : public Exception {
    using Exception::Exception;
};
class TInvalid33TableException : public Exception {
    using Exception::Exception;
};
// A candidate mask became empty: a contradiction for the solver and generator.
class EPossibleBinMaskError : public Exception {
    using Exception::Exception;
};
