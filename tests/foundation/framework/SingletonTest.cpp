/*
 * Checks how the two kinds of manager come to life, stay unique and end. Managers placed in a
 * scene go through SingletonBehaviour: one copy is kept, and it outlives a scene load unless its
 * class declines or its Instance was read too early. Self-creating managers go through
 * QVSingleton, where the first Instance call makes the object, from a template if one is found,
 * and calls after quit answer null. Scenes are registered as builder functions that run on load,
 * so the order inside a builder decides which component wakes first.
 */
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "foundation/framework/QVNative.h"
#include "foundation/framework/QVSingleton.h"
#include "foundation/util/SingletonBehaviour.h"
#include "sdk/CallLog.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Counts OnAwake calls over all PlacedManager objects. It is global to the process, so SetUp must
// zero it before each test.
int sceneManagerAwakes = 0;

class PlacedManager : public Utils::SingletonBehaviour<PlacedManager> {
protected:
    void OnAwake() override { ++sceneManagerAwakes; }
};

class StageOnly : public Utils::SingletonBehaviour<StageOnly> {
public:
    // Opts out of surviving scene loads, which makes this class the counterpart to PlacedManager
    // in the first test.
    bool IsDontDestroy() const override { return false; }

protected:
    void OnAwake() override {}
};

// Reads the manager's Instance from its own Awake, before the manager's creation hook.
class EarlyReader : public engine::Component {
protected:
    void Awake() override { seen = PlacedManager::Instance(); }

public:
    // Stays null if no manager could be found during Awake, so the test can tell whether the early
    // read worked.
    PlacedManager* seen = nullptr;
};

class SelfMade : public QVSingleton<SelfMade> {
public:
    static std::string FullTypeName() { return "Tests.SelfMade"; }
};

class SingletonTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        sceneManagerAwakes = 0;
    }
};

TEST_F(SingletonTest, SecondPlacedCopyRemovesItselfWithoutOnAwake) {
    engine::SceneManager::RegisterScene("Main", [](engine::Scene&) {
        engine::GameObject::Create("first")->AddComponent<PlacedManager>();
        engine::GameObject::Create("second")->AddComponent<PlacedManager>();
        engine::GameObject::Create("stage")->AddComponent<StageOnly>();
    });
    engine::SceneManager::RegisterScene("Other", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Main");
    // One frame runs before the checks so that the duplicate's removal has taken effect when Find
    // looks for it.
    Step();
    EXPECT_EQ(sceneManagerAwakes, 1);
    ASSERT_NE(PlacedManager::Instance(), nullptr);
    EXPECT_EQ(PlacedManager::Instance()->GetGameObject()->Name(), "first");
    EXPECT_EQ(engine::GameObject::Find("second"), nullptr);

    engine::SceneManager::LoadScene("Other");
    EXPECT_NE(PlacedManager::Instance(), nullptr) << "survives the scene load";
    EXPECT_EQ(StageOnly::Instance(), nullptr) << "the stage manager dies with its scene";
}

TEST_F(SingletonTest, InstanceReadBeforeTheHookKeepsTheObjectInItsScene) {
    engine::SceneManager::RegisterScene("Main", [](engine::Scene&) {
        engine::GameObject* holder = engine::GameObject::Create("holder");
        // Keeping the holder inactive lets both components be in place before either wakes. The
        // reader is added first, so its Awake finds a manager whose own hook has not yet run.
        holder->SetActive(false);
        holder->AddComponent<EarlyReader>();
        holder->AddComponent<PlacedManager>();
        holder->SetActive(true); // wakes the reader first, as a template does
    });
    engine::SceneManager::RegisterScene("Other", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Main");
    auto* reader = engine::GameObject::Find("holder")->GetComponent<EarlyReader>();
    EXPECT_NE(reader->seen, nullptr);
    EXPECT_EQ(sceneManagerAwakes, 1) << "OnAwake still runs once";
    EXPECT_EQ(reader->seen->GetGameObject()->GetScene()->Name(), "Main") << "not marked to survive loads";
    engine::SceneManager::LoadScene("Other");
    // The opposite of the first test: the early read left the object in "Main", so it goes when
    // that scene is replaced.
    EXPECT_EQ(PlacedManager::Instance(), nullptr);
}

TEST_F(SingletonTest, SelfCreatingManagerMakesABareSurvivingObjectAndStopsAfterQuit) {
    SelfMade* made = SelfMade::Instance();
    ASSERT_NE(made, nullptr);
    // No template exists for this type, so the object is bare and takes its name from
    // FullTypeName.
    EXPECT_EQ(made->GetGameObject()->Name(), "Tests.SelfMade");
    EXPECT_EQ(made->GetGameObject()->GetScene()->Name(), "DontDestroyOnLoad");
    EXPECT_EQ(SelfMade::Instance(), made);
    EXPECT_EQ(made->GetGameObject()->GetComponents<SelfMade>().size(), 1u);
    EXPECT_FALSE(SelfMade::IsNull());

    // Quit must come last, since Instance answers null from here on, even for the manager made
    // above.
    engine::Application::Quit();
    EXPECT_EQ(SelfMade::Instance(), nullptr);
    EXPECT_EQ(QVNative::Instance(), nullptr) << "every self-made manager answers none after quit";
}

class FromTemplate : public QVSingleton<FromTemplate> {
public:
    // This string also names the template file and the component type inside it, so the three must
    // agree for the template to be found and built.
    static std::string FullTypeName() { return "Tests.FromTemplate"; }
    std::string_view TypeName() const override { return "Tests.FromTemplate"; }
    // Ties the "label" entry of the template to the member. The list is built once, on the first
    // call.
    static const engine::FieldList<FromTemplate>& Fields() {
        static const auto list = engine::FieldList<FromTemplate>().Add("label", &FromTemplate::label);
        return list;
    }
    std::string label;
};

TEST_F(SingletonTest, SelfCreatingManagerPrefersItsTemplateAndASecondCopyRemovesItself) {
    namespace fs = std::filesystem;
    testing_support::TempDir content("tindleby-content");
    fs::create_directories(content.Path() / "QVSingleton");
    std::ofstream(content.Path() / "QVSingleton" / "Tests.FromTemplate.json")
        << R"({"name": "Configured", "components": [{"type": "Tests.FromTemplate", "label": "from content"}]})";
    engine::Resources::SetContentRoot(content.Path());
    // Registration has to precede the first Instance call, because the template names its
    // component only by a type string.
    engine::ComponentRegistry::Register<FromTemplate>();

    FromTemplate* made = FromTemplate::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->label, "from content");
    EXPECT_EQ(made->GetGameObject()->GetScene()->Name(), "DontDestroyOnLoad");

    // The Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<engine::GameObject> copy(engine::GameObject::Create("copy"));
    copy->AddComponent<FromTemplate>();
    Step();
    EXPECT_FALSE(copy) << "a second copy destroys its object";
    EXPECT_EQ(FromTemplate::Instance(), made);
    engine::Resources::SetContentRoot(TINDLEBY_CONTENT_DIR);
}

TEST_F(SingletonTest, NativeBridgeAnswersFromTheDevice) {
    // Starting from the host's values keeps the other fields filled in; only the country and the
    // memory size are fixed by the test.
    engine::DeviceInfo info = engine::Device::FromHost();
    info.localeCountry = "KR";
    info.systemMemoryMB = 512;
    engine::Device::Override(info);
    QVNative* native = QVNative::Instance();
    EXPECT_EQ(native->UserLocaleCountryCode(), "KR");
    EXPECT_TRUE(QVNative::IsLowMemory());
    native->ShareTextNative("join me");
    EXPECT_TRUE(sdk::CallLog::Has("NativeBridge", "ShareText"));
    EXPECT_FALSE(QVNative::IsFacebookAppInstalled());
}

} // namespace
