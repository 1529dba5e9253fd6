#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fatal.h"

namespace hbond {

namespace {

[[noreturn]] void lost_write(int error, const std::string& about) {
  throw FatalError("write: " + error_text(error), about);
}

// The second line of an output file's diagnostics.
std::string output_about(const std::string& name) { return "output file: " + name; }

FileId id_of(const struct stat& st) {
  return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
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

FileId file_id(std::FILE* f) {
  struct stat st;
  return fstat(fileno(f), &st) == 0 ? id_of(st) : FileId{};
}

void hold_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is this one, since those below it are open.
    const int held = open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
    if (held != -1 && held != fd) {
      dup2(held, fd);
      ::close(held);
    }
  }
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

void check_written(std::ostream& out, const std::string& about) {
  out.flush();
  const auto* buf = dynamic_cast<const FileBuf*>(out.rdbuf());
  const int error = buf != nullptr ? buf->error() : 0;
  if (error != 0) lost_write(error, about);
  if (out.fail()) lost_write(EIO, about);
}

std::string OutputFile::about() const { return output_about(name_); }

std::FILE* OutputFile::create(const std::string& name, const FileId& input,
                              const OutputFile* other) {
  const std::string about = output_about(name);
  auto refuse_same = [&](const struct stat& st) {
    const FileId id = id_of(st);
    if (id == input) throw FatalError("open: the output is the input file", about);
    if (other != nullptr && id == other->id_)
      throw FatalError("open: the two outputs are one file",
                       "output files: " + other->name_ + " and " + name);
  };
  // Looked at before opening, so that an input that cannot be written is
  // still told as the input...
  struct stat st;
  if (stat(name.c_str(), &st) == 0) refuse_same(st);
  // ...and again once open, but not yet truncated, in case the name changed
  // in between.
  struct Held {
    int fd;
    ~Held() {
      if (fd != -1) ::close(fd);
    }
  } held{open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666)};
  auto fail = [&] { throw FatalError("open: " + error_text(errno), about); };
  if (held.fd == -1 || fstat(held.fd, &st) != 0) fail();
  refuse_same(st);
  if (S_ISREG(st.st_mode) && ftruncate(held.fd, 0) != 0) fail();
  std::FILE* f = fdopen(held.fd, "wb");
  if (f == nullptr) fail();
  held.fd = -1;
  return f;
}

OutputFile::OutputFile(const std::string& name, const FileId& input, const OutputFile* other)
    : name_(name),
      file_(create(name, input, other)),
      id_(file_id(file_)),
      buf_(file_),
      stream_(&buf_) {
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
  if (std::fclose(f) != 0) lost_write(errno != 0 ? errno : EIO, about());
}

}  // namespace hbond
