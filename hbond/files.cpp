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

OutputFile::Opened OutputFile::create(const std::string& name) {
  struct Held {
    int fd;
    ~Held() {
      if (fd != -1) ::close(fd);
    }
  } held{open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666)};
  struct stat st;
  auto fail = [&] { throw FatalError("open: " + error_text(errno), output_about(name)); };
  if (held.fd == -1 || fstat(held.fd, &st) != 0) fail();
  std::FILE* f = fdopen(held.fd, "wb");
  if (f == nullptr) fail();
  held.fd = -1;
  return {f, id_of(st), S_ISREG(st.st_mode)};
}

OutputFile::OutputFile(const std::string& name) : OutputFile(name, create(name)) {}

OutputFile::OutputFile(const std::string& name, const Opened& opened)
    : name_(name),
      file_(opened.file),
      id_(opened.id),
      regular_(opened.regular),
      buf_(opened.file),
      stream_(&buf_) {
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

void OutputFile::truncate() {
  if (regular_ && ftruncate(fileno(file_), 0) != 0)
    throw FatalError("open: " + error_text(errno), about());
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

namespace {

// Throws unless the outputs `model` and `report`, of the regular-file
// identities `mid` and `rid` (null for none), are neither the input nor one
// file.
void refuse_shared(const FileId& input, const std::string& model, const FileId* mid,
                   const std::string& report, const FileId* rid) {
  if (mid != nullptr && *mid == input)
    throw FatalError("open: the output is the input file", output_about(model));
  if (rid != nullptr && *rid == input)
    throw FatalError("open: the output is the input file", output_about(report));
  if (mid != nullptr && rid != nullptr && *mid == *rid)
    throw FatalError("open: the two outputs are one file",
                     "output files: " + model + " and " + report);
}

// The identity of the regular file that `name` names (links followed), in
// `id`; null when it names none.
const FileId* regular_file(const std::string& name, FileId& id) {
  struct stat st;
  if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  id = id_of(st);
  return &id;
}

// Checks the outputs by name, before anything is opened, so that a run
// refused here creates and empties nothing, and an input that cannot be
// written is still told as the input. Returns the model file's name.
const std::string& checked_by_name(const std::string& model, const std::string& report,
                                   const FileId& input) {
  FileId mid, rid;
  refuse_shared(input, model, regular_file(model, mid), report, regular_file(report, rid));
  return model;
}

}  // namespace

RunOutputs::RunOutputs(const std::string& model, const std::string& report, const FileId& input)
    : model_(checked_by_name(model, report, input)), report_(report) {
  refuse_shared(input, model, model_.regular_id(), report, report_.regular_id());
  model_.truncate();
  report_.truncate();
}

}  // namespace hbond
