#include "zelvorant.h"

#include <cerrno>
#include <memory>
#include <new>

#include "donors.h"
#include "fatal.h"
#include "files.h"
#include "model.h"
#include "reader.h"
#include "report.h"
#include "setup.h"
#include "textio.h"

namespace hbond {

namespace {

const char* const kStandardOutput = "standard output";

struct InputCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The course of one run up to its end. Standard output is checked once the
// parameter line is written, before any output file is opened; a later loss
// there does not stop the run, and the caller reports it once both files are
// complete.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const RunOptions& options) {
  Tables t;
  t.search = options.search;
  if (args.empty()) {
    write_usage(out);
    return 0;
  }
  std::string filenm;
  switch (parse_arguments(args, t.dst, filenm)) {
    case Parsed::run:
      break;
    case Parsed::help:
      write_usage(out);
      return 0;
    case Parsed::unknown:
      write_usage(out);
      return 1;
  }
  out << parameter_line(t.dst, filenm) << '\n';
  check_written(out, kStandardOutput);
  const RunStamp stamp = current_stamp();
  const std::string base = base_name(filenm);

  std::unique_ptr<std::FILE, InputCloser> in(open_input(filenm));
  if (!in) {
    out << FreeLine().text("UNABLE TO OPEN THE DESIRED FILE").str() << '\n';
    return 1;
  }
  RunOutputs outputs(base + "_HB.pdb", base + "_HB.out", file_id(in.get()));
  OutputFile& model = outputs.model();
  OutputFile& report = outputs.report();
  for (const std::string& line : run_header(filenm, stamp)) report.stream() << line << '\n';
  report.check();

  try {
    read_coordinates(in.get(), t);
  } catch (const FatalError& e) {
    // The reader knows the line and columns, the run the file.
    throw FatalError(e.what(),
                     "input file: " + filenm + (e.about().empty() ? "" : ", ") + e.about());
  }
  in.reset();
  // What was passed over or cannot give a bond is told, though the run is
  // not wrong to go on: a partial or empty result must not pass unnoticed.
  for (const std::string& line : reading_warnings(t, filenm)) err << line << '\n';

  protein_pass(t, out);
  write_report(t, report.stream(), out);
  report.check();
  write_model(t, model.stream());
  model.check();
  out << FreeLine().text("No of chains present in the file").integer(t.dst.nchain).str() << '\n';
  report.close();
  model.close();
  return 0;
}

// The end of a failed run: what standard output holds so far is handed on,
// then the diagnostic, its second line indented.
int failed(std::ostream& out, std::ostream& err, const char* what, const char* reason,
           const std::string* about = nullptr) {
  try {
    out.flush();
  } catch (...) {
    // A stream that throws on errors has nothing more to give here.
  }
  err << what << reason << '\n';
  // Whatever a file name, value word or field holds, the line stays one
  // line and sends the terminal nothing.
  if (about != nullptr && !about->empty()) err << "  " << escaped(*about) << '\n';
  return 1;
}

}  // namespace

int zelvorant(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const RunOptions& options) {
  try {
    const int status = run(args, out, err, options);
    check_written(out, kStandardOutput);
    return status;
  } catch (const FatalError& e) {
    return failed(out, err, "", e.what(), &e.about());
  } catch (const std::bad_alloc&) {
    // Nothing here may allocate: the message is written piece by piece.
    char buf[128];
    return failed(out, err, "memory: ", error_text(ENOMEM, buf, sizeof buf));
  } catch (const std::exception& e) {
    return failed(out, err, "error: ", e.what());
  }
}

}  // namespace hbond
