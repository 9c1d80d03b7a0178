// Runs a cleanup when a scope ends, also when an exception leaves it.
#pragma once

#include <utility>

namespace talvik {

template <typename Cleanup>
class ScopeExit {
public:
  explicit ScopeExit(Cleanup cleanup) : cleanup_(std::move(cleanup)) {}
  ~ScopeExit() { cleanup_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

private:
  Cleanup cleanup_;
};

}  // namespace talvik
