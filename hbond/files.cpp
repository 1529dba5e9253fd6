#include "files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "textio.h"

namespace hbond {

std::FILE* open_input(const std::string& name) {
  if (name.empty()) return nullptr;
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) return nullptr;
  // Linux opens a directory for reading; only its reads fail.
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

namespace {

std::FILE* create(const std::string& name) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) throw FatalError(std::string("open: ") + std::strerror(errno));
  return f;
}

}  // namespace

OutputFile::OutputFile(const std::string& name)
    : file_(create(name)), buf_(file_), stream_(&buf_) {
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

OutputFile::~OutputFile() {
  stream_.flush();
  std::fclose(file_);
}

int OutputFile::Buf::overflow(int c) {
  if (c == traits_type::eof()) return traits_type::not_eof(c);
  std::fputc(c, f_);
  return c;
}

std::streamsize OutputFile::Buf::xsputn(const char* s, std::streamsize n) {
  std::fwrite(s, 1, static_cast<std::size_t>(n), f_);
  return n;
}

int OutputFile::Buf::sync() {
  std::fflush(f_);
  return 0;
}

}  // namespace hbond
