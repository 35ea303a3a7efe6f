/*
 * Runs work that returns, throws a standard exception or throws an int through RunReporting, and
 * checks that a throw ends there as a single reported text, with the result true only when nothing
 * was reported.
 */
#include "plat/ErrorGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

TEST(RunReporting, WhatWasRaisedIsReportedAndGoesNoFurther) {
  struct Case {
    std::function<void()> work;
    std::vector<std::string> reported;
  };
  const Case cases[] = {
      {[] {}, {}},
      {[] { throw std::runtime_error("ファイルが壊れています"); }, {"ファイルが壊れています"}},
      {[] { throw 42; }, {plat::UnexpectedErrorText}},
  };
  for (const Case &c : cases) {
    std::vector<std::string> reported;
    bool ended = false;
    EXPECT_NO_THROW(
        ended = plat::RunReporting(c.work, [&](const std::string &t) { reported.push_back(t); }));
    EXPECT_EQ(reported, c.reported);
    EXPECT_EQ(ended, c.reported.empty());
  }
}
