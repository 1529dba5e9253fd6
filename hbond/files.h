// The run's files: opening the input, and output files written as streams.
#pragma once

#include <cstdio>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace hbond {

// Opens `name` for reading; null when it is empty, missing, unreadable or a
// directory.
std::FILE* open_input(const std::string& name);

// A created or replaced text file. Write errors go unnoticed, as on a
// terminal; the file is flushed and closed on destruction.
class OutputFile {
 public:
  // Throws FatalError("open: <reason>") when the file cannot be created.
  explicit OutputFile(const std::string& name);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::ostream& stream() { return stream_; }

 private:
  class Buf : public std::streambuf {
   public:
    explicit Buf(std::FILE* f) : f_(f) {}

   protected:
    int overflow(int c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

   private:
    std::FILE* f_;
  };

  std::FILE* file_;
  Buf buf_;
  std::ostream stream_;
};

}  // namespace hbond
