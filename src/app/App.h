#pragma once
#include <functional>

namespace casebook {

// The whole program: parses the command line, picks the backend, loads the main scene and
// runs the frame loop (or the automation script). extraRegistration adds component classes
// (test fixtures) before the scene loads. Returns the process exit status.
int RunCasebook(int argc, char** argv, const std::function<void()>& extraRegistration = {});

}  // namespace casebook
