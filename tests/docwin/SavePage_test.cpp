// The side bar's page "保存設定" follows the document: it shows the document's
// code and line break whatever set them, and a choice in a list goes to the
// document, which snaps "デフォルト" to the default setting.
#include "TMainFixture.h"

#include "docwin/SideBar.h"
#include "docwin/WebPage.h"
#include "model/DocCodec.h"

#include <QComboBox>
#include <QTest>

#include <string>
#include <vector>

namespace {

class SavePageTest : public TMainTest {
protected:
  QComboBox *List(const char *name) {
    auto *list = Main->SideBar().Page(TSideBar::SavePage)->findChild<QComboBox *>(name);
    EXPECT_NE(list, nullptr) << name;
    return list;
  }
  // What a user's choice in a list does: the index changes, then activated.
  void Choose(QComboBox *list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
  }
};

TEST_F(SavePageTest, OffersTheCodesAndLineBreaksInOrder) {
  auto items = [](QComboBox *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
      out << list->itemText(i);
    return out;
  };
  EXPECT_EQ(items(List("JCode")),
            (QStringList{"デフォルト", "Shift-JIS", "EUC-JP", "UTF-8", "UTF-8 (BOM)", "JIS"}));
  EXPECT_EQ(items(List("RCode")), (QStringList{"デフォルト", "CR+LF", "LF", "CR"}));
}

TEST_F(SavePageTest, ShowsWhatTheDocumentHoldsWhateverSetIt) {
  EXPECT_EQ(List("JCode")->currentIndex(), Core.Settings.DefJCT);
  EXPECT_EQ(List("RCode")->currentIndex(), Core.Settings.DefRCT);
  const std::string file = Dir.File("utf8.txt");
  WriteBytes(file, "\xEF\xBB\xBF\xE6\x97\xA5\n");
  Main->EditLoad(file);
  EXPECT_EQ(List("JCode")->currentText(), "UTF-8 (BOM)");
  EXPECT_EQ(List("RCode")->currentText(), "LF");
  Main->Document().SetJCode(jciDefault);
  Main->Document().SetRCode(rciCr);
  EXPECT_EQ(List("JCode")->currentText(), "デフォルト") << "set from code: no snapping";
  EXPECT_EQ(List("RCode")->currentText(), "CR");
}

TEST_F(SavePageTest, AChoiceGoesToTheDocumentAndTheDefaultSnaps) {
  Core.Settings.DefJCT = jciEuc;
  Core.Settings.DefRCT = rciLf;
  Choose(List("JCode"), jciUtf8);
  Choose(List("RCode"), rciCr);
  EXPECT_EQ(Main->Document().JCode(), jciUtf8);
  EXPECT_EQ(Main->Document().RCode(), rciCr);
  Choose(List("JCode"), jciDefault);
  Choose(List("RCode"), rciDefault);
  EXPECT_EQ(Main->Document().JCode(), jciEuc);
  EXPECT_EQ(Main->Document().RCode(), rciLf);
  EXPECT_EQ(List("JCode")->currentIndex(), jciEuc);
  EXPECT_EQ(List("RCode")->currentIndex(), rciLf);
  // The default is the code the list already shows: it still snaps.
  Choose(List("JCode"), jciDefault);
  EXPECT_EQ(List("JCode")->currentIndex(), jciEuc);
}

} // namespace

namespace {

// The picture below the lists opens the program's web page when clicked; a
// page that does not open is told.
TEST_F(SavePageTest, ThePictureOpensTheWebPageAndAFailureIsTold) {
  auto *picture = Main->SideBar().Page(TSideBar::SavePage)->findChild<TWebPagePicture *>();
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->pixmap().isNull());
  std::vector<QUrl> opened;
  bool opens = true;
  picture->OpenUrl = [&](const QUrl &url) {
    opened.push_back(url);
    return opens;
  };
  picture->resize(48, 48);
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl(QString::fromLatin1(kWebPageUrl)));
  EXPECT_TRUE(Core.Told.empty());
  QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(opened.size(), 1u); // only the left button opens it
  opens = false;
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_EQ(Core.Told.size(), 1u);
  EXPECT_EQ(Core.Told[0], "\"" + std::string(kWebPageUrl) + "\"を開けませんでした");
}

} // namespace
