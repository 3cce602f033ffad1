/*
 * Builds small object trees and checks the object model: references that turn null, sibling order,
 * paths, world transforms, activity, component lookup, tags and search by name. A child is made by
 * passing its parent's transform to Create, and siblings keep their order of creation until moved.
 * Deferred destruction needs a Step to take effect, while immediate destruction is complete when
 * the call returns. References are taken before a destroy, because a raw pointer can't be tested
 * afterwards.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class Marker : public Component {
public:
    explicit Marker(int v = 0) : value(v) {}
    int value;
};

// A second type with no data, so lookups can show that they match by component type.
class OtherMarker : public Component {};

using ObjectModelTest = testing_support::EngineFixture;

TEST_F(ObjectModelTest, RefReadsNullAfterDeferredAndImmediateDestroy) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    Marker* onB = b->AddComponent<Marker>(1);
    Ref<GameObject> refA(a);
    Ref<GameObject> refB(b);
    Ref<Marker> refMarker(onB);

    GameObject::Destroy(a);
    EXPECT_TRUE(refA) << "Destroy waits for the end of the frame";
    Step();
    EXPECT_FALSE(refA);

    GameObject::DestroyImmediate(b);
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refMarker) << "components die with their object";
    EXPECT_EQ(refMarker, nullptr);
}

TEST_F(ObjectModelTest, DestroyingAParentTakesItsChildren) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->GetTransform());
    GameObject* grandchild = GameObject::Create("grandchild", child->GetTransform());
    Ref<GameObject> refGrand(grandchild);
    GameObject::DestroyImmediate(child);
    EXPECT_FALSE(refGrand);
    // The child must also leave its parent's list, or root would keep a pointer to a destroyed
    // transform.
    EXPECT_EQ(root->GetTransform()->ChildCount(), 0);
}

TEST_F(ObjectModelTest, HierarchySiblingsAndPaths) {
    GameObject* root = GameObject::Create("Canvas");
    Transform* t = root->GetTransform();
    GameObject* a = GameObject::Create("A", t);
    GameObject* b = GameObject::Create("B", t);
    GameObject* c = GameObject::Create("C", t);
    GameObject* deep = GameObject::Create("Button", b->GetTransform());

    EXPECT_EQ(b->GetTransform()->GetSiblingIndex(), 1);
    // The order goes from A, B, C to C, A, B, so A is at index 1. Moving A last then gives C, B,
    // A.
    c->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(t->GetChild(0), c->GetTransform());
    EXPECT_EQ(a->GetTransform()->GetSiblingIndex(), 1);
    a->GetTransform()->SetAsLastSibling();
    EXPECT_EQ(t->GetChild(2), a->GetTransform());

    // The path is relative to the transform searched and leaves out its own name, whereas
    // HierarchyPath starts at the root.
    EXPECT_EQ(t->Find("B/Button"), deep->GetTransform());
    EXPECT_EQ(t->Find("B/Missing"), nullptr);
    EXPECT_EQ(deep->GetTransform()->HierarchyPath(), "Canvas/B/Button");
    EXPECT_TRUE(deep->GetTransform()->IsChildOf(t));
    EXPECT_EQ(deep->GetTransform()->Root(), t);

    // Re-parenting keeps the world position and refuses cycles.
    t->SetLocalPosition({1, 2, 0});
    // B is still at the origin, so Button's world position is (1, 2, 0) + (3, 0, 0) = (4, 2, 0),
    // and it must stay there once the parent is gone.
    deep->GetTransform()->SetLocalPosition({3, 0, 0});
    deep->GetTransform()->SetParent(nullptr);
    EXPECT_EQ(deep->GetTransform()->Position(), Vector3(4, 2, 0));
    t->SetParent(deep->GetTransform());
    // Parenting to itself is ignored and leaves the parent set on the line before.
    t->SetParent(t);
    EXPECT_EQ(t->Parent(), deep->GetTransform());
    deep->GetTransform()->SetParent(t);
    EXPECT_EQ(deep->GetTransform()->Parent(), nullptr) << "parenting under a descendant is refused";
}

TEST_F(ObjectModelTest, WorldTransformComposesParentScaleRotationAndMirror) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->GetTransform());
    parent->GetTransform()->SetLocalPosition({10, 0, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 1});
    child->GetTransform()->SetLocalPosition({1, 1, 0});
    // The local offset is scaled before the parent's position is added: x is 10 + 2 * 1 = 12 and y
    // is 0 + 2 * 1 = 2.
    EXPECT_EQ(child->GetTransform()->Position(), Vector3(12, 2, 0));
    EXPECT_EQ(child->GetTransform()->LossyScale(), Vector3(2, 2, 1));

    parent->GetTransform()->SetLocalEulerAngles({0, 180, 0});
    // The half turn negates the scaled offset in x, giving 10 - 2 = 8, and leaves y alone.
    EXPECT_EQ(child->GetTransform()->Position(), Vector3(8, 2, 0)) << "y 180 mirrors x";
    // Setting a world position has to undo the parent's mirror, scale and offset to find the local
    // one. Here local x becomes 5, as 10 - 2 * 5 = 0.
    child->GetTransform()->SetPosition({0, 0, 0});
    EXPECT_EQ(child->GetTransform()->Position(), Vector3(0, 0, 0));
}

TEST_F(ObjectModelTest, ActiveSelfAndActiveInHierarchy) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->GetTransform());
    root->SetActive(false);
    // A child keeps its own flag when an ancestor is switched off, which is how it comes back by
    // itself when root is active again.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
}

TEST_F(ObjectModelTest, ComponentLookupSelfChildrenParent) {
    GameObject* root = GameObject::Create("root");
    GameObject* hidden = GameObject::Create("hidden", root->GetTransform());
    GameObject* visible = GameObject::Create("visible", root->GetTransform());
    hidden->SetActive(false);
    // Components can be added to an inactive object. As hidden is the first child, a search that
    // includes inactive objects finds this marker before the visible one.
    Marker* inHidden = hidden->AddComponent<Marker>(1);
    Marker* inVisible = visible->AddComponent<Marker>(2);
    root->AddComponent<OtherMarker>();

    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), inVisible) << "inactive children are skipped by default";
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), inHidden);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    // The search starts from a component and climbs, finding the match on root, the parent of
    // visible.
    EXPECT_NE(inVisible->GetComponentInParent<OtherMarker>(), nullptr);
    EXPECT_EQ(root->GetComponent<Transform>(), root->GetTransform());

    // Given a component, the destroy removes just that one; the object and its transform live on.
    GameObject::DestroyImmediate(inVisible);
    EXPECT_EQ(visible->GetComponent<Marker>(), nullptr);
    EXPECT_NE(visible->GetComponent<Transform>(), nullptr);
}

TEST_F(ObjectModelTest, TagsLayersAndFind) {
    GameObject* a = GameObject::Create("Player");
    a->SetTag("Hero");
    a->SetLayer(5);
    GameObject* off = GameObject::Create("Hidden");
    off->SetActive(false);
    EXPECT_EQ(GameObject::Find("Player"), a);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "Find sees active objects only";
    EXPECT_EQ(GameObject::FindWithTag("Hero"), a);
    EXPECT_TRUE(a->CompareTag("Hero"));
    EXPECT_EQ(a->Layer(), 5);
    // An object that was given no tag reports this default, not an empty string.
    EXPECT_EQ(off->Tag(), "Untagged");
}

} // namespace
} // namespace engine
