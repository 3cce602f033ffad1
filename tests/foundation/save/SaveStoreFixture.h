#pragma once

#include "engine/store/PlayerPrefs.h"
#include "engine/text/CultureInfo.h"
#include "engine/text/Format.h"
#include "engine/time/DateTime.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
// Readable dates in failure messages.
inline void PrintTo(const DateTime& value, std::ostream* out) {
    *out << Format::ToString(value, "yyyy-MM-dd HH:mm:ss.fffffff", CultureInfo::Invariant());
}
} // namespace engine

namespace testing_support {

// The engine fixture's fresh, open preference store, and a way to write to it from a process that is killed.
class SaveStoreFixture : public EngineFixture {
protected:
    // Runs `writes` in a child process that then dies without closing the store, and reopens the store here:
    // what the parent then reads is what a killed game would find on disk.
    void RunInKilledProcess(const std::function<void()>& writes) {
        engine::PlayerPrefs::Close();
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            if (!engine::PlayerPrefs::Open(DataDir())) {
                _exit(2);
            }
            writes();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child failed: " << status;
        ASSERT_TRUE(engine::PlayerPrefs::Open(DataDir()));
    }
};

} // namespace testing_support
