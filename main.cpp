#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "hbond/files.h"
#include "hbond/zelvorant.h"

int main(int argc, char** argv) {
  // Before anything is opened: a closed standard descriptor must not become
  // an output file.
  hbond::hold_standard_descriptors();
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Standard output through a buffer that remembers a failed write, so that
  // a full disk ends the run with its reason instead of passing unnoticed.
  hbond::FileBuf buf(stdout);
  std::ostream out(&buf);
  return hbond::zelvorant(args, out, std::cerr);
}
