// An undo record that cannot get memory: the edit goes ahead, the error box
// is shown and the whole history is dropped, since the older records no
// longer describe the text. Allocation failure is simulated for one size.
#include "editor/SonEdit.h"

#include "FakeHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
std::size_t gFailSize = 0; // an allocation of exactly this many bytes fails
}

// The replacement pair allocates with malloc and frees with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void *operator new(std::size_t size) {
  if (gFailSize != 0 && size == gFailSize) throw std::bad_alloc();
  if (void *p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void *p) noexcept {
  std::free(p);
}
void operator delete(void *p, std::size_t) noexcept {
  std::free(p);
}

namespace {

TEST(SonEditUndoMemory, ARecordWithoutMemoryDropsTheHistory) {
  FakeHost host;
  ZIvoVodu ed(host);
  ed.SetClientSize(800, 400);
  ed.SetUndoBuf(4 << 20);
  bool redo = true;
  const plat::TSubscription onChangeRedoMode =
      ed.OnChangeRedoMode.Add([&](ZIvoVodu &, bool r) { redo = r; });
  ed.TypeText("a");
  ed.TypeText("b");
  ed.Undo();
  ASSERT_TRUE(ed.History().CanUndo());
  ASSERT_TRUE(ed.History().CanRedo());
  const std::string big(300000, 'x');
  gFailSize = big.size() + 1; // the record's copy of the text
  ed.SetSelText(big);
  gFailSize = 0;
  EXPECT_EQ(ed.GetText(), "a" + big) << "the edit goes ahead";
  EXPECT_EQ(host.Errors, std::vector<std::string>{"Error:OC001"});
  EXPECT_FALSE(ed.History().CanUndo());
  EXPECT_FALSE(ed.History().CanRedo());
  EXPECT_FALSE(redo);
  EXPECT_TRUE(ed.History().Truncated());
  EXPECT_TRUE(ed.Modified());
  ed.Undo();
  EXPECT_EQ(ed.GetText(), "a" + big) << "nothing is replayed at a stale place";
}

} // namespace
