#include "imaging/colour/lcms_context.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include <lcms2_plugin.h>

namespace talvik {

struct LcmsTally {
  uint64_t budget = 0;
  uint64_t used = 0;
  std::string firstError;
};

namespace {

// Each block starts with a header that records its size and the tally it
// was counted in, padded so that the caller's bytes keep the alignment
// malloc gives. Blocks the library makes before the context exists (the
// context itself) belong to no tally.
struct BlockHeader {
  LcmsTally* tally;
  size_t size;
};
constexpr size_t kHeaderBytes = (sizeof(BlockHeader) + alignof(std::max_align_t) - 1) /
                                alignof(std::max_align_t) * alignof(std::max_align_t);

LcmsTally* TallyOf(cmsContext context) { return static_cast<LcmsTally*>(cmsGetContextUserData(context)); }

BlockHeader* HeaderOf(void* block) { return reinterpret_cast<BlockHeader*>(static_cast<uint8_t*>(block) - kHeaderBytes); }

void* CountedMalloc(cmsContext context, cmsUInt32Number size) {
  LcmsTally* tally = TallyOf(context);
  if (tally != nullptr && size > tally->budget - tally->used) return nullptr;
  auto* header = static_cast<BlockHeader*>(std::malloc(kHeaderBytes + size));
  if (header == nullptr) return nullptr;
  header->tally = tally;
  header->size = size;
  if (tally != nullptr) tally->used += size;
  return reinterpret_cast<uint8_t*>(header) + kHeaderBytes;
}

void CountedFree(cmsContext, void* block) {
  if (block == nullptr) return;
  BlockHeader* header = HeaderOf(block);
  if (header->tally != nullptr) header->tally->used -= header->size;
  std::free(header);
}

void* CountedRealloc(cmsContext context, void* block, cmsUInt32Number size) {
  void* grown = CountedMalloc(context, size);
  if (grown == nullptr || block == nullptr) return grown;
  const size_t kept = HeaderOf(block)->size;
  std::memcpy(grown, block, kept < size ? kept : size);
  CountedFree(context, block);
  return grown;
}

// Called by the library for every error it meets; the first says best
// what went wrong, later ones follow from it.
void KeepError(cmsContext context, cmsUInt32Number, const char* text) {
  LcmsTally* tally = TallyOf(context);
  if (tally != nullptr && tally->firstError.empty()) tally->firstError = text != nullptr ? text : "";
}

cmsPluginMemHandler MakeMemoryPlugin() {
  cmsPluginMemHandler plugin{};
  plugin.base.Magic = cmsPluginMagicNumber;
  plugin.base.ExpectedVersion = LCMS_VERSION;
  plugin.base.Type = cmsPluginMemHandlerSig;
  plugin.MallocPtr = CountedMalloc;
  plugin.FreePtr = CountedFree;
  plugin.ReallocPtr = CountedRealloc;
  return plugin;
}

}  // namespace

LcmsContext::LcmsContext(uint64_t memoryBudget) : tally_(std::make_unique<LcmsTally>()) {
  tally_->budget = memoryBudget;
  static cmsPluginMemHandler plugin = MakeMemoryPlugin();
  context_ = cmsCreateContext(&plugin, tally_.get());
  if (context_ == nullptr) throw std::bad_alloc();
  cmsSetLogErrorHandlerTHR(context_, KeepError);
}

LcmsContext::~LcmsContext() { cmsDeleteContext(context_); }

const std::string& LcmsContext::FirstError() const { return tally_->firstError; }

uint64_t LcmsContext::BytesHeld() const { return tally_->used; }

}  // namespace talvik
