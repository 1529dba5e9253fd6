// The run's files: opening the input, output streams that notice a lost
// write, and outputs that may never be the input.
#pragma once

#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>

namespace hbond {

// Opens `name` for reading; null when it is empty, missing, unreadable or a
// directory.
std::FILE* open_input(const std::string& name);

// Which file an open stream is: its device and inode.
struct FileId {
  unsigned long long dev = 0, ino = 0;
  bool operator==(const FileId& o) const { return dev == o.dev && ino == o.ino; }
};
FileId file_id(std::FILE* f);

// Gives every closed standard descriptor (0, 1, 2) to /dev/null, so that no
// file the run opens takes its place. Standard output is held open for
// reading only: a run whose standard output was closed still fails on its
// first write to it, with the reason "Bad file descriptor".
void hold_standard_descriptors();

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

// Flushes `out` and throws FatalError("write: <reason>", about) when anything
// written to it was lost; `about` names the stream ("standard output"). The
// reason is the system's text for the error of a FileBuf; another stream
// that failed reports an input/output error.
void check_written(std::ostream& out, const std::string& about);

// A created or replaced text file. It is opened without being emptied, so
// that a run refused after opening it leaves an earlier file as it was (one
// that the opening created stays, empty); truncate() empties it.
class OutputFile {
 public:
  // Opens `name` for writing, creating it when missing. Throws
  // FatalError("open: <reason>") when it cannot be opened.
  explicit OutputFile(const std::string& name);
  // A file that was not closed (the run ended on a fatal error) is flushed
  // and closed here; a failure then has nowhere left to be reported.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The open file's identity when it is a regular file; a device such as
  // /dev/null has none, since two writers of it lose nothing.
  const FileId* regular_id() const { return regular_ ? &id_ : nullptr; }
  // Empties a regular file; a device is left alone.
  void truncate();

  std::ostream& stream() { return stream_; }
  // Throws FatalError("write: <reason>") when a line written so far was lost.
  void check() { check_written(stream_, about()); }
  // Checks, then closes; a failing close is a lost write too.
  void close();

 private:
  struct Opened {
    std::FILE* file;
    FileId id;
    bool regular;
  };
  static Opened create(const std::string& name);
  OutputFile(const std::string& name, const Opened& opened);
  std::string about() const;
  std::string name_;
  std::FILE* file_;
  FileId id_;
  bool regular_;
  FileBuf buf_;
  std::ostream stream_;
};

// The two outputs of a run on the input file `input`, the model file opened
// first. Neither may be the input, nor the two one file: both names are
// checked (links followed) before either is created or emptied, then the
// open files again, for names that led to no file yet (a dangling link to
// the other output's name) or changed in between; only then are both
// emptied. Throws FatalError "open: the output is the input file" or "open:
// the two outputs are one file", having emptied nothing. A refusal by the
// second check, like a report that cannot be opened, comes after the model
// file was opened: an earlier model file is left as it was, a new one stays,
// empty. Only regular files count: both outputs on /dev/null are allowed.
class RunOutputs {
 public:
  RunOutputs(const std::string& model, const std::string& report, const FileId& input);
  OutputFile& model() { return model_; }
  OutputFile& report() { return report_; }

 private:
  OutputFile model_;
  OutputFile report_;
};

}  // namespace hbond
