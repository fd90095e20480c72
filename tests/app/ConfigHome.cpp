// SPDX-License-Identifier: GPL-3.0-or-later
// Every window test program keeps the user's settings under a scratch folder
// of its own: the window reads them at construction and writes them on a
// choice, and neither may reach the settings of the person running the tests.
#include <gtest/gtest.h>

#include <memory>

#include <QTemporaryDir>

namespace {

class ConfigHome : public ::testing::Environment {
 public:
  void SetUp() override {
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    qputenv("XDG_CONFIG_HOME", dir_->path().toLocal8Bit());
  }
  void TearDown() override { dir_.reset(); }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
};

[[maybe_unused]] ::testing::Environment* const kConfigHome =
    ::testing::AddGlobalTestEnvironment(new ConfigHome);

}  // namespace
