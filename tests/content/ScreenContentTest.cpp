/*
 * Shows and builds the UI templates and checks the names, tags and parameters that are looked up
 * in them at run time. SetUp loads the main scene and takes the UIManager from it; several tests
 * then call Show on it, while the animation test instantiates the templates under Prefabs/UI
 * directly. BaseLayer gives the animation checks layer 0 of an animator. The last test shows no
 * screen and reads the English texts as JSON.
 */
#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "foundation/data/TableContainer.h"
#include "game/GameFixture.h"
#include "game/root/GameScenes.h"
#include "ui/framework/UI.h"
#include "ui/framework/UIManager.h"
#include "ui/popups/CommonPopup.h"
#include "ui/popups/CommonRewardItem.h"
#include "ui/popups/CommonToast.h"
#include "ui/popups/ReceiveUI.h"
#include "ui/widgets/CustomButton.h"
#include "ui/widgets/HoldButton.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

// The screens' content: each screen type finds its template with that type on the root, each show and hide
// animation follows the protocol the screen manager waits on, the toast has every theme once, the reveal has its
// slots and its character animation, and every text the popups and toasts look up is in the English texts.
namespace {

namespace fs = std::filesystem;
using engine::AnimatorControllerParameterType;

class ScreenContentTest : public testing_support::GameFixture {
protected:
    // The order is fixed: the manager comes with the main scene, so Instance() is asked only after
    // LoadMain(). A failed ASSERT here also keeps the test body from running.
    void SetUp() override {
        GameFixture::SetUp();
        LoadMain();
        manager = UI::UIManager::Instance();
        ASSERT_NE(manager, nullptr) << "the main scene holds the screen manager";
    }

    // Gives paths in the form Resources::Load takes, relative to the content root and without
    // .json. Directory iteration has no defined order, so the list is sorted to keep the order of
    // the checks the same on each run.
    static std::vector<std::string> ScreenTemplates() {
        std::vector<std::string> paths;
        const fs::path root = fs::path(TINDLEBY_CONTENT_DIR);
        for (const auto& entry : fs::recursive_directory_iterator(root / "Prefabs/UI")) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                paths.push_back(fs::relative(entry.path(), root).replace_extension().string());
            }
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // Null when the animator has no controller or the controller has no layers, so callers assert
    // on the result before use. The pointer refers into the controller's layers and must not
    // outlive them.
    static const engine::AnimatorControllerLayer* BaseLayer(const engine::Animator& animator) {
        return animator.controller && !animator.controller->Layers().empty() ? &animator.controller->Layers()[0]
                                                                             : nullptr;
    }

    UI::UIManager* manager = nullptr;
};

TEST_F(ScreenContentTest, TheMainSceneHoldsTheManagerWithItsLayersInDrawingOrder) {
    // All four are asserted together, since the lines below dereference each of them.
    ASSERT_TRUE(manager->parentPopup && manager->parentTopPopup && manager->parentBottomPopup &&
                manager->parentEffectGroup);
    engine::Transform* root = manager->GetTransform();
    for (engine::Transform* layer : {manager->parentPopup.Get(), manager->parentTopPopup.Get(),
                                     manager->parentBottomPopup.Get(), manager->parentEffectGroup.Get()}) {
        EXPECT_EQ(layer->Parent(), root) << layer->Name();
    }
    // Three comparisons fix the whole order: bottom, popup, effects, top. Only relative order
    // counts, so indices 0, 2, 3, 7 pass as well as 0, 1, 2, 3.
    EXPECT_LT(manager->parentBottomPopup->GetSiblingIndex(), manager->parentPopup->GetSiblingIndex());
    EXPECT_LT(manager->parentPopup->GetSiblingIndex(), manager->parentEffectGroup->GetSiblingIndex());
    EXPECT_LT(manager->parentEffectGroup->GetSiblingIndex(), manager->parentTopPopup->GetSiblingIndex());
}

TEST_F(ScreenContentTest, EveryShippedScreenShowsFromItsTemplateWithoutAWarning) {
    ASSERT_TRUE(Table::TableContainer::This().Initialize());
    // Show picks the screen by template argument, so each case wraps its call in a lambda; the
    // common UI::UI* return lets one loop check all three.
    struct ScreenCase {
        const char* name;
        std::function<UI::UI*()> show;
    };
    const std::vector<ScreenCase> screens = {
        {"CommonPopup", [&]() -> UI::UI* { return manager->Show<UI::CommonPopup>(); }},
        {"CommonToast", [&]() -> UI::UI* { return manager->Show<UI::CommonToast>(); }},
        {"ReceiveUI", [&]() -> UI::UI* { return manager->Show<UI::ReceiveUI>(); }},
    };
    for (const ScreenCase& c : screens) {
        SCOPED_TRACE(c.name);
        // Renewed per screen and opened before show(), so a message is charged to the screen whose
        // showing logged it.
        engine::LogCapture capture;
        UI::UI* screen = c.show();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->ScreenTypeName(), c.name);
        EXPECT_EQ(screen->GetGameObject()->Name(), c.name) << "named without the copy suffix";
        for (const auto& line : capture.Lines()) {
            // Anything but Info fails the test, errors included, and each line adds its own
            // failure so that one run lists them all.
            if (line.level != engine::LogLevel::Info) {
                ADD_FAILURE() << line.message;
            }
        }
    }
}

TEST_F(ScreenContentTest, ShowAndHideAnimationsFollowTheProtocol) {
    for (const std::string& path : ScreenTemplates()) {
        SCOPED_TRACE(path);
        auto original = engine::Resources::Load<engine::ObjectTemplate>(path);
        ASSERT_NE(original, nullptr);
        engine::GameObject* built = engine::Instantiate(*original);
        ASSERT_NE(built, nullptr);
        auto* screen = built->GetComponent<UI::UI>();
        auto* animator = built->GetComponent<engine::Animator>();
        // Only a template with a UI component and an animator on its root and a bool isShow is
        // held to the show and hide rules; the rest go straight to the button checks.
        if (screen != nullptr && animator != nullptr &&
            animator->HasParameter("isShow", AnimatorControllerParameterType::Bool)) {
            const engine::AnimatorControllerLayer* layer = BaseLayer(*animator);
            ASSERT_NE(layer, nullptr);
            // Taken by the default index rather than by name, as that is the state the animator
            // starts in.
            const auto& shown = layer->states[static_cast<size_t>(layer->defaultState)];
            // The manager waits while a "Show" state plays; one that loops would hold the hide button forever.
            EXPECT_EQ(shown.tag, "Show") << "a shown screen starts in its show animation";
            EXPECT_FALSE(shown.loop);
            // A screen that names its own hide animation is not checked further; with an empty
            // name, the state called Hide on layer 0 is the one that must exist and end.
            if (screen->HideAnimName().empty()) {
                const int hide = layer->FindState("Hide");
                ASSERT_GE(hide, 0) << "isShow without a layer-0 Hide state closes at once";
                EXPECT_FALSE(layer->states[static_cast<size_t>(hide)].loop) << "a looping Hide would never end";
            }
        }
        // A press animation needs its trigger: a button animator without one would sit still.
        for (auto* button : built->GetComponentsInChildren<UI::CustomButton>(true)) {
            // The animator is looked for on the button's own object, and a button without one
            // passes.
            if (auto* press = button->GetComponent<engine::Animator>()) {
                EXPECT_TRUE(press->HasParameter("click", AnimatorControllerParameterType::Trigger))
                    << button->GetTransform()->HierarchyPath();
            }
        }
        // The same rule for hold buttons, with the trigger hold in place of click.
        for (auto* button : built->GetComponentsInChildren<UI::HoldButton>(true)) {
            if (auto* press = button->GetComponent<engine::Animator>()) {
                EXPECT_TRUE(press->HasParameter("hold", AnimatorControllerParameterType::Trigger))
                    << button->GetTransform()->HierarchyPath();
            }
        }
        // Destroyed at the end of each pass, so the copies do not pile up beside the loaded scene.
        engine::GameObject::DestroyImmediate(built);
    }
}

TEST_F(ScreenContentTest, TheToastHasEveryThemeOnce) {
    UI::CommonToast* toast = manager->Show<UI::CommonToast>();
    ASSERT_NE(toast, nullptr);
    // A multiset keeps duplicates: two entries for one theme count as 2 and fail below, where a
    // plain set would hide the second. A theme with no entry counts as 0.
    std::multiset<UI::ToastTheme> themes;
    for (const auto& data : toast->themeDatas) {
        themes.insert(data.theme);
        EXPECT_NE(data.background, nullptr) << engine::EnumToName(data.theme);
    }
    // Walks the enum, not the toast's list, so a theme added to the enum fails until the toast has
    // an entry for it.
    for (const auto& entry : engine::EnumEntries<UI::ToastTheme>()) {
        EXPECT_EQ(themes.count(entry.value), 1u) << entry.name;
    }
}

TEST_F(ScreenContentTest, TheRevealHasSlotsWithCellsAndItsCharacterAnimation) {
    UI::ReceiveUI* reveal = manager->Show<UI::ReceiveUI>();
    ASSERT_NE(reveal, nullptr);
    ASSERT_FALSE(reveal->CommonRewardItems().empty());
    for (const auto& cell : reveal->CommonRewardItems()) {
        EXPECT_TRUE(cell) << "every slot carries a reward cell";
    }
    engine::Animator* character = reveal->NibbetGroup();
    ASSERT_NE(character, nullptr);
    EXPECT_TRUE(character->HasParameter("receiveCount", AnimatorControllerParameterType::Int));
    EXPECT_TRUE(character->HasParameter("receive", AnimatorControllerParameterType::Trigger));
    const engine::AnimatorControllerLayer* layer = BaseLayer(*character);
    ASSERT_NE(layer, nullptr);
    // Tag and loop are tested on the same state: a looping state tagged receive beside a
    // non-looping one with another tag does not satisfy this. One fitting state on layer 0 is
    // enough.
    bool hasReceive = false;
    for (const auto& state : layer->states) {
        hasReceive = hasReceive || (state.tag == "receive" && !state.loop);
    }
    EXPECT_TRUE(hasReceive) << "the reveal closes when a non-looping state tagged receive ends";
    EXPECT_TRUE(reveal->HasShowParameter()) << "without isShow the reveal never reaches its reward animation";
}

TEST_F(ScreenContentTest, EveryTextThePopupsAndToastsLookUpIsInTheEnglishTexts) {
    const auto english = engine::Resources::Load<engine::TextAsset>("Localization/English");
    ASSERT_NE(english, nullptr);
    // The last argument turns parse exceptions off: malformed text yields a discarded value, which
    // is not an object, so the next line reports it as a test failure.
    const nlohmann::json texts = nlohmann::json::parse(english->text, nullptr, false);
    ASSERT_TRUE(texts.is_object());
    for (const char* key :
         {"confirmText", "cancelText", "notEnoughGemTitle", "notEnoughGemDesc", "goToStoreText", "exceptionErrorTitle",
          "exceptionErrorDesc", "NotEnough", "NotEnoughCoin", "AlreadyUsedItem", "BuyComplete", "FailAdsToastText",
          "limitBuyToastText", "failInternetText"}) {
        // contains() must come first, because operator[] on a const json needs an existing key;
        // the && stops before the lookup when the key is absent. An empty string fails too.
        EXPECT_TRUE(texts.contains(key) && texts[key].is_string() && !texts[key].get<std::string>().empty()) << key;
    }
    EXPECT_NE(texts["exceptionErrorDesc"].get<std::string>().find("{0}"), std::string::npos)
        << "the exception popup fills in the message";
}

} // namespace
