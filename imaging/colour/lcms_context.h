// A Little CMS context for one source's colour work: the library's errors
// are kept here as text (never printed, never fatal) and every allocation
// it makes is counted against a budget, so that a hostile profile that
// declares huge tables is refused instead of filling the memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <lcms2.h>

#include "imaging/size_limits.h"

namespace talvik {

struct LcmsTally;

class LcmsContext {
public:
  // Raises std::bad_alloc when the library cannot make the context.
  explicit LcmsContext(uint64_t memoryBudget = kColourMemoryBudget);
  ~LcmsContext();
  LcmsContext(const LcmsContext&) = delete;
  LcmsContext& operator=(const LcmsContext&) = delete;

  cmsContext Get() const { return context_; }
  // The library's first error message, empty while there was none.
  const std::string& FirstError() const;
  // The bytes the library holds now.
  uint64_t BytesHeld() const;

private:
  std::unique_ptr<LcmsTally> tally_;
  cmsContext context_ = nullptr;
};

struct LcmsProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct LcmsTransformDeleter {
  void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using LcmsProfile = std::unique_ptr<void, LcmsProfileCloser>;
using LcmsTransform = std::unique_ptr<void, LcmsTransformDeleter>;

}  // namespace talvik
