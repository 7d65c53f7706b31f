// Every zelva-cli that these tests run looks for the user's data folder in a fresh temporary
// folder, never in the real user's.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "support/temp_dir.h"

namespace zelva {
namespace {

class ScratchDataHome : public ::testing::Environment {
public:
    void SetUp() override {
        folder_ = std::make_unique<test::TempDir>();
        ::setenv("XDG_DATA_HOME", folder_->path().c_str(), 1);
    }
    void TearDown() override { folder_.reset(); }

private:
    std::unique_ptr<test::TempDir> folder_;
};

[[maybe_unused]] const ::testing::Environment* const kScratchDataHome =
    ::testing::AddGlobalTestEnvironment(new ScratchDataHome);

}  // namespace
}  // namespace zelva
