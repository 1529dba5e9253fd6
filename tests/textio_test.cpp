// Fixed-column fields, free-form lines, the command-line value-word reader
// and the fixed-column number fields of input records.
#include "hbond/textio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

const float kInf = std::numeric_limits<float>::infinity();

// The message of the FatalError that `f` throws, or "" when it returns.
std::string fatal_message(const std::function<void()>& f) {
  try {
    f();
  } catch (const hbond::FatalError& e) {
    return e.what();
  }
  return "";
}

// Decimal text -> nearest double -> nearest float: the conversion the
// readers must reproduce.
float via_double(double d) { return static_cast<float>(d); }

// ---------------------------------------------------------------- put_real

TEST(FixedFields, PutReal) {
  struct Case {
    float value;
    int width, decimals;
    const char* want;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {3.0f, 5, 2, " 3.00"},
      {12.3456f, 8, 3, "  12.346"},
      {-12.3456f, 8, 3, " -12.346"},
      {0.5f, 5, 2, " 0.50"},  // the 0 before the point stays
      {-0.5f, 5, 2, "-0.50"},
      // Exact ties round to even.
      {0.0625f, 8, 3, "   0.062"},
      {0.1875f, 8, 3, "   0.188"},
      {-0.0625f, 8, 3, "  -0.062"},
      {0.125f, 5, 2, " 0.12"},
      {0.375f, 5, 2, " 0.38"},
      {0.25f, 5, 1, "  0.2"},
      {0.75f, 5, 1, "  0.8"},
      // The float itself is rounded, not its shortest decimal text:
      // 1.015f is 1.01499998..., 2.675f is 2.67499995...
      {1.015f, 6, 2, "  1.01"},
      {2.675f, 6, 2, "  2.67"},
      // A negative value that rounds to zero has no minus sign.
      {-0.0004f, 8, 3, "   0.000"},
      {-0.04f, 5, 1, "  0.0"},
      {-0.0f, 5, 2, " 0.00"},
      {-0.00049f, 8, 3, "   0.000"},
      {-0.0005f, 8, 3, "  -0.001"},  // -0.000500000024 rounds away from zero
      // Exactly filling the field, and one character too many.
      {9999.999f, 8, 3, "9999.999"},
      {-999.999f, 8, 3, "-999.999"},
      {99.99f, 5, 2, "99.99"},
      {100.0f, 5, 2, "*****"},
      {99.995f, 5, 2, "*****"},  // 99.99500275 rounds up to 100.00
      {10000.0f, 8, 3, "********"},
      {-1000.0f, 8, 3, "********"},
      {-999.9996f, 8, 3, "********"},
      {kInf, 8, 3, "********"},
      {-kInf, 5, 2, "*****"},
      {nan, 7, 2, "*******"},
  };
  for (const Case& c : cases) {
    std::string line = "ab";
    hbond::put_real(line, c.value, c.width, c.decimals);
    EXPECT_EQ(line, std::string("ab") + c.want)
        << "value " << c.value << " width " << c.width << " decimals " << c.decimals;
  }
}

// ---------------------------------------------------------------- put_int / put_text

TEST(FixedFields, PutInt) {
  struct Case {
    long long value;
    int width;
    const char* want;
  };
  const std::vector<Case> cases = {
      {5, 4, "   5"},       {-5, 4, "  -5"},     {0, 3, "  0"},        {1001, 4, "1001"},
      {-999, 4, "-999"},    {99999, 5, "99999"}, {100000, 5, "*****"}, {-9999, 5, "-9999"},
      {-10000, 5, "*****"}, {12, 1, "*"},
  };
  for (const Case& c : cases) {
    std::string line = "x";
    hbond::put_int(line, c.value, c.width);
    EXPECT_EQ(line, std::string("x") + c.want) << "value " << c.value << " width " << c.width;
  }
}

TEST(FixedFields, PutTextRightJustifies) {
  struct Case {
    const char* text;
    int width;
    const char* want;
  };
  const std::vector<Case> cases = {
      {"CA ", 4, " CA "},
      {"HD21", 4, "HD21"},
      {"N", 3, "  N"},
      {"", 2, "  "},
  };
  for (const Case& c : cases) {
    std::string line = "|";
    hbond::put_text(line, c.text, c.width);
    EXPECT_EQ(line, std::string("|") + c.want) << "'" << c.text << "' in " << c.width;
  }
}

// ---------------------------------------------------------------- FreeLine

TEST(FreeFormLine, ItemsAndBlanks) {
  EXPECT_EQ(hbond::FreeLine().text("UNABLE TO OPEN THE DESIRED FILE").str(),
            " UNABLE TO OPEN THE DESIRED FILE");
  EXPECT_EQ(hbond::FreeLine().text(" ").str(), "  ");  // the free-form blank line
  EXPECT_EQ(hbond::FreeLine().text("ab").text("cd").str(), " abcd");
  EXPECT_EQ(hbond::FreeLine().text("x  ").str(), " x  ");  // trailing blanks kept
  EXPECT_EQ(hbond::FreeLine().integer(5).str(), " 5");
  EXPECT_EQ(hbond::FreeLine().integer(-5).str(), " -5");
  EXPECT_EQ(hbond::FreeLine().integer(0).str(), " 0");
  EXPECT_EQ(hbond::FreeLine().text("Count:").integer(12).integer(-3).str(), " Count: 12 -3");
  EXPECT_EQ(hbond::FreeLine().integer(100000).text("x").str(), " 100000x");
}

// ---------------------------------------------------------------- read_value_word

struct WordCase {
  const char* word;
  float want;
};

TEST(ValueWord, NumbersRead) {
  const std::vector<WordCase> cases = {
      {"2.5", 2.5f},
      {"2.5abc", 2.5f},  // the number ends where it cannot go on
      {"1e1", 10.0f},
      {"1E1", 10.0f},
      {"1d2", 100.0f},
      {"1D-1", via_double(0.1)},
      {"5+1", 50.0f},  // a sign alone starts the exponent
      {"5e+1", 50.0f},
      {"2-1", via_double(0.2)},
      {"5.e1", 50.0f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"-2.5", -2.5f},
      {"+4", 4.0f},
      {"100", 100.0f},
      {"  7", 7.0f},
      {"1.5.3", 1.5f},
      {"5 7", 5.0f},
      {"5,", 5.0f},
      {"5/", 5.0f},
      {"3*4", 4.0f},  // a repeat count does not change the value
      {"2*-1.5", -1.5f},
      {"0.1", via_double(0.1)},
      {"1e40", kInf},
      {"-1e40", -kInf},
      {"1e-50", 0.0f},
      {"1e99999999999999999999", kInf},
      {"1e-99999999999999999999", 0.0f},
      // 1 + 2^-24 (plus a tiny excess) is a double exactly; its rounding to
      // float is then a tie that goes to even, 1.0, where a direct decimal
      // to float conversion would give 1 + 2^-23.
      {"1.0000000596046447753906250000000001", 1.0f},
      // Likewise just below 1 + 3 * 2^-24: the double is the tie, which goes
      // up to the even 1 + 2^-22.
      {"1.0000001788139343261718749999999999", 1.0f + 4.0f / 16777216.0f},
  };
  for (const WordCase& c : cases) {
    float value = 3.0f;
    const std::string err = fatal_message([&] { hbond::read_value_word(c.word, value); });
    EXPECT_EQ(err, "") << "'" << c.word << "'";
    EXPECT_EQ(value, c.want) << "'" << c.word << "'";
  }
}

TEST(ValueWord, SeparatorOrBareRepeatCountKeepsTheValue) {
  for (const char* word : {",", "/", "  ,", ",5", "/2", "3*", "3*,", "12*/"}) {
    float value = 3.25f;
    const std::string err = fatal_message([&] { hbond::read_value_word(word, value); });
    EXPECT_EQ(err, "") << "'" << word << "'";
    EXPECT_EQ(value, 3.25f) << "'" << word << "'";
  }
}

TEST(ValueWord, Diagnostics) {
  struct Case {
    std::string word;
    const char* want;
  };
  const std::vector<Case> cases = {
      {"", "list in: end of file"},
      {"     ", "list in: end of file"},
      {"abc", "invalid number: incomprehensible list input"},
      {"x5", "invalid number: incomprehensible list input"},
      {"+", "invalid number: incomprehensible list input"},
      {"-", "invalid number: incomprehensible list input"},
      {".", "invalid number: incomprehensible list input"},
      {"-.", "invalid number: incomprehensible list input"},
      {"e5", "invalid number: incomprehensible list input"},
      {".e1", "invalid number: incomprehensible list input"},
      {"-X", "invalid number: incomprehensible list input"},
      {"3*abc", "invalid number: incomprehensible list input"},
      {"\t5", "invalid number: incomprehensible list input"},  // only a space is a blank
      {" \t5", "invalid number: incomprehensible list input"},
      {"1e", "exponent field: incomprehensible list input"},
      {"5+", "exponent field: incomprehensible list input"},
      {"1e+", "exponent field: incomprehensible list input"},
      {"1ex", "exponent field: incomprehensible list input"},
      {"2.5d", "exponent field: incomprehensible list input"},
      {"5- 1", "exponent field: incomprehensible list input"},
  };
  for (const Case& c : cases) {
    float value = 3.0f;
    EXPECT_EQ(fatal_message([&] { hbond::read_value_word(c.word, value); }), c.want)
        << "'" << c.word << "'";
  }
}

TEST(ValueWord, LongExponentIsTakenWhole) {
  // A mantissa of 10^-100000 written out in full, times 10^100005: 10^5.
  // The exponent must not be clipped even when it is far outside the float
  // range, since the mantissa may make up for it.
  const std::string word = "0." + std::string(99999, '0') + "1e100005";
  float value = 3.0f;
  const std::string err = fatal_message([&] { hbond::read_value_word(word, value); });
  EXPECT_EQ(err, "");
  EXPECT_EQ(value, 100000.0f);
}

// ---------------------------------------------------------------- read_int_field

TEST(NumberFields, IntegerFieldValues) {
  struct Case {
    std::string field;
    int want;
  };
  const std::vector<Case> cases = {
      {"  12", 12}, {"1001", 1001}, {"-999", -999}, {"+5", 5},   {"1 2 ", 12}, {" - 5", -5},
      {"    ", 0},  {"", 0},        {"-", 0},       {" +  ", 0}, {"0007", 7},
  };
  for (const Case& c : cases) {
    int got = 12345;
    const std::string err = fatal_message([&] { got = hbond::read_int_field(c.field); });
    EXPECT_EQ(err, "") << "'" << c.field << "'";
    EXPECT_EQ(got, c.want) << "'" << c.field << "'";
  }
}

TEST(NumberFields, IntegerFieldUnexpectedCharacters) {
  const std::vector<std::string> fields = {
      "12a",
      "1,2",
      "\t12",
      std::string("1\0 2", 4),
      std::string(4, '\0'),
      "5-",
      "1E2",
      "--5",
      "+-5",
      "1.5",
      "1.",
      "A",
  };
  for (const std::string& f : fields)
    EXPECT_EQ(fatal_message([&] { hbond::read_int_field(f); }), "fmt: read unexpected character")
        << "'" << f << "'";
}

// ---------------------------------------------------------------- read_real_field

TEST(NumberFields, RealFieldValues) {
  struct Case {
    std::string field;
    float want;
  };
  const std::vector<Case> cases = {
      {"  12.345", via_double(12.345)},
      {" -12.345", via_double(-12.345)},
      {"   0.000", 0.0f},
      {"12345", via_double(12.345)},  // three implied decimals
      {"   12345", via_double(12.345)},
      {"-5", via_double(-0.005)},
      {"1 2 . 5", 12.5f},  // blanks anywhere
      {"- 1.5", -1.5f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"+7.25", 7.25f},
      {"", 0.0f},
      {"        ", 0.0f},
      {"-", 0.0f},
      {"+", 0.0f},
      {".", 0.0f},
      {"-.", 0.0f},
      {"1.5E-2", via_double(0.015)},
      {"1.5e-2", via_double(0.015)},
      {"1.5D-2", via_double(0.015)},
      {"1.5d-2", via_double(0.015)},
      {"1.5-2", via_double(0.015)},  // a sign alone starts the exponent
      {"1.5+2", 150.0f},
      {"1.5E2", 150.0f},
      {"1.5E+2", 150.0f},
      {"1.5E 2", 150.0f},
      {"15E-1", via_double(0.0015)},  // implied decimals, then the exponent
      {"15-2", via_double(0.00015)},
      {"15E2", 1.5f},
      {"1.0E+99", kInf},
      {"-1.0E+99", -kInf},
      {"1.0E-99", 0.0f},
      {"1.0000000596046447753906250000000001", 1.0f},  // see the value-word case
  };
  for (const Case& c : cases) {
    float got = 12345.0f;
    const std::string err = fatal_message([&] { got = hbond::read_real_field(c.field, 3); });
    EXPECT_EQ(err, "") << "'" << c.field << "'";
    EXPECT_EQ(got, c.want) << "'" << c.field << "'";
  }
}

TEST(NumberFields, RealFieldUnexpectedCharacters) {
  const std::vector<std::string> fields = {
      "1.2a",
      "abc",
      "1,5",
      "1\t5",
      std::string("1.5\0", 4),
      std::string("\0", 1),
      "1.5E",
      "1.5-",
      "1.5e+",
      "1.5 E ",
      "E5",
      "-E5",
      ".E5",
      "1.2.3",
      "1E2.5",
      "1.5E-2-",
      "1.5E--2",
      "--1",
      "+-1",
      "1-+2",
      "1.5E2E3",
  };
  for (const std::string& f : fields)
    EXPECT_EQ(fatal_message([&] { hbond::read_real_field(f, 3); }),
              "fmt: read unexpected character")
        << "'" << f << "'";
}

}  // namespace
