/*
 * Tests InstalledFromPackage against a small shell script that stands in for dpkg-query. The
 * fixture writes the script into a temporary folder and makes that folder the whole PATH, so the
 * result depends on the script and not on the packages of the machine.
 */
#include "app/PackageInstall.h"

#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <sys/stat.h>

namespace {

// A dpkg-query of the test's on PATH: it answers what dpkg would.
class FakeDpkg : public ::testing::Test {
protected:
  void SetUp() override { saved = qgetenv("PATH"); }
  // PATH belongs to the whole process, so it must be put back for the tests that run after this
  // one.
  void TearDown() override { qputenv("PATH", saved); }
  void Answer(const std::string &script) {
    WriteBytes(dir.File("dpkg-query"), "#!/bin/sh\n" + script);
    ::chmod(dir.File("dpkg-query").c_str(), 0755);
    qputenv("PATH", QByteArray::fromStdString(dir.Path));
  }
  TempDir dir;
  QByteArray saved;
};

TEST_F(FakeDpkg, ThePackageThatHoldsTheProgramSaysSo) {
  // For another path the second test fails, so the script prints nothing and ends with a nonzero
  // status.
  Answer("[ \"$1\" = -S ] && [ \"$2\" = /usr/bin/torvel ] && echo \"torvel: $2\"\n");
  EXPECT_TRUE(InstalledFromPackage("/usr/bin/torvel"));
  EXPECT_FALSE(InstalledFromPackage("/home/u/torvel/build/app/torvel"));
}

TEST_F(FakeDpkg, NoPackageOrNoDpkgIsNotAPackageInstall) {
  Answer("echo \"dpkg-query: no path found matching pattern $2\" >&2; exit 1\n");
  EXPECT_FALSE(InstalledFromPackage("/usr/local/bin/torvel"));
  // The folder does not exist, so no dpkg-query can be found at all.
  qputenv("PATH", QByteArray::fromStdString(dir.File("none")));
  EXPECT_FALSE(InstalledFromPackage("/usr/bin/torvel"));
}

} // namespace
