/*
 * Checks the text format of the template tree and the writing of its file. A node is a caption
 * line, with content lines after it if it is a template, ended by a line that starts with "=", "<"
 * or ">": the next node follows on the same level, one level down or one level up.
 * WriteTemplateText and ParseTemplateText are run against each other and against an example file,
 * then on foreign and damaged bytes. The last tests write "part2" in a temporary folder, once with
 * a write error forced.
 */
#include "conf/TemplateFile.h"

#include "conf/SettingsFiles.h"
#include "plat/CodePage.h"
#include "plat/FileIO.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

std::string Sj(std::string_view utf8) {
  return plat::Utf8ToSjis(utf8).text;
}

TemplateFileNode Group(std::string caption, bool expanded, std::vector<TemplateFileNode> children) {
  return GroupNode(std::move(caption), expanded, std::move(children));
}
TemplateFileNode Tmpl(std::string caption, std::string content, bool plain = false) {
  return TemplateNode(std::move(caption), std::move(content), plain);
}

// The example tree: expanded A with T (two lines) and plain P, collapsed B
// with U (empty content).
TemplateForest ExampleTree() {
  return {Group("A", true, {Tmpl("T", "x=1\r\ny"), Tmpl("P", "<b>", true)}),
          Group("B", false, {Tmpl("U", "")})};
}

std::string ExampleBytes() {
  return ReadBytes(std::string(TORVEL_TEST_DATA) + "/templates-example.part2");
}

TEST(TemplateFile, ExampleFileReadsAsTheExampleTree) {
  EXPECT_EQ(ParseTemplateText(ExampleBytes()), ExampleTree());
}

TEST(TemplateFile, ExampleTreeWritesTheExampleFileByteForByte) {
  EXPECT_EQ(WriteTemplateText(ExampleTree()), ExampleBytes());
}

TEST(TemplateFile, EscapingRoundTripsEveryMarkerCharacter) {
  const std::string tricky[] = {"&",
                                "=",
                                "<",
                                ">",
                                "&plain;",
                                "&eq",
                                "&ad;",
                                "&rg;",
                                "a=b",
                                "<=>&;",
                                "&&eq;",
                                "=start",
                                ">=",
                                "&lf;x",
                                "",
                                "$;",
                                "\x82\xA0&\x82\xA2"};
  // Each string is tried as a caption and at the start of a content line, where an unescaped "=",
  // "<" or ">" would be taken for a separator.
  for (const std::string &s : tricky) {
    EXPECT_EQ(UnescapeTemplateText(EscapeTemplateText(s)), s) << s;
    TemplateForest tree{Group(s, true, {Tmpl(s, s + "\r\n" + s, false), Tmpl(s, s, true)})};
    EXPECT_EQ(ParseTemplateText(WriteTemplateText(tree)), tree) << s;
  }
  // "&" has to be escaped too, or a typed "&eq" would come back as "=". Note that "<" becomes
  // "&rg;" and ">" becomes "&lf;", and that "&eq" has no semicolon; files depend on these exact
  // forms.
  EXPECT_EQ(EscapeTemplateText("a&b=c<d>e"), "a&ad;b&eqc&rg;d&lf;e");
}

TEST(TemplateFile, ContentShapesSurviveWritingAndReading) {
  struct Case {
    const char *name;
    std::string content;
    // One line break is added after the content and taken off again on reading, so "x\r\n" is
    // written as "x\r\n\r\n". Empty content therefore still gives one empty line, which tells a
    // template from a group.
    std::string written; // the lines after the head
  } cases[] = {
      {"empty content is one empty line", "", "\r\n"},
      {"trailing line break is kept", "x\r\n", "x\r\n\r\n"},
      {"blank lines inside", "a\r\n\r\nb", "a\r\n\r\nb\r\n"},
  };
  for (const Case &c : cases) {
    TemplateForest tree{Group("G", true, {Tmpl("T", c.content)})};
    std::string bytes = WriteTemplateText(tree);
    EXPECT_EQ(bytes, "G\r\n<\r\nT\r\n" + c.written + ">\r\n") << c.name;
    EXPECT_EQ(ParseTemplateText(bytes), tree) << c.name;
  }
}

TEST(TemplateFile, ClosingSeparatorFollowsTheLastNode) {
  // A group without children has no closing line that could carry its state, so it is written the
  // same whether expanded or not, and it reads back as collapsed.
  EXPECT_EQ(WriteTemplateText({Group("G", true, {})}), "G\r\n=\r\n");
  EXPECT_EQ(WriteTemplateText({Group("G", true, {Tmpl("T", "")})}), "G\r\n<\r\nT\r\n\r\n>\r\n");
  // ">" ends the last child and its level, and the added "=" marks the group as collapsed.
  EXPECT_EQ(WriteTemplateText({Group("G", false, {Tmpl("T", "")})}), "G\r\n<\r\nT\r\n\r\n>=\r\n");
  // After ">=" the reader is back at the top level, so the next caption becomes a sibling of G. As
  // the last node it needs a "=" of its own.
  EXPECT_EQ(WriteTemplateText({Group("G", false, {Tmpl("T", "")}), Tmpl("top", "c")}),
            "G\r\n<\r\nT\r\n\r\n>=\r\ntop\r\nc\r\n=\r\n");
}

TEST(TemplateFile, EmptyTreeIsAnEmptyFileAndBack) {
  EXPECT_EQ(WriteTemplateText({}), "");
  EXPECT_TRUE(ParseTemplateText("").empty());
}

TEST(TemplateFile, ExpansionOfEveryGroupSurvives) {
  // Each group has a child, since an empty one would lose its state. Alternating values show up a
  // flag that lands on the neighbouring group.
  TemplateForest tree{Group("1", false, {Tmpl("a", "")}), Group("2", true, {Tmpl("b", "")}),
                      Group("3", false, {Tmpl("c", "")}), Group("4", true, {Tmpl("d", "")})};
  EXPECT_EQ(ParseTemplateText(WriteTemplateText(tree)), tree);
}

TEST(TemplateFile, ForeignFilesAreReadByTheSameRules) {
  struct Case {
    const char *name;
    std::string bytes;
    // The expected tree shows how odd input is settled. In the last case the "<" after B cannot
    // open a third level, so C joins B under A.
    TemplateForest tree;
  } cases[] = {
      {"lone LF and lone CR end lines",
       "G\n<\rT\nx\r\ny\n>",
       {Group("G", true, {Tmpl("T", "x\r\ny")})}},
      {"separators in a row make an empty group",
       "=\r\n=\r\n",
       {Group("", false, {}), Group("", false, {})}},
      {"rest of a separator line is ignored", "G=junk\r\n=junk\r\n", {Group("G=junk", false, {})}},
      {"missing closing separator drops the last node", "A\r\n=\r\nB\r\n", {Group("A", false, {})}},
      {"top-level template", "T\r\nbody\r\n=\r\n", {Tmpl("T", "body")}},
      {"plain marker anywhere, first one removed",
       "T\r\na&plain;b&plain;\r\n=\r\n",
       {Tmpl("T", "ab&plain;", true)}},
      {"a group has no plain flag", "&plain;G\r\n=\r\n", {Group("G", false, {})}},
      {"collapse at the top level does nothing", "A\r\n>=\r\n", {Group("A", false, {})}},
      {"a third level becomes a sibling",
       "A\r\n<\r\nB\r\n<\r\nC\r\n>\r\n",
       {Group("A", true, {Group("B", false, {}), Group("C", false, {})})}},
  };
  for (const Case &c : cases) {
    TemplateForest read = ParseTemplateText(c.bytes);
    EXPECT_EQ(read, c.tree) << c.name;
    // Only the tree has to be stable, not the bytes: lone line breaks and the rest of a separator
    // line are not written back as they were.
    EXPECT_EQ(ParseTemplateText(WriteTemplateText(read)), read) << c.name;
  }
}

// Read, write, read gives the same tree, and nothing read is lost.
TEST(TemplateFile, BadInputReadsAndWritesBackWithoutLoss) {
  // Strings with NUL bytes are given their length, 18 for the first, as they would otherwise end
  // at the first NUL.
  const std::string cases[] = {
      std::string("G\0\r\n<\r\nT\0x\r\n\0\r\n>\r\n", 18),
      "A\r\rB\n\nC\r\n=",
      "<\r\n>\r\n=\r\n>=\r\n<\r\n<\r\n",
      "A\r\n<\r\nT\r\nno closing separator",
      "\x82\r\n\x82=\xFF\r\n<\r\n\xE0\r\n\x81\r\n=",
      std::string(10 << 20, 'x') + "\r\n=\r\n",
  };
  for (const std::string &bytes : cases) {
    TemplateForest read = ParseTemplateText(bytes);
    // The message is cut to 40 bytes because one case is a caption of 10 MiB.
    EXPECT_EQ(ParseTemplateText(WriteTemplateText(read)), read) << bytes.substr(0, 40);
  }
  // NUL bytes are ordinary characters here: they stay in the captions and the content, and do not
  // end a line.
  EXPECT_EQ(ParseTemplateText(cases[0]),
            (TemplateForest{Group(std::string("G\0", 2), true,
                                  {Tmpl(std::string("T\0x", 3), std::string("\0", 1))})}));
  EXPECT_EQ(ParseTemplateText(cases[5])[0].Caption.size(), 10u << 20);
}

TEST(TemplateFile, DefaultTreeHoldsTheTwoTemplates) {
  TemplateForest tree = DefaultTemplateTree();
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(tree[0].Caption, Sj("デフォルト"));
  EXPECT_TRUE(tree[0].IsGroup);
  EXPECT_TRUE(tree[0].Expanded);
  ASSERT_EQ(tree[0].Children.size(), 2u);
  EXPECT_EQ(tree[0].Children[0].Caption, Sj("日付の挿入"));
  EXPECT_EQ(tree[0].Children[0].Content, Sj("$YY;年$MM;月$DD;日$CUR;$SEL;"));
  EXPECT_EQ(tree[0].Children[1].Caption, Sj("時刻の挿入"));
  EXPECT_EQ(tree[0].Children[1].Content, Sj("$HOR;時$MIN;分$CUR;$SEL;"));
  EXPECT_FALSE(tree[0].Children[0].Plain);
}

class TemplateFolder : public testing::Test {
protected:
  // The fault is set for the whole process, so it is cleared even after a failed test; otherwise
  // later writes would fail too.
  void TearDown() override { plat::SetWriteFaultForTesting({}); }
  std::string Part2() const { return SettingsFilePath(dir.Path, TemplateFile); }
  TempDir dir;
};

TEST_F(TemplateFolder, WrittenFileReadsBack) {
  EXPECT_EQ(WriteTemplateFile(dir.Path, ExampleTree()), "");
  EXPECT_EQ(ReadBytes(Part2()), ExampleBytes());
  EXPECT_EQ(ParseTemplateText(ReadBytes(Part2())), ExampleTree());
}

TEST_F(TemplateFolder, FailedWriteKeepsTheOldFile) {
  ASSERT_EQ(WriteTemplateFile(dir.Path, ExampleTree()), "");
  // Lets the write begin and then reports a full disk, so it breaks off half done, the case in
  // which an old file overwritten in place would be lost.
  plat::SetWriteFaultForTesting([](size_t soFar) { return soFar > 0 ? ENOSPC : 0; });
  TemplateForest big{Group("G", true, {Tmpl("T", std::string(1 << 20, 'x'))})};
  std::string error = WriteTemplateFile(dir.Path, big);
  EXPECT_NE(error, "");
  EXPECT_EQ(ReadBytes(Part2()), ExampleBytes());
  // The one entry left is the old "part2".
  EXPECT_EQ(dir.Entries(), 1); // no temporary file left behind
}

} // namespace
