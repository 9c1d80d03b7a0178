/*
 * Caps the size of files the process can write, or reports through missing_ why no cap holds. The
 * POSIX branch changes the process limit and puts it back on destruction; the Windows branch only
 * checks what the environment announces.
 */
#include "tests/support/file_size_limit.h"

#include <cstdlib>

#if !defined(_WIN32)
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#endif

namespace talvik::testing {

#if defined(_WIN32)

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
  const char* host = std::getenv(kHostFileSizeLimitVariable);
  if (host == nullptr)
    missing_ = std::string("Windows has no file size limit; run under one set by the host, named in ") +
               kHostFileSizeLimitVariable;
  else if (std::strtoull(host, nullptr, 10) > bytes)
    missing_ = std::string("the host's limit ") + host + " is above " + std::to_string(bytes);
}

FileSizeLimit::~FileSizeLimit() = default;

#else

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
  // By default this signal ends the process; once ignored, the oversized write fails with an error
  // instead.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  previous_ = limit.rlim_cur;
  // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
  // again.
  limit.rlim_cur = bytes;
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
    missing_ = std::string("setrlimit: ") + std::strerror(errno);
    return;
  }
  restore_ = true;
}

FileSizeLimit::~FileSizeLimit() {
  if (!restore_) return;
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = previous_;
  setrlimit(RLIMIT_FSIZE, &limit);
}

#endif

}  // namespace talvik::testing
