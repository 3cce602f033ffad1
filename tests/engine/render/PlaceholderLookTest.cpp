#include "engine/render/PlaceholderLook.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PlaceholderLookTest, InitialsOfTheNamesWords) {
    struct Case {
        const char* name;
        const char* initials;
    };
    for (const Case& c : {
             Case{"Sprites/Stage/CashDesk", "CD"},
             Case{"chair_left_2", "CL2"},
             Case{"Table", "T"},
             Case{"Table12", "T1"},
             Case{"customer head down long", "CHD"}, // three at most
             Case{"HTTPServer", "H"},                // capitals in a row are one word
             Case{"Sprites/Stage/", "?"},
             Case{"__", "?"},
             Case{"", "?"},
         }) {
        EXPECT_EQ(PlaceholderLook::Initials(c.name), c.initials) << c.name;
    }
}

// The colour must not change between runs (a player would see the placeholders flicker between launches), and
// different sprites should mostly differ.
TEST(PlaceholderLookTest, ColoursAreStableLightAndVaried) {
    EXPECT_EQ(PlaceholderLook::ColorOf("CashDesk"), PlaceholderLook::ColorOf("CashDesk"));
    EXPECT_NE(PlaceholderLook::ColorOf("CashDesk"), PlaceholderLook::ColorOf("Table"));
    for (const char* name : {"CashDesk", "Table", "Chair", "Floor", "Wall", ""}) {
        Color c = PlaceholderLook::ColorOf(name);
        EXPECT_GE(std::max({c.r, c.g, c.b}), 0.84f) << name;
        EXPECT_LE(std::max({c.r, c.g, c.b}), 0.86f) << name;
        EXPECT_EQ(c.a, 1) << name;
    }
    EXPECT_EQ(PlaceholderLook::LabelColorOn({0.9f, 0.9f, 0.8f}), Color::Black());
    EXPECT_EQ(PlaceholderLook::LabelColorOn({0.1f, 0.2f, 0.5f}), Color::White());
}

} // namespace
} // namespace engine
