/*
 * Copies a small object tree with Instantiate and checks what the copy duplicates, what it shares
 * and which references it redirects. Each Mover writes to a common journal as it wakes, so the
 * tests can compare the wake order and the field values visible at that moment. SetUp registers
 * Mover, because a copy is made through the registered field list. MakeCoin then builds the tree
 * and empties the journal, so that later entries come from the step under test.
 */
#include "engine/assets/Instantiate.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Shared by all Movers in this file, so entries from an earlier step stay in it until it is
// cleared.
std::vector<std::string> journal;

struct Paint {
    std::string colour;
};

class Mover : public Component {
public:
    std::string_view TypeName() const override { return "Mover"; }
    float speed = 1;
    // These four fields cover different forms of reference: a Ref to a transform, a Ref to an
    // object, a plain component pointer and a shared asset. The first three are redirected when
    // they point into the copied tree and kept when they point outside it. The asset pointer is
    // shared as it is.
    Ref<Transform> target;
    Ref<GameObject> home;
    Mover* partner = nullptr;
    std::shared_ptr<const Paint> paint;
    int wakes = 0; // runtime state, not a field: a copy starts from zero

    // The list is built on the first call and reused afterwards. Only members named here are
    // carried over to a copy; if wakes were listed, the copy would go on counting from the
    // original's number instead of showing 1.
    static const FieldList<Mover>& Fields() {
        static const auto list = FieldList<Mover>()
                                     .Add("speed", &Mover::speed)
                                     .Add("target", &Mover::target)
                                     .Add("home", &Mover::home)
                                     .Add("partner", &Mover::partner)
                                     .Add("paint", &Mover::paint);
        return list;
    }

protected:
    void Awake() override {
        ++wakes;
        // Hierarchy paths tell the copy from the original, since only the root's name differs:
        // Coin(Clone)/Label against Coin/Label. A reference that had not been redirected before
        // the wake-up would show in the entry.
        journal.push_back(fmt::format("Mover({}).Awake speed={} target={} partner={}", Name(), speed,
                                      target ? target->HierarchyPath() : "null",
                                      partner != nullptr ? partner->GetTransform()->HierarchyPath() : "null"));
    }
};

// Not registered: a copy cannot know its fields, so it leaves the component out.
class Unlisted : public Component {};

class InstantiateTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ComponentRegistry::Register<Mover>();
        journal.clear();
    }

    // Coin
    //   Glow (inactive)
    //   Label            Mover (disabled) -> target Glow, partner: the Coin's Mover
    // Coin's Mover -> target Label, home: an object outside the tree
    GameObject* MakeCoin() {
        outside = GameObject::Create("Bank");
        coin = GameObject::Create("Coin");
        coin->SetTag("Coin");
        coin->SetLayer(3);
        coin->GetTransform()->SetLocalPosition({3, 4, 0});
        GameObject* glow = GameObject::Create("Glow", coin->GetTransform());
        glow->SetActive(false);
        glow->GetTransform()->SetLocalScale({2, 2, 1});
        GameObject* label = GameObject::Create("Label", coin->GetTransform());
        label->GetTransform()->SetLocalEulerAngles({0, 0, 45});

        coinMover = coin->AddComponent<Mover>();
        labelMover = label->AddComponent<Mover>();
        coinMover->speed = 2.5f;
        // The Coin's Mover refers down to a child and the Label's Mover refers up to the root, so
        // redirecting has to work in both directions, whichever object is copied first.
        coinMover->target = label->GetTransform();
        coinMover->home = outside;
        coinMover->paint = paint;
        labelMover->speed = 7;
        labelMover->target = glow->GetTransform();
        labelMover->partner = coinMover;
        labelMover->SetEnabled(false);
        // Drops whatever the originals wrote while the tree was being built, so the journal then
        // holds only what a copy adds.
        journal.clear();
        return coin;
    }

    // Gives null when the path leads nowhere. Tests that use the result directly rely on the node
    // being there.
    static GameObject* Node(GameObject* root, const std::string& path) {
        Transform* found = root->GetTransform()->Find(path);
        return found != nullptr ? found->GetGameObject() : nullptr;
    }

    // The copy's paint is compared with this pointer, so a second Paint with the same colour would
    // not pass.
    std::shared_ptr<const Paint> paint = std::make_shared<Paint>(Paint{"gold"});
    // These pointers are null until MakeCoin fills them, so each test calls it first.
    GameObject* outside = nullptr;
    GameObject* coin = nullptr;
    Mover* coinMover = nullptr;
    Mover* labelMover = nullptr;
};

TEST_F(InstantiateTest, CopiesTheTreeAndTheRegisteredFields) {
    MakeCoin();
    GameObject* copy = Instantiate(*coin);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, coin);
    EXPECT_EQ(copy->Name(), "Coin(Clone)");
    EXPECT_EQ(coin->Name(), "Coin");
    EXPECT_EQ(copy->Tag(), "Coin");
    EXPECT_EQ(copy->Layer(), 3);
    ASSERT_EQ(copy->GetTransform()->ChildCount(), 2);

    GameObject* glow = Node(copy, "Glow");
    GameObject* label = Node(copy, "Label");
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(glow->ActiveSelf());
    EXPECT_EQ(glow->GetTransform()->LocalScale(), (Vector3{2, 2, 1}));
    EXPECT_EQ(label->GetTransform()->LocalEulerAngles(), (Vector3{0, 0, 45}));
    // Glow was created first and has index 0, so index 1 for Label shows that the order of the
    // children is kept.
    EXPECT_EQ(label->GetTransform()->GetSiblingIndex(), 1);

    auto* mover = copy->GetComponent<Mover>();
    auto* labelCopy = label->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(labelCopy, nullptr);
    EXPECT_NE(mover, coinMover);
    EXPECT_EQ(mover->speed, 2.5f);
    EXPECT_EQ(labelCopy->speed, 7.0f);
    EXPECT_FALSE(labelCopy->Enabled());
    EXPECT_EQ(mover->paint, paint) << "an asset is shared, not reloaded";
}

TEST_F(InstantiateTest, ReferencesIntoTheTreeMoveToTheCopyAndOthersStay) {
    MakeCoin();
    GameObject* copy = Instantiate(*coin);
    ASSERT_NE(copy, nullptr);
    auto* mover = copy->GetComponent<Mover>();
    auto* labelCopy = Node(copy, "Label")->GetComponent<Mover>();

    EXPECT_EQ(mover->target.Get(), Node(copy, "Label")->GetTransform());
    EXPECT_EQ(labelCopy->target.Get(), Node(copy, "Glow")->GetTransform());
    EXPECT_EQ(labelCopy->partner, mover);
    EXPECT_EQ(mover->home.Get(), outside);

    // The original keeps its own references.
    EXPECT_EQ(coinMover->target.Get(), Node(coin, "Label")->GetTransform());
    EXPECT_EQ(labelMover->partner, coinMover);
}

TEST_F(InstantiateTest, CopyWakesAfterEveryFieldIsSet) {
    MakeCoin();
    GameObject* copy = Instantiate(*coin);
    ASSERT_NE(copy, nullptr);
    // The root's Mover wakes first and already sees its target in the copy; the disabled Mover wakes too, as on
    // the platform, since its object is active.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "Mover(Coin(Clone)).Awake speed=2.5 target=Coin(Clone)/Label partner=null",
                           "Mover(Label).Awake speed=7 target=Coin(Clone)/Glow partner=Coin(Clone)",
                       }));
    EXPECT_EQ(copy->GetComponent<Mover>()->wakes, 1);

    // Clearing here limits the last check to the second copy. The Coin itself is switched off, so
    // everything below it is inactive as well and neither of the copied Movers wakes.
    journal.clear();
    coin->SetActive(false);
    GameObject* asleep = Instantiate(*coin);
    ASSERT_NE(asleep, nullptr);
    EXPECT_FALSE(asleep->ActiveSelf()) << "an inactive original gives an inactive copy";
    EXPECT_TRUE(journal.empty());
}

TEST_F(InstantiateTest, PlacementWithAndWithoutAParent) {
    MakeCoin();
    GameObject* tray = GameObject::Create("Tray");
    tray->GetTransform()->SetLocalPosition({10, 0, 0});
    GameObject* label = Node(coin, "Label");
    label->GetTransform()->SetLocalPosition({1, 1, 0});

    // Without a parent the copy keeps its place in the world. The Coin is at (3, 4, 0) with no
    // rotation or scale and the Label sits at (1, 1, 0) inside it, so the loose copy has to be at
    // (4, 5, 0), not at (1, 1, 0).
    GameObject* loose = Instantiate(*label);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->Parent(), nullptr);
    EXPECT_EQ(loose->GetTransform()->Position(), label->GetTransform()->Position()) << "world position kept";
    EXPECT_EQ(loose->GetTransform()->EulerAngles(), label->GetTransform()->EulerAngles());

    // With a parent the local values are kept instead: (1, 1, 0) under the tray at (10, 0, 0) puts
    // this copy at (11, 1, 0) in the world.
    GameObject* placed = Instantiate(*label, tray->GetTransform());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Parent(), tray);
    EXPECT_EQ(placed->GetTransform()->LocalPosition(), (Vector3{1, 1, 0})) << "local position kept";
}

TEST_F(InstantiateTest, CopyPlacedInsideTheOriginalIsNotCopiedAgain) {
    MakeCoin();
    // The new parent belongs to the tree being copied, so the Label gains a child as part of the
    // same call. If the copy were picked up as one of the Label's children, it would contain
    // itself; the copied Label must therefore have no children.
    GameObject* copy = Instantiate(*coin, Node(coin, "Label")->GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), Node(coin, "Label"));
    EXPECT_EQ(copy->GetTransform()->ChildCount(), 2);
    EXPECT_EQ(Node(copy, "Label")->GetTransform()->ChildCount(), 0);
}

TEST_F(InstantiateTest, UnregisteredComponentsAreLeftOutWithAWarning) {
    MakeCoin();
    // Unlisted does not override TypeName, and the warning expected below names it by its full C++
    // type name.
    Node(coin, "Glow")->AddComponent<Unlisted>();
    LogCapture capture;
    GameObject* copy = Instantiate(*coin);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Instantiate: 'Coin/Glow' has a component of unregistered type "
                                                    "engine::(anonymous namespace)::Unlisted"));
    EXPECT_EQ(Node(copy, "Glow")->GetComponent<Unlisted>(), nullptr);
    // Leaving out one component does not affect the others: the registered Mover is still copied.
    EXPECT_NE(copy->GetComponent<Mover>(), nullptr);
}

TEST_F(InstantiateTest, InstantiatingAComponentGivesItsCounterpart) {
    MakeCoin();
    // Passing a component copies the whole object it sits on and returns the matching component of
    // the copy. Only the Label's tree is copied here, so the same partner reference that moves
    // along when the Coin is copied now stays on the original Coin.
    Mover* copied = Instantiate(*labelMover);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, labelMover);
    EXPECT_EQ(copied->GetGameObject()->Name(), "Label(Clone)");
    EXPECT_EQ(copied->partner, coinMover) << "the partner is outside the copied tree";

    Transform* transform = Instantiate(*coin->GetTransform());
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->GetGameObject()->Name(), "Coin(Clone)");
}

} // namespace
} // namespace engine
