// Error handling shared by the JPEG reader and writer.
//
// libjpeg reports a fatal error by calling error_exit, which must not return.
// Ours long-jumps back to the guarded call that entered the library; that
// call then throws "JPEG error" from our own frame. A C++ exception never
// travels through the library's C frames, and the only frames a jump crosses
// are the library's, our C-style callbacks and the guarded call itself, none
// of which holds an object with a destructor.
#pragma once

#include <csetjmp>

#include "codecs/jpeg/jpeg_library.h"
#include "codecs/jpeg/jpeg_warnings.h"

namespace talvik {

// The error manager of one read or write: the library's record first, so the
// library's pointer to it is also a pointer to the whole.
struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  // The kinds of the warnings the library gave about the data so far.
  JpegWarnings warnings = 0;
};

// The process-wide template every error manager is copied from: error_exit
// jumps back, warnings, traces and messages are dropped, reset_error_mgr
// clears the counters, everything else is zero. Warnings about damaged
// data are gathered into the manager's set.
const jpeg_error_mgr& JpegErrorTemplate();

// Copies the template into manager and clears its warnings; the library object's err points at it.
void AttachJpegErrorManager(jpeg_error_mgr*& err, JpegErrorManager& manager);

// Raises Exception "JPEG error".
[[noreturn]] void RaiseJpegError();

// Runs call, which may consist only of libjpeg calls and plain assignments.
// Answers false when the library's error exit fired during it. Kept out of
// line so that setjmp's frame is this one alone.
template <typename Call>
[[gnu::noinline]] bool CallJpegLibrary(JpegErrorManager& errors, Call& call) {
  if (setjmp(errors.jump) != 0) return false;
  call();
  return true;
}

// Runs call as CallJpegLibrary does and raises "JPEG error" after a failure.
template <typename Call>
void GuardJpegCall(JpegErrorManager& errors, Call&& call) {
  if (!CallJpegLibrary(errors, call)) RaiseJpegError();
}

}  // namespace talvik
