/*
 * Checks a gate that holds back files while dialogs are open. Shown and Closed count the dialogs,
 * Admit lets a file through or queues it, and the Closed that ends the last dialog hands over the
 * queue and empties it.
 */
#include "model/ModalGate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

TEST(ModalGate, WithoutADialogEveryFileOpensAtOnce) {
  TModalGate gate;
  EXPECT_TRUE(gate.Admit("/a.txt"));
  EXPECT_TRUE(gate.Admit("#"));
  EXPECT_TRUE(gate.Waiting().empty());
}

TEST(ModalGate, FilesWaitForTheDialogAndOpenInTheOrderTheyCame) {
  TModalGate gate;
  gate.Shown();
  EXPECT_FALSE(gate.Admit("/b.txt"));
  EXPECT_FALSE(gate.Admit("#"));
  EXPECT_FALSE(gate.Admit("/a.txt"));
  EXPECT_EQ(gate.Closed(), (Texts{"/b.txt", "#", "/a.txt"}));
  EXPECT_TRUE(gate.Clear());
  EXPECT_TRUE(gate.Closed().empty()) << "handed out once";
  EXPECT_TRUE(gate.Admit("/c.txt"));
}

// A dialog opened from a dialog: the files wait for the outer one too.
TEST(ModalGate, NestedDialogsReleaseOnlyWhenTheLastCloses) {
  TModalGate gate;
  gate.Shown();
  EXPECT_FALSE(gate.Admit("/outer.txt"));
  gate.Shown();
  EXPECT_FALSE(gate.Admit("/inner.txt"));
  EXPECT_TRUE(gate.Closed().empty());
  EXPECT_FALSE(gate.Clear());
  EXPECT_FALSE(gate.Admit("/between.txt"));
  EXPECT_EQ(gate.Closed(), (Texts{"/outer.txt", "/inner.txt", "/between.txt"}));
}

TEST(ModalGate, AStrayCloseDoesNotOpenTheGateEarly) {
  TModalGate gate;
  // A close without a dialog must not take the count below zero, or the next Shown would only
  // bring it back to zero and Admit would let the file through.
  gate.Closed();
  gate.Shown();
  EXPECT_FALSE(gate.Admit("/a.txt"));
  EXPECT_EQ(gate.Closed(), (Texts{"/a.txt"}));
}

} // namespace
