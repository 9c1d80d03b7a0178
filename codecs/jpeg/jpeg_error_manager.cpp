/*
 * Supplies the callbacks of libjpeg's error record and keeps the library from printing or
 * formatting any text. A fatal error jumps back to the setjmp in CallJpegLibrary, while a warning
 * only adds to the manager's set and lets the library go on.
 */
#include "codecs/jpeg/jpeg_error_manager.h"

#include <cstddef>
#include <type_traits>

#include "codecs/jpeg/jpeg_constants.h"
#include "imaging/exception.h"

namespace talvik {

namespace {

static_assert(std::is_standard_layout_v<JpegErrorManager> && offsetof(JpegErrorManager, pub) == 0,
              "the library's error record must start the error manager");

[[noreturn]] void JpegErrorExit(j_common_ptr info) {
  // The jump is valid only while the CallJpegLibrary that set it is still running, so library
  // calls that can fail belong inside a guarded call.
  std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

// Level -1 is a warning; higher levels are traces.
void JpegEmitMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  JpegWarnings& warnings = reinterpret_cast<JpegErrorManager*>(info->err)->warnings;
  warnings |= JpegWarningOf(info->err->msg_code, warnings);
}

void JpegOutputMessage(j_common_ptr) {}

void JpegFormatMessage(j_common_ptr, char*) {}

// Clears the library's own counters only; the gathered warnings last until the manager is attached
// again.
void JpegResetErrorManager(j_common_ptr info) {
  info->err->num_warnings = 0;
  info->err->msg_code = 0;
}

jpeg_error_mgr MakeJpegErrorTemplate() {
  jpeg_error_mgr manager{};
  manager.error_exit = JpegErrorExit;
  manager.emit_message = JpegEmitMessage;
  manager.output_message = JpegOutputMessage;
  manager.format_message = JpegFormatMessage;
  manager.reset_error_mgr = JpegResetErrorManager;
  return manager;
}

}  // namespace

const jpeg_error_mgr& JpegErrorTemplate() {
  static const jpeg_error_mgr kTemplate = MakeJpegErrorTemplate();
  return kTemplate;
}

void AttachJpegErrorManager(jpeg_error_mgr*& err, JpegErrorManager& manager) {
  manager.pub = JpegErrorTemplate();
  manager.warnings = 0;
  err = &manager.pub;
}

void RaiseJpegError() { throw Exception(kJpegErrorText); }

}  // namespace talvik
