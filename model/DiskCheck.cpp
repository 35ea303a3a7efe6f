/*
 * Compares the file now under a document's name with the identity the document remembers, and
 * words the messages about it. LookOnDisk classifies the state, TDiskNotices holds back a state
 * that was just told, and the text functions take the same look to say what happened.
 */
#include "model/DiskCheck.h"

#include "plat/FolderOps.h"

namespace {

bool SameFile(const plat::TFileIdentity &a, const plat::TFileIdentity &b) {
  return a.Device == b.Device && a.Inode == b.Inode;
}

std::string Quoted(const std::string &name) {
  return "\"" + name + "\"";
}

// The first line: what happened to the file.
std::string WhatHappened(const std::string &name, const TDiskLook &look) {
  if (look.link)
    return Quoted(name) + "は別のファイルを指すリンクになっています\r\nリンク先：" +
           look.linkTarget + "\r\n";
  return Quoted(name) + "は他のプログラムによって変更されています\r\n";
}

} // namespace

TDiskLook LookOnDisk(const TDiskFile &known, const std::string &path) {
  TDiskLook look;
  // Without a usable reference the disk is not looked at, and the untouched look says None.
  if (path.empty() || known.name != path || !known.identity) return look;
  look.now = plat::FileIdentityOf(path);
  look.link = plat::IsSymlink(path);
  if (look.link) look.linkTarget = plat::FinalLinkTarget(path);
  // A missing file is tested first because the next branches dereference look.now. Device and
  // inode come before the full comparison, which would also differ for a replaced file.
  if (!look.now)
    look.change = TDiskChange::Gone;
  else if (!SameFile(*look.now, *known.identity))
    look.change = TDiskChange::Replaced;
  else if (*look.now != *known.identity)
    look.change = TDiskChange::Changed;
  // A link that was there from the start and still leads to the same file
  // is no news.
  if (look.change != TDiskChange::Replaced) look.link = false;
  return look;
}

bool TDiskNotices::IsNew(const TDiskLook &look) {
  if (look.change == TDiskChange::None) return false;
  // The outer optional says whether anything was told, the inner one whether a file was there, so
  // a deleted file is remembered too and reported once.
  if (FTold && *FTold == look.now) return false;
  FTold = look.now;
  return true;
}

std::string ChangedOnDiskQuestion(const std::string &name, const TDiskLook &look, bool modified) {
  std::string text = WhatHappened(name, look) + "読み込み直しますか？";
  if (modified) text += "\r\n読み込み直すと、保存していない変更は失われます";
  return text;
}

std::string GoneFromDiskText(const std::string &name) {
  return Quoted(name) + "が見つかりません（削除されたか移動されました）\r\n"
                        "上書き保存すると、同じ名前で新しく保存します";
}

std::string OverwriteChangedQuestion(const std::string &name, const TDiskLook &look) {
  return WhatHappened(name, look) + (look.link
                                         ? "上書き保存すると、リンク先のファイルに書き込みます"
                                         : "上書き保存すると、その変更は失われます");
}
