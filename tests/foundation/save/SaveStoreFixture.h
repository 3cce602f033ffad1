#pragma once

#include "engine/PlayerPrefs.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace testing_support {

// A fresh, open preference store per test.
class SaveStoreFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(engine::PlayerPrefs::Open(DataDir()));
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        EngineFixture::TearDown();
    }

    // Reopens the store from its file, as a new process would see it.
    void Reopen() {
        engine::PlayerPrefs::Close();
        ASSERT_TRUE(engine::PlayerPrefs::Open(DataDir()));
    }
};

} // namespace testing_support
