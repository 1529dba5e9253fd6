/*
 * Runs the built program on a copy of the example structure and expects exit status 0, empty
 * standard error and both output files.
 */
#include <gtest/gtest.h>

#include "support.h"

using namespace testing_support;

TEST(Smoke, SampleRunWritesBothFiles) {
  TempDir dir;
  write_file(dir.file("x.pdb"),
             read_file(std::string(ZELVORANT_SOURCE_DIR) + "/examples/1a1f.pdb"));
  const RunResult r = run_program(dir.path(), {"x.pdb"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(file_exists(dir.file("x_HB.out")));
  EXPECT_TRUE(file_exists(dir.file("x_HB.pdb")));
}
