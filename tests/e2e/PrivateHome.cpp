/*
 * Gives the test process its own home, cache, temporary and runtime folders, pointing its
 * environment at them on the first PrivateHome call and deleting them at exit.
 */
#include "PrivateHome.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Folder
{
    fs::path Path;

    Folder() : Path(fs::path(E2E_SCRATCH_DIR) / ("home-" + std::to_string(getpid())))
    {
        // An earlier process with the same id may have left files here.
        fs::remove_all(Path);
        Point("HOME", "");
        Point("XDG_CONFIG_HOME", ".config");
        Point("XDG_CACHE_HOME", ".cache");
        Point("XDG_DATA_HOME", ".local/share");
        Point("XDG_STATE_HOME", ".local/state");
        Point("TMPDIR", "tmp");
        Point("XDG_RUNTIME_DIR", "runtime");
        // XDG requires a runtime directory that only its owner can access.
        fs::permissions(Path / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    }
    ~Folder()
    {
        // Without the error code a failed removal would throw out of the destructor and terminate
        // the process.
        std::error_code Ignored;
        fs::remove_all(Path, Ignored);
    }

    void Point(const char* Variable, const char* Below)
    {
        const fs::path Directory = *Below ? Path / Below : Path;
        fs::create_directories(Directory);
        setenv(Variable, Directory.c_str(), 1);
    }
};

} // namespace

const fs::path& PrivateHome()
{
    static const Folder Home;
    return Home.Path;
}

} // namespace e2e
