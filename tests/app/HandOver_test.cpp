/*
 * Checks how the arguments of a launch become the texts it hands over: relative paths are joined
 * to the working folder, while absolute paths and # stay as they are.
 */
#include "app/HandOver.h"

#include <gtest/gtest.h>

TEST(AbsoluteArgument, OnlyRelativePathsChange) {
  EXPECT_EQ(AbsoluteArgument("a.txt", "/w"), "/w/a.txt");
  EXPECT_EQ(AbsoluteArgument("/x/b", "/w"), "/x/b");
  EXPECT_EQ(AbsoluteArgument("#", "/w"), "#");
  EXPECT_EQ(AbsoluteArgument("", "/w"), "");
}

TEST(HandOverTexts, RelativePathsBecomeAbsoluteAndHashStays) {
  EXPECT_EQ(HandOverTexts({}, "/w"), std::vector<std::string>{"#"});
  EXPECT_EQ(HandOverTexts({"a.txt", "", "/x/b.txt", "#", "../c"}, "/w"),
            (std::vector<std::string>{"/w/a.txt", "/x/b.txt", "#", "/w/../c"}));
  // The root already ends in a slash, so no second one is added.
  EXPECT_EQ(HandOverTexts({"a"}, "/"), std::vector<std::string>{"/a"});
}
