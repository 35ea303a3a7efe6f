/*
 * Sends made-up drag and drop events to widgets and checks what a TDropDst hooked to them does.
 * Events go straight to the widget through QApplication::sendEvent, so the outcome is known when
 * the helper returns. The hook should take drops of local files, pass paths and point to
 * OnFileDrop, and keep the widget's own handler from running. The later tests cover lifetime: hook
 * or form destroyed first, a target that can't be found, and a native window that is replaced
 * while hooked.
 */
#include "ui/DropDst.h"

#include "ui/DialogSeam.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// A form that also handles drops itself, to see whose handler runs.
class Form : public QWidget {
public:
  // Counts the drops that got past the hook; it must stay 0 for as long as the form is hooked.
  int ownDrops = 0;
  // Destroys the native window and makes a new one, as the platform does
  // when some window properties change.
  void Recreate() {
    // destroy() and create() are protected in QWidget, so only a subclass can do this.
    destroy();
    create();
  }

protected:
  // The form itself accepts everything, so a refusal seen by a test on a hooked form is the hook's
  // doing.
  void dragEnterEvent(QDragEnterEvent *e) override { e->acceptProposedAction(); }
  void dropEvent(QDropEvent *e) override {
    ++ownDrops;
    e->acceptProposedAction();
  }
};

// The events only borrow the data, so the caller has to keep the returned pointer alive until
// DragAndDrop is done.
std::unique_ptr<QMimeData> UriList(const QStringList &uris) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const QString &u : uris)
    urls << QUrl(u);
  data->setUrls(urls);
  return data;
}

// Sends a drag enter and a drop to `w`; returns whether the enter was accepted.
bool DragAndDrop(QWidget *w, const QMimeData *data, QPoint at, bool *dropAccepted = nullptr) {
  QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &enter);
  // The drop is sent even when the enter was refused, which a real drag would not do. That way the
  // tests also see that the hook refuses the drop by itself.
  QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &drop);
  if (dropAccepted) *dropAccepted = drop.isAccepted();
  return enter.isAccepted();
}

struct Drop {
  std::vector<std::string> files;
  int x, y;
};

class DropTarget : public ::testing::Test {
protected:
  void SetUp() override {
    form.resize(200, 150);
    dst = new TDropDst(&form);
    dst->SetTarget(htForm);
    dst->OnFileDrop = [this](TDropDst *sender, const std::vector<std::string> &files, int x,
                             int y) {
      EXPECT_EQ(sender, dst);
      drops.push_back({files, x, y});
    };
  }
  Form form;
  TDropDst *dst = nullptr;
  std::vector<Drop> drops;
};

TEST_F(DropTarget, ThreeFilesArriveOnceInOrderWithTheClientPoint) {
  // 5 + 300 + 4 = 309 characters, to show that a long path arrives uncut.
  const QString longName = "/tmp/" + QString(300, 'n') + ".txt";
  // The second address is percent-encoded UTF-8 and must arrive decoded, as "/tmp/日本 a.txt". The
  // order given is not alphabetical, so sorting the files would fail the test.
  auto data = UriList({"file:///tmp/b.txt", "file:///tmp/%E6%97%A5%E6%9C%AC%20a.txt",
                       QUrl::fromLocalFile(longName).toString()});
  bool accepted = false;
  EXPECT_TRUE(DragAndDrop(&form, data.get(), {30, 40}, &accepted));
  EXPECT_TRUE(accepted);
  EXPECT_EQ(form.ownDrops, 0); // the hook took it
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].files,
            (std::vector<std::string>{"/tmp/b.txt", "/tmp/日本 a.txt", longName.toStdString()}));
  EXPECT_EQ(drops[0].x, 30);
  EXPECT_EQ(drops[0].y, 40);
  EXPECT_TRUE(form.acceptDrops());
}

TEST_F(DropTarget, DropsWithoutLocalFilesAreRefused) {
  auto text = std::make_unique<QMimeData>();
  text->setText("just text");
  auto web = UriList({"https://example.org/a.txt"});
  // One address that is not a local file is enough to refuse the whole drop; the local one is not
  // delivered alone.
  auto mixed = UriList({"file:///tmp/a.txt", "https://example.org/b.txt"});
  for (const QMimeData *data : {text.get(), web.get(), mixed.get()}) {
    // Starts as true so that the false checked below must come from the drop event.
    bool accepted = true;
    EXPECT_FALSE(DragAndDrop(&form, data, {1, 1}, &accepted)) << data->text().toStdString();
    EXPECT_FALSE(accepted);
  }
  EXPECT_TRUE(drops.empty());
  // A refused drop isn't handed on to the form either, although the form would have accepted it.
  EXPECT_EQ(form.ownDrops, 0);
}

TEST_F(DropTarget, AcceptDropOffRefusesAndOnAcceptsAgain) {
  auto data = UriList({"file:///tmp/a.txt"});
  dst->SetAcceptDrop(false);
  EXPECT_FALSE(form.acceptDrops());
  EXPECT_FALSE(DragAndDrop(&form, data.get(), {5, 5}));
  EXPECT_TRUE(drops.empty());

  dst->SetAcceptDrop(true);
  EXPECT_TRUE(form.acceptDrops());
  EXPECT_TRUE(DragAndDrop(&form, data.get(), {5, 5}));
  EXPECT_EQ(drops.size(), 1u);
}

TEST_F(DropTarget, AFailingHandlerIsReportedAndTheNextDropWorks) {
  // No answers are needed: the object is installed to record the report, which would otherwise go
  // to a dialog.
  TScriptedAnswers answers;
  TScopedAnswerer scoped(answers);
  bool fail = true;
  // `auto` makes a copy, so the fixture's handler is still there to call after OnFileDrop is
  // replaced on the next line.
  auto record = dst->OnFileDrop;
  dst->OnFileDrop = [&](TDropDst *s, const std::vector<std::string> &f, int x, int y) {
    if (fail) throw std::runtime_error("開けません");
    record(s, f, x, y);
  };
  auto data = UriList({"file:///tmp/a.txt"});
  // The error is expected twice, on stderr and as a report, so stderr is captured around this one
  // drop.
  testing::internal::CaptureStderr();
  bool accepted = false;
  DragAndDrop(&form, data.get(), {2, 3}, &accepted);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(accepted); // the drop is released even so
  EXPECT_NE(err.find("開けません"), std::string::npos);
  ASSERT_EQ(answers.Asked().size(), 1u);
  EXPECT_EQ(answers.Asked()[0].Text, "開けません");
  EXPECT_TRUE(answers.Asked()[0].IsReport());

  fail = false;
  DragAndDrop(&form, data.get(), {2, 3});
  // Only the second drop reached the recording handler; the first threw before it.
  EXPECT_EQ(drops.size(), 1u);
}

TEST_F(DropTarget, DestroyingTheTargetGivesTheFormItsOwnHandlingBack) {
  form.setAcceptDrops(false);
  // Acceptance was just switched off behind the hook's back; Loaded() has to switch it on again.
  dst->Loaded();
  EXPECT_TRUE(form.acceptDrops());
  delete dst;
  EXPECT_FALSE(form.acceptDrops()); // as it was before the hook
  // Switched on by hand, since with the hook gone the form needs it to get the drop in its own
  // dropEvent.
  form.setAcceptDrops(true);
  auto data = UriList({"file:///tmp/a.txt"});
  DragAndDrop(&form, data.get(), {1, 1});
  EXPECT_EQ(form.ownDrops, 1);
  EXPECT_TRUE(drops.empty());
}

TEST(DropTargetLife, DestroyingTheFormFirstLeavesTheHookWithoutTarget) {
  TDropDst dst;
  // On the heap so that it can be deleted while `dst` is still alive, the reverse of the usual
  // order.
  auto *form = new QWidget;
  dst.SetControl(form);
  dst.SetTarget(htForm);
  EXPECT_EQ(dst.HookedControl(), form);
  delete form;
  EXPECT_EQ(dst.HookedControl(), nullptr);
  EXPECT_EQ(dst.HookedWindow(), WId(0));
  dst.SetAcceptDrop(false); // nothing to register, nothing touched
}

TEST(DropTargetLife, AFormTargetWithoutAFormCannotBeHooked) {
  TDropDst dst;
  try {
    dst.SetTarget(htForm);
    // Reached only if SetTarget returns normally; the test wants the exception and its exact text.
    FAIL() << "no exception";
  } catch (const std::runtime_error &e) {
    EXPECT_STREQ(e.what(), "フック先を特定できません。");
  }
  // A control target without a control is simply not hooked.
  TControlHook hook;
  EXPECT_NO_THROW(hook.SetTarget(htControl));
  EXPECT_EQ(hook.HookedControl(), nullptr);
}

TEST(DropTargetLife, AControlTargetGetsPointsInItsOwnCoordinates) {
  QWidget form;
  auto *panel = new QWidget(&form);
  // The panel's offset tells the two coordinate systems apart: the point (7, 8) in the panel would
  // be (57, 68) in the form.
  panel->setGeometry(50, 60, 100, 80);
  TDropDst dst(&form);
  // SetTarget isn't called here; giving the control is enough to have it hooked.
  dst.SetControl(panel);
  std::vector<int> points;
  dst.OnFileDrop = [&](TDropDst *, const std::vector<std::string> &, int x, int y) {
    points = {x, y};
  };
  EXPECT_EQ(dst.HookedControl(), panel);
  EXPECT_TRUE(panel->acceptDrops());
  auto data = UriList({"file:///tmp/a.txt"});
  DragAndDrop(panel, data.get(), {7, 8});
  EXPECT_EQ(points, (std::vector<int>{7, 8}));
}

TEST(DropTargetLife, TheHookFollowsTheFormThroughANewWindow) {
  Form form;
  TDropDst dst(&form);
  dst.SetTarget(htForm);
  int dropped = 0;
  dst.OnFileDrop = [&](TDropDst *, const std::vector<std::string> &, int, int) { ++dropped; };
  form.show();
  const WId before = form.winId();
  EXPECT_EQ(dst.HookedWindow(), before);

  form.Recreate(); // the first event after it tells the hook the new handle
  form.show();
  QCoreApplication::processEvents();
  EXPECT_NE(dst.HookedWindow(), TControlHook::kRecreated);
  // internalWinId() only reads the handle. winId() would create a window if there were none and so
  // hide a missing one.
  EXPECT_EQ(dst.HookedWindow(), form.internalWinId());
  EXPECT_NE(form.internalWinId(), WId(0));
  // Makes sure the window really was replaced; with the old handle the checks above would prove
  // nothing.
  EXPECT_NE(form.internalWinId(), before);

  auto data = UriList({"file:///tmp/a.txt"});
  EXPECT_TRUE(DragAndDrop(&form, data.get(), {1, 1}));
  EXPECT_EQ(dropped, 1);
  EXPECT_EQ(form.ownDrops, 0);
}

} // namespace
