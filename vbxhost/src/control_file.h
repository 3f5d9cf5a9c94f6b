// Control files: naming, the check that a file is a shared object of this machine, and the counted uses of
// loaded files, with VBINITCC run at every use and VBTERMCC once, when the last use goes.
#pragma once

#include <string>
#include <string_view>

#include <vbxhost/control.h>
#include <vbxhost/vbxhost.h>

namespace base {
class ModuleRegistry;
}

namespace vbxhost {

/// The longest control file name accepted; a longer one is refused rather than cut.
inline constexpr size_t max_file_name = 128;

/// The path to load for a control file name given by the application: ".VBX" appended when the name holds
/// no '.'; a bare name is found as resource_file_path finds it, else taken from the current directory. Empty
/// when the name is empty or too long.
std::string control_file_path(std::string_view name);

/// The path of a control file named by a resource: the name must be a base name (no '/', not "." or "..") of
/// at most max_file_name characters, ".VBX" appended when it holds no '.', found through the toolkit's file
/// search along the directories of the configuration value VBXHOST_PATH, then the current directory. Empty
/// when the name is refused or no such file is found.
std::string resource_file_path(std::string_view name);

/// True when the file at `path` starts with the header of a shared object built for this machine.
bool is_native_shared_object(const std::string& path);

class ControlFiles {
  public:
    class File;

    /// Takes one use of the control file at `path` (loading it on the first use). Null, with
    /// uivbFileUnusable in `status`, when the file is not a shared object of this machine or cannot be loaded.
    File* open(const std::string& path, uivbStatus* status);

    /// VBINITCC of the file, or null when it exports none.
    VBINITCCPROC initializer(const File* file) const;

    /// Uses of the file not yet released.
    int use_count(const File* file) const;

    /// Drops one use; with the last one VBTERMCC runs (when exported) and the file is unloaded.
    void release(File* file);

  private:
    base::ModuleRegistry& registry() const;
};

/// The one set of loaded control files of this process: a control file is loaded once however many
/// windows and contexts use it.
ControlFiles& control_files();

}  // namespace vbxhost
