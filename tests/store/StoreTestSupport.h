#pragma once
// A folder of the test's own for database files, with calendar days counted in UTC.
#include "CodePages.h"
#include "CourseStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

class TStoreFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  QString Path(const QString& Name) const { return FDir.filePath(Name); }
  std::string DbFile(const QString& Name = "Tumbel2.sqlite") const {
    return QStringToAnsi(Path(Name));
  }
  std::unique_ptr<TCourseStore> Open(const QString& Name = "Tumbel2.sqlite",
                                     const TStoreOptions& Options = {}) {
    return TCourseStore::OpenFile(DbFile(Name), Options);
  }

  QTemporaryDir FDir;
};

// The problem an operation raises; a test fails when it raises none.
template <class TWork> TStoreProblem ProblemOf(TWork Work) {
  try {
    Work();
  } catch (const EStoreError& e) {
    return e.Problem();
  }
  ADD_FAILURE() << "no EStoreError raised";
  return TStoreProblem();
}
