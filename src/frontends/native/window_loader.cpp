#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "frontends/native/window_factory.h"
#include "frontends/window/window_module.h"
#include "frontends/window/window_unavailable.h"

namespace unchained::frontends {

namespace {

using WindowMaker = FrontEnd* (*)(const RunOptions&);

// Beside the program's own file, wherever it was started from: in the
// build folder, and installed in the library folder (the command in the
// binaries' folder is a link to the program there). Never from a folder
// the environment or the working directory names: the module is code.
std::filesystem::path module_path() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return program.parent_path() / UNCHAINED_WINDOW_MODULE;
}

// Loaded once, for the rest of the run: the window's code stays with it.
WindowMaker load_window_module(const RunOptions& options) {
  const std::filesystem::path path = module_path();
  std::string why = "the program cannot find its own file";
  if (!path.empty()) {
    if (void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      if (void* entry = ::dlsym(module, kWindowModuleEntry)) return reinterpret_cast<WindowMaker>(entry);
      why = path.string() + " has no " + kWindowModuleEntry;
    } else {
      why = ::dlerror();
    }
  }
  if (options.verbose) std::fprintf(stderr, "unchained: %s\n", why.c_str());
  throw WindowUnavailable("cannot load the window (" + (path.empty() ? std::string(UNCHAINED_WINDOW_MODULE) : path.string()) +
                          ")");
}

}  // namespace

std::unique_ptr<FrontEnd> make_window_front_end(const RunOptions& options) {
  return std::unique_ptr<FrontEnd>(load_window_module(options)(options));
}

}  // namespace unchained::frontends
