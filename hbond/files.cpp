#include "files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "textio.h"

namespace hbond {

namespace {

[[noreturn]] void lost_write(int error) {
  throw FatalError(std::string("write: ") + std::strerror(error));
}

std::FILE* create(const std::string& name) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) throw FatalError(std::string("open: ") + std::strerror(errno));
  return f;
}

}  // namespace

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

bool FileBuf::noted(bool ok) {
  // errno is read at once, before anything else can change it.
  if (!ok && error_ == 0) error_ = errno != 0 ? errno : EIO;
  return ok;
}

int FileBuf::overflow(int c) {
  if (c == traits_type::eof()) return traits_type::not_eof(c);
  errno = 0;
  return noted(std::fputc(c, f_) != EOF) ? c : traits_type::eof();
}

std::streamsize FileBuf::xsputn(const char* s, std::streamsize n) {
  errno = 0;
  const std::size_t put = std::fwrite(s, 1, static_cast<std::size_t>(n), f_);
  noted(put == static_cast<std::size_t>(n));
  return static_cast<std::streamsize>(put);
}

int FileBuf::sync() {
  errno = 0;
  return noted(std::fflush(f_) == 0) ? 0 : -1;
}

void check_written(std::ostream& out) {
  out.flush();
  const auto* buf = dynamic_cast<const FileBuf*>(out.rdbuf());
  const int error = buf != nullptr ? buf->error() : 0;
  if (error != 0) lost_write(error);
  if (out.fail()) lost_write(EIO);
}

OutputFile::OutputFile(const std::string& name)
    : file_(create(name)), buf_(file_), stream_(&buf_) {
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

OutputFile::~OutputFile() {
  if (file_ == nullptr) return;
  stream_.flush();
  std::fclose(file_);
}

void OutputFile::close() {
  check();
  std::FILE* f = file_;
  file_ = nullptr;
  errno = 0;
  if (std::fclose(f) != 0) lost_write(errno != 0 ? errno : EIO);
}

}  // namespace hbond
