#pragma once

#include "engine/Clock.h"
#include "engine/CultureInfo.h"
#include "engine/DateTime.h"
#include "engine/Format.h"
#include "engine/PlayerPrefs.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <ostream>

namespace engine {
// Readable dates in failure messages.
inline void PrintTo(const DateTime& value, std::ostream* out) {
    *out << Format::ToString(value, "yyyy-MM-dd HH:mm:ss.fffffff", CultureInfo::Invariant());
}
} // namespace engine

namespace testing_support {

// A fresh, open preference store per test; the clock and the culture are put back afterwards.
class SaveStoreFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(engine::PlayerPrefs::Open(DataDir()));
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        engine::Clock::Set(nullptr);
        engine::CultureInfo::SetCurrent(engine::CultureInfo::Invariant());
        EngineFixture::TearDown();
    }

    // Reopens the store from its file, as a new process would see it.
    void Reopen() {
        engine::PlayerPrefs::Close();
        ASSERT_TRUE(engine::PlayerPrefs::Open(DataDir()));
    }
};

} // namespace testing_support
