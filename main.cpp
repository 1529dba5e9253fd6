#include <csignal>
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
  // A reader that went away, or the file-size limit, must not kill the run
  // halfway through its files: the write fails instead, which the run tells
  // once both files are complete (standard output) or at once (an output file).
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Standard output through a buffer that remembers a failed write, so that
  // a full disk ends the run with its reason instead of passing unnoticed.
  hbond::FileBuf buf(stdout);
  std::ostream out(&buf);
  return hbond::zelvorant(args, out, std::cerr);
}
