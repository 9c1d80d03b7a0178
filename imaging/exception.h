// Exception classes shared by every layer. Messages are user-facing English
// texts; the class tells what kind of failure it was.
#pragma once

#include <exception>
#include <string>

namespace talvik {

class Exception : public std::exception {
public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }

private:
  std::string message_;
};

// Failures of the image model and of the codecs.
class ImageException : public Exception {
public:
  using Exception::Exception;
};

// A cast of an object to a class it does not belong to.
class EInvalidCast : public Exception {
public:
  EInvalidCast() : Exception("Invalid class typecast") {}
};

class EStreamError : public Exception {
public:
  using Exception::Exception;
};

class EReadError : public EStreamError {
public:
  EReadError() : EStreamError("Stream read error") {}
};

class EWriteError : public EStreamError {
public:
  EWriteError() : EStreamError("Stream write error") {}
};

// "Unable to open file "<path>"".
class EFOpenError : public EStreamError {
public:
  using EStreamError::EStreamError;
};

// "Unable to create file "<path>"".
class EFCreateError : public EStreamError {
public:
  using EStreamError::EStreamError;
};

}  // namespace talvik
