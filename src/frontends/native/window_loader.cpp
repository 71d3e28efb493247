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
// binaries' folder is a link to it). Never from a folder the environment
// or the working directory names: the module is code the program runs.
// Empty where the program cannot read its own file's name.
std::filesystem::path module_path() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return program.parent_path() / UNCHAINED_WINDOW_MODULE;
}

// The module's maker, or null with `why` said. A module that loads stays
// for the rest of the run, as the window's code must.
WindowMaker load_window_module(const std::filesystem::path& path, std::string& why) {
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* error = ::dlerror();
    why = error ? error : path.string() + " does not load";
    return nullptr;
  }
  if (void* entry = ::dlsym(module, kWindowModuleEntry)) return reinterpret_cast<WindowMaker>(entry);
  why = path.string() + " has no " + kWindowModuleEntry;
  ::dlclose(module);
  return nullptr;
}

}  // namespace

std::unique_ptr<FrontEnd> make_window_front_end(const RunOptions& options) {
  const std::filesystem::path path = module_path();
  std::string why = "the program cannot read where its own file is";
  const WindowMaker make = path.empty() ? nullptr : load_window_module(path, why);
  if (!make) {
    if (options.verbose) std::fprintf(stderr, "unchained: %s\n", why.c_str());
    throw WindowUnavailable("cannot load the window (" + (path.empty() ? UNCHAINED_WINDOW_MODULE : path.string()) + ")");
  }
  return std::unique_ptr<FrontEnd>(make(options));
}

}  // namespace unchained::frontends
