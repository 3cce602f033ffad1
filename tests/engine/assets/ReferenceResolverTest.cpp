/*
 * Reads a small struct from JSON text and checks how its two kinds of reference behave. An asset
 * reference is looked up by its resource path, so plain JsonUtility::FromJson can fill it. A
 * reference to a game object needs objects under construction, so outside that only null can be
 * read. Failures show up twice, as an empty optional and as a logged error, and the tests check
 * both.
 */
#include "engine/assets/ReferenceResolver.h"

#include "engine/assets/JsonUtility.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/RuntimeFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace engine {
namespace {

// A table row that names an asset, as the game's tables name sprites and sounds.
struct Slot {
    Ref<GameObject> owner;
    std::shared_ptr<const TextAsset> note;

    static const FieldList<Slot>& Fields() {
        static const auto list = FieldList<Slot>().Add("owner", &Slot::owner).Add("note", &Slot::note);
        return list;
    }
};

class ReferenceResolverTest : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        Resources::SetContentRoot(std::filesystem::path(TINDLEBY_TEST_FIXTURES) / "resources" / "content");
    }
};

TEST_F(ReferenceResolverTest, AssetsReadByPathWithoutAnyResolver) {
    // The equality below compares shared pointers, so reading the field and loading the path
    // directly must yield the very same object, not two equal copies.
    const std::optional<Slot> slot = JsonUtility::FromJson<Slot>(R"({"note": {"asset": "Text/Hello"}})");
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->note, Resources::Load<TextAsset>("Text/Hello"));

    struct Case {
        const char* text;
        const char* logged;
    };
    const Case bad[] = {
        {R"({"note": {"asset": "Text/Missing"}})", "field 'note': no engine::TextAsset asset at 'Text/Missing'"},
        {R"({"note": {"asset": "../secret"}})", "refused path '../secret'"},
        {R"({"note": "Text/Hello"})", R"(field 'note': expected {"asset": "<resource path>"} or null)"},
        {R"({"note": {"asset": "Text/Hello", "extra": 1}})", R"(expected {"asset": "<resource path>"} or null)"},
    };
    for (const Case& c : bad) {
        // A fresh capture per case keeps a message logged by an earlier case from satisfying this
        // one.
        LogCapture capture;
        EXPECT_FALSE(JsonUtility::FromJson<Slot>(c.text)) << c.text;
        EXPECT_TRUE(capture.Contains(c.logged)) << c.text;
    }
}

TEST_F(ReferenceResolverTest, ObjectReferencesNeedObjectsBeingBuilt) {
    // A default Slot holds two null references, so this round trip passes without any lookup.
    const std::optional<Slot> empty = JsonUtility::FromJson<Slot>(JsonUtility::ToJson(Slot{}));
    ASSERT_TRUE(empty) << "null references read anywhere";
    EXPECT_FALSE(empty->owner);

    LogCapture capture;
    EXPECT_FALSE(JsonUtility::FromJson<Slot>(R"({"owner": {"ref": "Panel"}})"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "field 'owner': an object reference can only be read while objects "
                                                  "are built from a template or copied"));
}

} // namespace
} // namespace engine
