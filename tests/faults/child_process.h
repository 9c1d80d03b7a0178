// A child process in which a test may change its mounts or limits without
// touching the test runner (POSIX systems only).
#pragma once

#include <functional>
#include <string>

namespace talvik::testing {

// Runs the body in a forked child and answers the text it returned; a body
// that raises answers "raised: <message>". The child ends without running
// any of the parent's cleanup.
std::string RunInChild(const std::function<std::string()>& body);

// In a child only: gives the child a mount namespace of its own so that its
// mounts vanish with it. Answers "" or the reason it is not possible here.
std::string EnterPrivateMounts();

}  // namespace talvik::testing
