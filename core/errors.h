// The error family. Every failure of the calculator is one of these; the
// shell shows its message in the error box (EAbort excepted).
//
//   Exception
//   ├── EConvertError   "'<text>' is not a valid floating point value"
//   ├── EExternal
//   │   └── EMathError
//   │       ├── EZeroDivide  "Floating point division by zero"
//   │       ├── EInvalidOp   "Invalid floating point operation"
//   │       ├── EOverflow    "Floating point overflow"
//   │       └── EUnderflow   "Floating point underflow"
//   ├── EVariantError   "Invalid variant type conversion"
//   └── EAbort          no message; dropped without a box
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace quarnel {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}

  // The whole message, NUL bytes included.
  const std::string& Message() const noexcept { return message_; }
  // The message up to its first NUL byte.
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A text that is not a number. The message quotes the text exactly as given.
class EConvertError : public Exception {
 public:
  explicit EConvertError(std::string_view text);
};

class EExternal : public Exception {
 public:
  using Exception::Exception;
};

class EMathError : public EExternal {
 public:
  using EExternal::EExternal;
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

// Part of the family for completeness: underflow is never an error here.
class EUnderflow : public EMathError {
 public:
  EUnderflow() : EMathError("Floating point underflow") {}
};

class EVariantError : public Exception {
 public:
  EVariantError() : Exception("Invalid variant type conversion") {}
};

// A silent error: the shell drops it without showing anything.
class EAbort : public Exception {
 public:
  EAbort() : Exception(std::string()) {}
};

}  // namespace quarnel
