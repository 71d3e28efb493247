#include "frontends/common/timing_log.h"

#include <cstdio>
#include <memory>

namespace unchained::frontends {

bool TimingLog::write() const {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path_.c_str(), "w"), &std::fclose);
  if (!file) return false;
  for (const Moment& m : handed_) {
    std::fprintf(file.get(), "handed,%llu,%lld\n", static_cast<unsigned long long>(m.frame),
                 static_cast<long long>(m.ns));
  }
  for (const Moment& m : presented_) {
    std::fprintf(file.get(), "presented,%llu,%lld\n", static_cast<unsigned long long>(m.frame),
                 static_cast<long long>(m.ns));
  }
  return std::fclose(file.release()) == 0;
}

}  // namespace unchained::frontends
