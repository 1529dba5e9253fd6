#include <unistd.h>

#include "fuzz/harness.h"
#include "fuzz/targets.h"

namespace {

std::string run_dir;

void remove_run_dir() {
  for (const char* name : {"/in.pdb", "/in_HB.out", "/in_HB.pdb"})
    std::remove((run_dir + name).c_str());
  rmdir(run_dir.c_str());
}

}  // namespace

// Every run works in one private directory, made once per process.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base != nullptr && *base ? base : "/tmp") + "/zelvorant-fuzz-XXXXXX";
  if (mkdtemp(tmpl.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(2);
  }
  run_dir = tmpl;
  std::atexit(remove_run_dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_targets::require(fuzz_targets::run_input(data, size, run_dir));
  return 0;
}
