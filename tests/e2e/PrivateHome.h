// Every program the tests start (X servers, window managers, input method servers, the
// program itself, the tests' own font lookups) finds its home, its XDG directories and its
// temporary folder in one folder private to the test process, under the build tree: nothing
// is read from the user's own configuration or written outside the build. The folder goes
// when the test process ends.
#pragma once

#include <filesystem>

namespace e2e {

// The folder, made and set in this process's environment (HOME, XDG_*_HOME, XDG_RUNTIME_DIR,
// TMPDIR) on the first call, and so inherited by every program started afterwards.
const std::filesystem::path& PrivateHome();

} // namespace e2e
