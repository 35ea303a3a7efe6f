#include "editor/SonEdit.h"

#include "FakeHost.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct Engine {
  FakeHost host;
  ZIvoVodu ed{host};
  Engine() {
    ed.SetClientSize(800, 600);
    ed.ApplySettings();
  }
};

std::vector<std::string> Rows(const ZIvoVodu &ed) {
  std::vector<std::string> out;
  for (int i = 0; i < ed.RowCount(); ++i)
    out.push_back(ed.Lines().Row(i));
  return out;
}

TEST(SonEditModel, SetTextStoresRowsWithEndMarker) {
  Engine e;
  e.ed.SetText("abc");
  EXPECT_EQ(Rows(e.ed), std::vector<std::string>{"abc\0\0"s});
  EXPECT_EQ(e.ed.GetText(), "abc");
}

} // namespace
