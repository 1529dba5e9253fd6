// The run's files: opening the input, and output streams that notice a lost
// write.
#pragma once

#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>

namespace hbond {

// Opens `name` for reading; null when it is empty, missing, unreadable or a
// directory.
std::FILE* open_input(const std::string& name);

// A stream buffer over a C file that remembers why its first write failed.
// It does not own the file.
class FileBuf : public std::streambuf {
 public:
  explicit FileBuf(std::FILE* f) : f_(f) {}
  // The error number of the first failed write or flush; 0 while none failed.
  int error() const { return error_; }

 protected:
  int overflow(int c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool noted(bool ok);
  std::FILE* f_;
  int error_ = 0;
};

// Flushes `out` and throws FatalError("write: <reason>") when anything
// written to it was lost. The reason is the system's text for the error of a
// FileBuf; another stream that failed reports an input/output error.
void check_written(std::ostream& out);

// A created or replaced text file.
class OutputFile {
 public:
  // Throws FatalError("open: <reason>") when the file cannot be created.
  explicit OutputFile(const std::string& name);
  // A file that was not closed (the run ended on a fatal error) is flushed
  // and closed here; a failure then has nowhere left to be reported.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::ostream& stream() { return stream_; }
  // Throws FatalError("write: <reason>") when a line written so far was lost.
  void check() { check_written(stream_); }
  // Checks, then closes; a failing close is a lost write too.
  void close();

 private:
  std::FILE* file_;
  FileBuf buf_;
  std::ostream stream_;
};

}  // namespace hbond
