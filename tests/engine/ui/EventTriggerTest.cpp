/*
 * Exercises how an event trigger dispatches pointer events to its list of entries. The fixture
 * puts a trigger on an image under a canvas, and its recorder entries append a line to a shared
 * list of calls, so a test can compare order, event type and pointer id in one go. Events arrive
 * either through the event system with a simulated click or by calling the trigger's handlers
 * directly, which needs no hit test.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

class EventTriggerTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform* canvas = MakeCanvas();
        image = MakeImage("Hold", canvas, {100, 100, 200, 200});
        trigger = image->GetGameObject()->AddComponent<EventTrigger>();
    }
    // Entries are appended, so the order of Listen calls is the order in which entries of the same
    // type are expected to fire. The callback copies type and label because it runs after this
    // function has returned.
    void Listen(EventTriggerType type, std::string label) {
        EventTrigger::Entry entry;
        entry.eventID = type;
        entry.callback.Add([this, type, label](PointerEventData& data) {
            calls.push_back(label + " " + std::string(EnumToName(type)) + " " + std::to_string(data.pointerId));
        });
        trigger->triggers.push_back(std::move(entry));
    }

    Image* image = nullptr;
    EventTrigger* trigger = nullptr;
    std::vector<std::string> calls;
};

TEST_F(EventTriggerTest, ATapReachesTheEntriesOfItsEventsInOrder) {
    Listen(EventTriggerType::PointerUp, "a");
    Listen(EventTriggerType::PointerDown, "b");
    Listen(EventTriggerType::PointerClick, "c");
    Listen(EventTriggerType::PointerDown, "d");
    Step();
    events->Click({200, 200}, 2);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"b PointerDown 2", "d PointerDown 2", "a PointerUp 2", "c PointerClick 2"}));
}

TEST_F(EventTriggerTest, CallbacksMayAddEntriesOrDestroyTheTrigger) {
    EventTrigger::Entry growing;
    growing.eventID = EventTriggerType::PointerDown;
    // Pushes 16 entries into the very list being dispatched, enough to force its storage to move.
    // Dispatch therefore can't rely on references or iterators into the live list, and entries
    // added midway must not run for the current event.
    growing.callback.Add([this](PointerEventData&) {
        calls.push_back("grow");
        for (int i = 0; i < 16; ++i) {
            Listen(EventTriggerType::PointerDown, "late");
        }
    });
    trigger->triggers.push_back(std::move(growing));
    Listen(EventTriggerType::PointerDown, "second");
    PointerEventData data;
    trigger->OnPointerDown(data);
    EXPECT_EQ(calls, (std::vector<std::string>{"grow", "second PointerDown 0"})) << "added entries wait";

    calls.clear();
    trigger->triggers.clear();
    EventTrigger::Entry closing;
    closing.eventID = EventTriggerType::PointerClick;
    closing.callback.Add([this](PointerEventData&) {
        calls.push_back("close");
        // Destroys the component while its own OnPointerClick is still on the stack. Dispatch has
        // to notice and stop before "after", and the fixture's trigger pointer must not be used
        // from here on.
        GameObject::DestroyImmediate(trigger);
    });
    trigger->triggers.push_back(std::move(closing));
    Listen(EventTriggerType::PointerClick, "after");
    trigger->OnPointerClick(data);
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
}

TEST_F(EventTriggerTest, ADisabledTriggerPassesNothingOn) {
    Listen(EventTriggerType::PointerClick, "x");
    trigger->SetEnabled(false);
    PointerEventData data;
    trigger->OnPointerClick(data);
    EXPECT_TRUE(calls.empty());
}

} // namespace
} // namespace engine
