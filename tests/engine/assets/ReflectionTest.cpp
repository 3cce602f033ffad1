/*
 * Checks the field lists that drive JSON reading and writing. Sample types declare their members
 * in a static Fields() list, and ReadFields and WriteFields walk that list to convert a whole
 * object, going down into nested objects and arrays. Money supplies its own codec, while Badge
 * goes through accessors and hand-written converters. The tests read into an object that already
 * has values, so whatever the JSON leaves out keeps its default. A failed read reports one error
 * text that starts with the path of the offending field, if there is one.
 */
#include "engine/assets/Reflection.h"

#include <cstdint>
#include <cstdio>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace reflectiontest {

// The values leave a gap on purpose of the tests below: 2 fits the underlying type but matches no
// enumerator, so reading it must fail, while 5 reads as Gem.
enum class Currency { Coin = 1, Gem = 5 };
TINDLEBY_ENUM(Currency, Coin, Gem)

// Stands in for a type from another module that brings its own codec: an amount of cents written as "12.50".
struct Money {
    // Whole cents in an integer keep sums exact: "12.50" is held as 1250.
    std::int64_t cents = 0;
    bool operator==(const Money&) const = default;
};

struct Reward {
    std::string item;
    std::int32_t amount = 0;
    bool operator==(const Reward&) const = default;

    static const engine::FieldList<Reward>& Fields() {
        static const auto list = engine::FieldList<Reward>().Add("item", &Reward::item).Add("amount", &Reward::amount);
        return list;
    }
};

// Since id is declared here, &ShopRow::id has the type of a pointer to a RowBase member, so
// listing it in ShopRow's fields also exercises inherited members.
struct RowBase {
    std::int32_t id = 0;
};

struct ShopRow : RowBase {
    std::int64_t bigId = 0;
    // Defaults such as 7, 1.5 and "unnamed" differ from the zero values of their types, so a test
    // can tell a field that was left alone from one that was reset.
    std::uint32_t stock = 7;
    float scale = 1.5f;
    double price = 0;
    bool onSale = false;
    std::string name = "unnamed";
    Currency currency = Currency::Coin;
    std::vector<std::int32_t> tiers;
    // std::vector<bool> packs its elements into bits and hands out proxies instead of bool
    // references, so it can't be handled exactly like the other vectors.
    std::vector<bool> days;
    std::vector<Reward> rewards;
    Reward bonus{"gift", 1};
    Money cost;

    std::string DisplayName() const { return name + " #" + std::to_string(id); }

    // The order of these calls is the order of keys in the written JSON, which a test compares as
    // text. Moving a line here changes that expected text.
    static const engine::FieldList<ShopRow>& Fields() {
        static const auto list = engine::FieldList<ShopRow>()
                                     .Add("id", &ShopRow::id)
                                     .Add("bigId", &ShopRow::bigId)
                                     .Add("stock", &ShopRow::stock)
                                     .Add("scale", &ShopRow::scale)
                                     .Add("price", &ShopRow::price)
                                     .Add("onSale", &ShopRow::onSale)
                                     .Add("name", &ShopRow::name)
                                     .Add("currency", &ShopRow::currency)
                                     .Add("tiers", &ShopRow::tiers)
                                     .Add("days", &ShopRow::days)
                                     .Add("rewards", &ShopRow::rewards)
                                     .Add("bonus", &ShopRow::bonus)
                                     .Add("cost", &ShopRow::cost)
                                     .ReadOnly("displayName", &ShopRow::DisplayName);
        return list;
    }
};

// A tree, to prove a type can hold a vector of itself and that error paths nest.
struct Node {
    std::string name;
    std::vector<Node> children;

    // The list is built on the first call, inside a function body where Node is already complete,
    // which lets it name a member that is a vector of Node.
    static const engine::FieldList<Node>& Fields() {
        static const auto list = engine::FieldList<Node>().Add("name", &Node::name).Add("children", &Node::children);
        return list;
    }
};

// Private state behind accessors, plus a hand-converted colour.
class Badge {
public:
    int Level() const { return level; }
    // Negative levels become 0, so a read that bypassed the setter would be noticeable: -4 must
    // come out as 0.
    void SetLevel(int value) { level = value < 0 ? 0 : value; }
    std::uint32_t rgb = 0;

    static const engine::FieldList<Badge>& Fields() {
        static const auto list =
            engine::FieldList<Badge>()
                .Property("level", &Badge::Level, &Badge::SetLevel)
                .Custom(
                    "color",
                    [](const nlohmann::json& value, Badge& badge, engine::ReadContext& context) {
                        // The string test must come first, because get_ref throws on a value of
                        // another type. The length test then guarantees that index 0 exists;
                        // "#10A0FF" has the required 7 characters.
                        if (!value.is_string() || value.get_ref<const std::string&>().size() != 7 ||
                            value.get_ref<const std::string&>()[0] != '#') {
                            return context.Fail("expected a colour like \"#RRGGBB\"");
                        }
                        // Drops the leading '#' and parses the rest in base 16, so "#10A0FF"
                        // becomes 0x10A0FF.
                        badge.rgb = static_cast<std::uint32_t>(
                            std::stoul(value.get_ref<const std::string&>().substr(1), nullptr, 16));
                        return true;
                    },
                    [](const Badge& badge) {
                        // Eight bytes hold '#', six hex digits and the terminating zero, enough
                        // for values up to 0xFFFFFF. Smaller values are padded with zeros, which
                        // keeps the text at the length the reader demands.
                        char text[8];
                        std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(badge.rgb));
                        return nlohmann::ordered_json(text);
                    })
                .Custom(
                    "strict", [](const nlohmann::json&, Badge&, engine::ReadContext&) { return false; }, nullptr);
        return list;
    }

private:
    int level = 1;
};

} // namespace reflectiontest

// Specialising FieldCodec is how a type without a field list takes part: Read fills the value or
// fails through the context, and Write returns the JSON to store.
template <> struct engine::FieldCodec<reflectiontest::Money> {
    static bool Read(const nlohmann::json& in, reflectiontest::Money& out, ReadContext& context) {
        if (!in.is_string()) {
            return context.Fail("expected an amount like \"12.50\"");
        }
        const std::string& text = in.get_ref<const std::string&>();
        const std::size_t dot = text.find('.');
        // Demands exactly two characters after the dot: in "12.50" the dot is at 2 and the size is
        // 5. The npos test is needed because npos + 3 wraps around to 2, which would let a
        // two-character text without a dot through.
        if (dot == std::string::npos || dot + 3 != text.size()) {
            return context.Fail("expected an amount like \"12.50\"");
        }
        // "3.05" splits into 3 and 05, giving 3 * 100 + 5 = 305 cents.
        out.cents = std::stoll(text.substr(0, dot)) * 100 + std::stoll(text.substr(dot + 1));
        return true;
    }
    static nlohmann::ordered_json Write(const reflectiontest::Money& value, const WriteOptions&) {
        // The two-digit padding matters for small remainders: 305 cents must give "3.05", not
        // "3.5", which Read would refuse.
        return fmt::format("{}.{:02}", value.cents / 100, value.cents % 100);
    }
};

namespace engine {
namespace {

using reflectiontest::Badge;
using reflectiontest::Currency;
using reflectiontest::Node;
using reflectiontest::Reward;
using reflectiontest::ShopRow;

// Reads into the caller's row in place, so its earlier values are the defaults. Malformed JSON
// makes parse throw instead of returning false, so the texts passed here must be valid JSON even
// where a failure is expected.
bool Read(const std::string& text, ShopRow& row, const ReadOptions& options = {}, std::string* error = nullptr) {
    return ReadFields(nlohmann::json::parse(text), row, options, error);
}

TEST(ReflectionTest, ReadsEveryKindOfFieldAndKeepsDefaultsForMissingOnes) {
    ShopRow row;
    std::string error;
    // "comment" matches no field and "Name" differs from "name" in case; both must be skipped
    // without an error, which the unchanged name at the end confirms.
    ASSERT_TRUE(Read(R"({"id": 12, "bigId": 9007199254740993, "price": 2.25, "onSale": true, "currency": "Gem",
                        "tiers": [3, 1], "days": [true, false], "rewards": [{"item": "hat", "amount": 2}, {}],
                        "bonus": {"amount": 9}, "cost": "3.05", "comment": "ignored", "Name": "not name"})",
                     row, {}, &error))
        << error;
    EXPECT_EQ(row.id, 12);
    // Above 2^53: must not pass through a double.
    EXPECT_EQ(row.bigId, 9007199254740993LL);
    EXPECT_EQ(row.price, 2.25);
    EXPECT_TRUE(row.onSale);
    EXPECT_EQ(row.currency, Currency::Gem);
    EXPECT_EQ(row.tiers, (std::vector<std::int32_t>{3, 1}));
    EXPECT_EQ(row.days, (std::vector<bool>{true, false}));
    // New array elements start from a default Reward, so the empty object yields an empty item and
    // amount 0, unlike bonus, which starts from the values already in the row.
    EXPECT_EQ(row.rewards, (std::vector<Reward>{{"hat", 2}, {"", 0}}));
    // A nested object keeps the members it leaves out.
    EXPECT_EQ(row.bonus, (Reward{"gift", 9}));
    EXPECT_EQ(row.cost.cents, 305);
    EXPECT_EQ(row.stock, 7u);
    EXPECT_EQ(row.scale, 1.5f);
    EXPECT_EQ(row.name, "unnamed");
}

TEST(ReflectionTest, NumbersConvertOnlyWithoutLoss) {
    ShopRow row;
    std::string error;
    // A number with a decimal point still counts as whole when its fraction is zero, so 4.0 and
    // 5.0 are accepted. 4294967295 is the largest value the 32-bit unsigned stock can hold.
    ASSERT_TRUE(Read(R"({"id": 4.0, "stock": 4294967295, "scale": 2, "price": -3, "currency": 5.0})", row, {}, &error))
        << error;
    EXPECT_EQ(row.id, 4);
    EXPECT_EQ(row.stock, 4294967295u);
    EXPECT_EQ(row.scale, 2.0f);
    EXPECT_EQ(row.price, -3.0);
    EXPECT_EQ(row.currency, Currency::Gem);
}

TEST(ReflectionTest, BadValuesFailWithTheFieldPath) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Array indexes in the paths count from zero, so "rewards[1].amount" is the second reward. The
    // last case fails at the top level, before any field is reached, and so its message carries no
    // field prefix.
    const Case cases[] = {
        {R"({"id": "7"})", "field 'id': expected a whole number, got string"},
        {R"({"id": 2.5})", "field 'id': expected a whole number, got 2.5"},
        {R"({"id": 3000000000})", "field 'id': 3000000000 is out of range [-2147483648, 2147483647]"},
        {R"({"stock": -1})", "field 'stock': -1 is out of range [0, 4294967295]"},
        {R"({"bigId": 1e19})", "field 'bigId': 1e+19 is out of range"},
        {R"({"scale": 1e300})", "field 'scale': 1e+300 is out of range of float"},
        {R"({"price": null})", "field 'price': expected a number, got null"},
        {R"({"onSale": 1})", "field 'onSale': expected a boolean, got number"},
        {R"({"name": 5})", "field 'name': expected a string, got number"},
        {R"({"currency": "Diamond"})", "field 'currency': 'Diamond' is not a name of Currency"},
        {R"({"currency": 2})", "field 'currency': 2 is not a value of Currency"},
        {R"({"currency": true})", "field 'currency': expected a name or number of Currency, got boolean"},
        {R"({"tiers": 1})", "field 'tiers': expected an array, got number"},
        {R"({"tiers": [1, "x"]})", "field 'tiers[1]': expected a whole number, got string"},
        {R"({"rewards": [{}, {"amount": true}]})", "field 'rewards[1].amount': expected a whole number, got boolean"},
        {R"({"bonus": []})", "field 'bonus': expected an object, got array"},
        {R"({"cost": "3"})", "field 'cost': expected an amount like \"12.50\""},
        {R"([])", "expected an object, got array"},
    };
    for (const Case& c : cases) {
        ShopRow row;
        std::string error;
        EXPECT_FALSE(Read(c.json, row, {}, &error)) << c.json;
        // rfind with position 0 can match only at the start, so this is a prefix test. An expected
        // text may therefore stop early, leaving the rest of the message free to change.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.json << " gave: " << error;
    }
}

TEST(ReflectionTest, ReadOptions) {
    struct Case {
        const char* name;
        ReadOptions options;
        const char* json;
        bool ok;
        std::int32_t id;
        Currency currency;
        // Stays empty for cases that succeed, as it is compared only when the read fails.
        const char* badField = "";
    };
    ReadOptions caseless;
    caseless.caseInsensitiveNames = true;
    ReadOptions noNames;
    noNames.enumsAcceptNames = false;
    ReadOptions noNumbers;
    noNumbers.enumsAcceptNumbers = false;
    ReadOptions caselessEnums;
    caselessEnums.enumNamesIgnoreCase = true;
    ReadOptions nulls;
    nulls.nullMeansMissing = true;
    // Each options object switches a single setting, so a changed result can be traced to it.
    // Refusing enum names leaves numbers accepted: with noNames, "Gem" fails but 5 still reads as
    // Gem.
    const Case cases[] = {
        {"names are exact by default", {}, R"({"ID": 3})", true, 0, Currency::Coin},
        {"case-insensitive names", caseless, R"({"ID": 3, "CURRENCY": "Gem"})", true, 3, Currency::Gem},
        {"an exact name wins over a near one", caseless, R"({"Id": 1, "id": 2})", true, 2, Currency::Coin},
        {"names refused", noNames, R"({"currency": "Gem"})", false, 0, Currency::Coin, "currency"},
        {"numbers still taken", noNames, R"({"currency": 5})", true, 0, Currency::Gem},
        {"numbers refused", noNumbers, R"({"currency": 5})", false, 0, Currency::Coin, "currency"},
        {"enum names are exact by default", {}, R"({"currency": "gem"})", false, 0, Currency::Coin, "currency"},
        {"case-insensitive enum names", caselessEnums, R"({"currency": "gem"})", true, 0, Currency::Gem},
        {"null fails by default", {}, R"({"id": null})", false, 0, Currency::Coin, "id"},
        {"null keeps the default", nulls, R"({"id": null, "currency": null})", true, 0, Currency::Coin},
    };
    for (const Case& c : cases) {
        ShopRow row;
        std::string error;
        EXPECT_EQ(Read(c.json, row, c.options, &error), c.ok) << c.name << ": " << error;
        // The expected id and currency are checked only after a successful read; in failing cases
        // those two columns just fill the row.
        if (c.ok) {
            EXPECT_EQ(row.id, c.id) << c.name;
            EXPECT_EQ(row.currency, c.currency) << c.name;
        } else {
            EXPECT_EQ(error.rfind(std::string("field '") + c.badField + "'", 0), 0u) << c.name << ": " << error;
        }
    }
}

TEST(ReflectionTest, WritesInDeclarationOrderAndReadsBack) {
    ShopRow row;
    row.id = 3;
    row.scale = 0.1f;
    row.name = "Lamp";
    row.currency = Currency::Gem;
    row.tiers = {1, 2};
    row.rewards = {{"hat", 2}};
    row.cost.cents = 1250;
    // The scale is expected as 0.1 although the float 0.1f widened to double would print as
    // 0.10000000149011612, so floats must be written in their own short form. Enums come out as
    // numbers unless the options ask for names.
    EXPECT_EQ(WriteFields(row).dump(),
              R"({"id":3,"bigId":0,"stock":7,"scale":0.1,"price":0.0,"onSale":false,"name":"Lamp","currency":5,)"
              R"("tiers":[1,2],"days":[],"rewards":[{"item":"hat","amount":2}],"bonus":{"item":"gift","amount":1},)"
              R"("cost":"12.50","displayName":"Lamp #3"})");

    WriteOptions options;
    options.includeReadOnly = false;
    options.enumsAsNames = true;
    const nlohmann::ordered_json written = WriteFields(row, options);
    EXPECT_EQ(written["currency"], "Gem");
    EXPECT_FALSE(written.contains("displayName"));

    ShopRow back;
    std::string error;
    // The text read back still contains "displayName", so this also relies on read-only keys being
    // passed over.
    ASSERT_TRUE(ReadFields(nlohmann::json::parse(WriteFields(row).dump()), back, {}, &error)) << error;
    // ShopRow has no equality operator, so the two rows are compared through their written form.
    EXPECT_EQ(WriteFields(back), WriteFields(row));
}

TEST(ReflectionTest, ReadOnlyFieldsAreNeverRead) {
    ShopRow row;
    std::string error;
    // Even a value of the wrong type is no error: the key names no readable field.
    ASSERT_TRUE(Read(R"({"displayName": 42, "name": "Fan"})", row, {}, &error)) << error;
    EXPECT_EQ(row.DisplayName(), "Fan #0");
    EXPECT_TRUE(ShopRow::Fields().Find("displayName")->readOnly);
}

TEST(ReflectionTest, PropertiesAndCustomFields) {
    Badge badge;
    std::string error;
    // Here -4 passes through SetLevel and the colour through the custom reader, so both routes are
    // covered by one read.
    ASSERT_TRUE(ReadFields(nlohmann::json::parse(R"({"level": -4, "color": "#10A0FF"})"), badge, {}, &error)) << error;
    EXPECT_EQ(badge.Level(), 0) << "the setter's clamp must run";
    EXPECT_EQ(badge.rgb, 0x10A0FFu);
    // A custom field without a writer is not written.
    EXPECT_EQ(WriteFields(badge).dump(), R"({"level":0,"color":"#10A0FF"})");

    // The text "blue" is a string but not 7 characters long, so the reader fails with its own
    // message, to which the field name is prefixed.
    EXPECT_FALSE(ReadFields(nlohmann::json::parse(R"({"color": "blue"})"), badge, {}, &error));
    EXPECT_EQ(error, R"(field 'color': expected a colour like "#RRGGBB")");
    // A reader that refuses without saying why still gets the field named.
    EXPECT_FALSE(ReadFields(nlohmann::json::parse(R"({"strict": 1})"), badge, {}, &error));
    EXPECT_EQ(error, "field 'strict': custom reader refused the value");
}

TEST(ReflectionTest, NestedPathsThroughRecursiveTypes) {
    Node root;
    std::string error;
    // The wrong type sits three levels down, and the reported path must join every step: first
    // child of the root, second child of that one, then its name.
    EXPECT_FALSE(
        ReadFields(nlohmann::json::parse(R"({"name": "a", "children": [{"children": [{"name": "b"}, {"name": 1}]}]})"),
                   root, {}, &error));
    EXPECT_EQ(error, "field 'children[0].children[1].name': expected a string, got number");

    // Root is reused after the failed read, so the sizes of one must hold whatever that read left
    // behind. They are asserted first because the indexing below would be undefined on an empty
    // vector.
    ASSERT_TRUE(ReadFields(nlohmann::json::parse(R"({"children": [{"name": "b", "children": [{"name": "c"}]}]})"), root,
                           {}, &error));
    ASSERT_EQ(root.children.size(), 1u);
    ASSERT_EQ(root.children[0].children.size(), 1u);
    EXPECT_EQ(root.children[0].children[0].name, "c");
}

TEST(ReflectionTest, DeclaringAFieldTwiceIsAProgrammingError) {
    // The two calls name different members, so it is the repeated key alone that must throw. A
    // temporary list is used, leaving the shared one in Reward::Fields() untouched.
    EXPECT_THROW((FieldList<Reward>().Add("item", &Reward::item).Add("item", &Reward::amount)), std::logic_error);
}

} // namespace
} // namespace engine
