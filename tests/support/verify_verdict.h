// What `pagehost --verify` says of the one symbol a command created.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/pagehost_run.h"

namespace qmtest {

// A sound symbol (`problem` empty): "verified:" and exit 0. One that reads as made but breaks its
// standard: "INVALID:" naming `problem` as the rule, exit 3, and `out_file` not written.
inline void ExpectVerifyVerdict(const PagehostResult& r, const std::string& problem, const std::string& out_file) {
  if (problem.empty()) {
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("verified: ", 0), 0u) << r.out;
    return;
  }
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_EQ(r.out.rfind("INVALID: ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("': " + problem + "\n"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(out_file)) << "an invalid symbol was written";
}

}  // namespace qmtest
