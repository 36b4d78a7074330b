// The JSON rules of configuration texts.
#include "src/configs/Parser.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/JsonText.h"

namespace Vorn::Configs {
namespace {

// Exercises how Parser turns configuration text into C++ values, using small types made for these
// tests. JsonEnum, JsonRecord and JsonPolymorphic specialisations tie JSON names to enumerators,
// to member pointers or to concrete classes, and ParseJson picks them by the requested type. They
// have to be specialised before the first parse that uses them, which is why the unnamed namespace
// is closed and opened again around them. A text that breaks the rules must end in
// ConfigParseError, and the last test writes values back through JsonCodec and reads them again.
enum class Shape : std::int32_t { Circle = 0, Square = 1, Triangle = 2 };

struct Inner {
    // Not zero, so that a test can tell a default that was kept from one that a null overwrote
    // with 0.
    std::int32_t count = 7;
    bool operator==(const Inner&) const = default;
};

struct Sample {
    std::string name = "default";
    std::int32_t amount = 3;
    float ratio = 0.5f;
    bool enabled = false;
    Shape shape = Shape::Circle;
    std::vector<std::string> tags;
    std::map<std::string, std::int32_t> balances;
    Inner inner;
    // Starts without a value: it is still empty after a null in the text, and is then written back
    // as null.
    std::optional<std::string> note;
};

// Two members whose names differ only in letter case: an exact match must win.
struct TwoCases {
    std::int32_t Value = 0;
    std::int32_t value = 0;
};

struct Animal {
    virtual ~Animal() = default;
    // Pure virtual, so a plain Animal cannot be made: a text for one has to name a concrete type
    // in "$type".
    virtual std::string Sound() const = 0;
    std::int32_t legs = 0;
};
struct Dog : Animal {
    std::string Sound() const override { return "woof:" + bark; }
    std::string bark = "loud";
};
struct Bird : Animal {
    std::string Sound() const override { return "tweet"; }
};

// Unlike Animal this class can be made itself, so a text may leave "$type" out. The virtual
// destructor also makes it polymorphic, which the dynamic_cast and typeid checks below need.
struct Vehicle {
    virtual ~Vehicle() = default;
    std::int32_t wheels = 4;
};
struct Bike : Vehicle {};

// Both members are pointers to a base class and stay null until their name is read. One base is
// abstract and the other is not, which covers both answers to a missing "$type".
struct Zoo {
    std::shared_ptr<Animal> star;
    std::shared_ptr<Vehicle> ride;
};

}  // namespace

template <>
struct JsonEnum<Shape> {
    static const JsonEnumDescription<Shape>& Description() {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid and nothing depends on the order in which globals are initialised.
        static const JsonEnumDescription<Shape> d(
            "Tests.Shape", {{"Circle", Shape::Circle}, {"Square", Shape::Square}, {"Triangle", Shape::Triangle}});
        return d;
    }
};
template <>
struct JsonRecord<Inner> {
    static const JsonRecordDescription<Inner>& Description() {
        static const auto d = JsonRecordDescription<Inner>("Tests.Inner").Member("Count", &Inner::count);
        return d;
    }
};
template <>
struct JsonRecord<Sample> {
    static const JsonRecordDescription<Sample>& Description() {
        static const auto d = JsonRecordDescription<Sample>("Tests.Sample")
                                  .Member("Name", &Sample::name)
                                  .Member("Amount", &Sample::amount)
                                  .Member("Ratio", &Sample::ratio)
                                  .Member("Enabled", &Sample::enabled)
                                  .Member("Shape", &Sample::shape)
                                  .Member("Tags", &Sample::tags)
                                  .Member("Balances", &Sample::balances)
                                  .Member("Inner", &Sample::inner)
                                  .Member("Note", &Sample::note);
        return d;
    }
};
template <>
struct JsonRecord<TwoCases> {
    static const JsonRecordDescription<TwoCases>& Description() {
        static const auto d = JsonRecordDescription<TwoCases>("Tests.TwoCases")
                                  .Member("Value", &TwoCases::Value)
                                  .Member("value", &TwoCases::value);
        return d;
    }
};
template <>
struct JsonRecord<Dog> {
    static const JsonRecordDescription<Dog>& Description() {
        // The inherited legs is listed here through &Animal::legs, because Animal has no record
        // description of its own that could supply it. Bird does the same.
        static const auto d =
            JsonRecordDescription<Dog>("Tests.Dog").Member("legs", &Animal::legs).Member("bark", &Dog::bark);
        return d;
    }
};
template <>
struct JsonRecord<Bird> {
    static const JsonRecordDescription<Bird>& Description() {
        static const auto d = JsonRecordDescription<Bird>("Tests.Bird").Member("legs", &Animal::legs);
        return d;
    }
};
template <>
struct JsonPolymorphic<Animal> {
    // Each entry pairs a class with the name and the module that "$type" carries, as in
    // "Tests.Dog, Game.Tests". The table belongs to the declared pointer type: Tests.Bike has a
    // record and an entry for Vehicle, yet it is refused where an Animal is declared.
    static const JsonTypeTable<Animal>& Types() {
        static const auto t = JsonTypeTable<Animal>("Tests.Animal")
                                  .Add<Dog>("Tests.Dog", "Game.Tests")
                                  .Add<Bird>("Tests.Bird", "Game.Tests");
        return t;
    }
};
// Used when a Vehicle is declared and the text has no "$type". With a "$type", the type table
// further down chooses the class.
template <>
struct JsonRecord<Vehicle> {
    static const JsonRecordDescription<Vehicle>& Description() {
        static const auto d = JsonRecordDescription<Vehicle>("Tests.Vehicle").Member("wheels", &Vehicle::wheels);
        return d;
    }
};
template <>
struct JsonRecord<Bike> {
    static const JsonRecordDescription<Bike>& Description() {
        static const auto d = JsonRecordDescription<Bike>("Tests.Bike").Member("wheels", &Vehicle::wheels);
        return d;
    }
};
template <>
struct JsonPolymorphic<Vehicle> {
    static const JsonTypeTable<Vehicle>& Types() {
        // Vehicle is not in its own table; it is made from its record when "$type" is missing.
        static const auto t = JsonTypeTable<Vehicle>("Tests.Vehicle").Add<Bike>("Tests.Bike", "Game.Tests");
        return t;
    }
};
template <>
struct JsonRecord<Zoo> {
    static const JsonRecordDescription<Zoo>& Description() {
        static const auto d =
            JsonRecordDescription<Zoo>("Tests.Zoo").Member("star", &Zoo::star).Member("ride", &Zoo::ride);
        return d;
    }
};

namespace {

// Shorthand for the common case. It lets ConfigParseError pass through, which the refusal tests
// rely on.
Sample Parse(const std::string& text) { return Parser().ParseJson<Sample>(text); }

TEST(Parser, ReadsEveryMemberKind) {
    const Sample s = Parse(R"({"Name":"x","Amount":-12,"Ratio":1.25,"Enabled":true,"Shape":"Square",
        "Tags":["a","b"],"Balances":{"gold":5},"Inner":{"Count":2},"Note":"n"})");
    EXPECT_EQ(s.name, "x");
    EXPECT_EQ(s.amount, -12);
    EXPECT_FLOAT_EQ(s.ratio, 1.25f);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.shape, Shape::Square);
    EXPECT_EQ(s.tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s.balances, (std::map<std::string, std::int32_t>{{"gold", 5}}));
    EXPECT_EQ(s.inner.count, 2);
    // Comparing an optional with a text is true only if it holds a value and that value is equal,
    // so no separate has_value check is needed.
    EXPECT_EQ(s.note, "n");
}

TEST(Parser, MatchesNamesIgnoringCaseIgnoresUnknownAndKeepsDefaultsForNullAndMissing) {
    // "name" and "AMOUNT" fit their members only when case is ignored. The null for "count" sits
    // one record deeper, which shows that nulls keep defaults inside nested records too: count
    // stays 7.
    const Sample s = Parse(R"({"name":"lower","AMOUNT":9,"unknown":{"deep":[1,2]},"Ratio":null,
        "Inner":{"count":null},"Note":null})");
    EXPECT_EQ(s.name, "lower");
    EXPECT_EQ(s.amount, 9);
    EXPECT_FLOAT_EQ(s.ratio, 0.5f);
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.inner.count, 7);
    EXPECT_FALSE(s.note.has_value());
}

TEST(Parser, ExactNameWinsOverCaseInsensitiveMatch) {
    // "value" comes first on purpose. If the first match without regard to case were taken, both
    // names would go to Value and the member value would stay 0.
    const TwoCases t = Parser().ParseJson<TwoCases>(R"({"value":1,"Value":2})");
    EXPECT_EQ(t.Value, 2);
    EXPECT_EQ(t.value, 1);
}

TEST(Parser, ReadsEnumerationsByNameAnyCaseOrNumber) {
    struct Case {
        const char* json;
        Shape expected;
    };
    // The numbers are the enumerators' own values, so 2 gives Triangle.
    const Case cases[] = {
        {R"({"Shape":"Triangle"})", Shape::Triangle},
        {R"({"Shape":"square"})", Shape::Square},
        {R"({"Shape":2})", Shape::Triangle},
        {R"({"Shape":0})", Shape::Circle},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.json).shape, c.expected) << c.json;
}

TEST(Parser, AcceptsConvertibleScalars) {
    // Conversion goes both ways: texts become a number or a boolean, and the number 15 becomes the
    // text "15". It has limits: "twelve" and "yes" are refused further down.
    const Sample s = Parse(R"({"Amount":"42","Ratio":"2.5","Enabled":"True","Name":15})");
    EXPECT_EQ(s.amount, 42);
    EXPECT_FLOAT_EQ(s.ratio, 2.5f);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.name, "15");
}

// Nested(3) gives "[[[]]]": depth and nothing else. The depth must not be negative, since it is
// turned into an unsigned length.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// One text that must fail, and the reason, which is printed if it does not. The parse member has a
// default, so a row may end after the reason; a lambda given there must capture nothing, or it
// will not convert to a function pointer.
struct RefusedText {
    std::string text;
    const char* why;
    // The declared type the text is read as: the record by default.
    void (*parse)(const std::string&) = [](const std::string& text) { Parse(text); };
};

TEST(Parser, RefusesTextsThatBreakTheRules) {
    // The numeric rows sit outside what the member can hold: 3000000000 is above 2147483647, the
    // largest signed 32-bit value, and 1e300 is far above the largest float, about 3.4e38. Both
    // must be refused rather than wrapped or turned into infinity.
    const RefusedText cases[] = {
        {"", "nothing to read"},
        {"   \r\n", "blank"},
        {"null", "the record cannot be emptied"},
        // A type that holds null on its own must not be emptied by a null text either: the
        // parse fails, so the applier falls back to the other source.
        {"null", "a nullable type", [](const std::string& text) { Parser().ParseJson<std::optional<std::int32_t>>(text); }},
        {"{\"Name\":\"x\"", "malformed"},
        {"{\"Name\":\"x\"} trailing", "more than one value"},
        {"[1,2]", "an array where a record is declared"},
        {R"({"Amount":1.5})", "not a whole number"},
        {R"({"Amount":3000000000})", "outside 32 bits"},
        {R"({"Amount":"twelve"})", "not a number"},
        {R"({"Ratio":1e300})", "outside the range of a float"},
        {R"({"Shape":"Hexagon"})", "no such name"},
        {R"({"Shape":true})", "not a name or a number"},
        {R"({"Tags":"a"})", "a text where a list is declared"},
        {R"({"Tags":["a",null]})", "a hole in a list"},
        {R"({"Inner":[1]})", "an array where a record is declared"},
        {R"({"Name":{"a":1}})", "an object where a text is declared"},
        {R"({"Enabled":"yes"})", "not a boolean"},
        {"{\"Amount\":" + Nested(80'000) + "}", "nested far too deeply"},
        // An unknown member is ignored, but not read past the nesting limit.
        {"{\"Other\":" + Nested(Eng::kMaxJsonDepth) + "}", "nested one level deeper than the limit"},
    };
    // The parse goes through the row's own function, so a row can be read as a type other than
    // Sample.
    for (const RefusedText& c : cases) {
        EXPECT_THROW(c.parse(c.text), ConfigParseError) << c.why;
    }
}

TEST(Parser, ReadsATextNestedUpToTheLimit) {
    // The object itself counts as one level, so kMaxJsonDepth - 1 arrays inside it land exactly on
    // the limit. One array more is the last refused case above.
    EXPECT_EQ(Parse("{\"Amount\":4,\"Other\":" + Nested(Eng::kMaxJsonDepth - 1) + "}").amount, 4);
}

TEST(Parser, ErrorsQuoteOnlyTheStartOfTheValue) {
    // Far longer than the 400 characters allowed below, so a message that quoted the whole value
    // could not pass.
    const std::string huge = std::string(100'000, '7');
    // Four ways to fail with a huge value: a text that is not a number, an unknown enumerator
    // name, a list where a number is declared, and a text that is never closed. The last one
    // breaks the JSON itself, so syntax errors are held to the same bound.
    for (const std::string& text : {R"({"Amount":")" + huge + "x\"}", R"({"Shape":")" + huge + "\"}",
                                    R"({"Amount":[")" + huge + "\"]}", "{\"Name\":\"" + huge}) {
        try {
            Parse(text);
            // ADD_FAILURE notes the failure and lets the loop go on to the next text, where FAIL
            // would leave the test.
            ADD_FAILURE() << "parsed";
        } catch (const ConfigParseError& error) {
            // The message is cut for the failure output as well, so that a broken bound does not
            // flood the log.
            EXPECT_LT(std::string(error.what()).size(), 400u) << std::string(error.what()).substr(0, 400);
        }
    }
}

TEST(Parser, ErrorNamesThePathOfTheBadValue) {
    try {
        Parser().ParseJson<std::vector<Sample>>(R"([{"Inner":{"Count":"x"}}])");
        FAIL() << "expected a parse error";
    } catch (const ConfigParseError& error) {
        // The path runs from the outside in: element 0 of the list, its member Inner, then Count,
        // where "x" cannot become a number.
        EXPECT_NE(std::string(error.what()).find("[0].Inner.Count"), std::string::npos) << error.what();
    }
}

TEST(Parser, ReadsListsAndScalarsAtTheTop) {
    EXPECT_EQ(Parser().ParseJson<std::vector<std::int32_t>>("[1, 2, 3]"), (std::vector<std::int32_t>{1, 2, 3}));
    // Blanks around the value are allowed, while a second value after it is not, as the "trailing"
    // case above shows.
    EXPECT_EQ(Parser().ParseJson<std::int32_t>(" 5 "), 5);
    EXPECT_EQ(Parser().ParseJson<std::string>("\"text\""), "text");
}

TEST(Parser, MakesTheConcreteTypeNamedByDollarType) {
    // "$type" stands after "bark", so the class has to be found before the members are assigned:
    // its place in the object must not matter. The ride gives only the type name without a module,
    // which is accepted too.
    const Zoo zoo = Parser().ParseJson<Zoo>(
        R"({"star":{"bark":"soft","$type":"Tests.Dog, Game.Tests","legs":4},"ride":{"$type":"Tests.Bike"}})");
    ASSERT_NE(zoo.star, nullptr);
    EXPECT_EQ(zoo.star->Sound(), "woof:soft");
    EXPECT_EQ(zoo.star->legs, 4);
    ASSERT_NE(zoo.ride, nullptr);
    // A Vehicle pointer would also hold a plain Vehicle; the cast succeeds only if a Bike was
    // really made.
    EXPECT_NE(dynamic_cast<Bike*>(zoo.ride.get()), nullptr);
}

TEST(Parser, MakesTheDeclaredTypeWithoutDollarTypeWhenItCanBeMade) {
    const Zoo zoo = Parser().ParseJson<Zoo>(R"({"ride":{"wheels":3}})");
    ASSERT_NE(zoo.ride, nullptr);
    const Vehicle& ride = *zoo.ride;
    // Vehicle is polymorphic, so typeid reports the class of the object itself and would tell a
    // Bike from a plain Vehicle.
    EXPECT_EQ(typeid(ride), typeid(Vehicle));
    EXPECT_EQ(zoo.ride->wheels, 3);
    // The text has no "star", so the pointer keeps its default and the abstract type causes no
    // error.
    EXPECT_EQ(zoo.star, nullptr);
}

TEST(Parser, RefusesUnknownOrMissingConcreteTypes) {
    const char* const cases[] = {
        R"({"star":{"legs":2}})",                                     // abstract, no "$type"
        R"({"star":{"$type":"Tests.Cat, Game.Tests"}})",              // not registered
        R"({"star":{"$type":"Tests.Dog, Other.Module"}})",            // wrong module
        R"({"star":{"$type":"Tests.Bike, Game.Tests"}})",             // not an Animal
        R"({"star":{"$type":5}})",                                    // not a name
    };
    // The declared type is Zoo, so these failures come from a member, not from the top of the
    // text.
    for (const char* text : cases) EXPECT_THROW(Parser().ParseJson<Zoo>(text), ConfigParseError) << text;
}

TEST(Parser, WritesWhatItReads) {
    const Sample s = Parse(R"({"Name":"x","Amount":1,"Ratio":0.1,"Shape":"Triangle","Tags":["t"],"Note":null})");
    const Json written = JsonCodec<Sample>::Write(s);
    EXPECT_EQ(written["Shape"], "Triangle");
    EXPECT_TRUE(written["Note"].is_null());
    // The float nearest to 0.1 becomes 0.10000000149011612 when widened to a double. The writer
    // must give the short form, or configuration values would change their look on each round
    // trip.
    EXPECT_EQ(written["Ratio"].dump(), "0.1");
    const Sample again = Parse(written.dump());
    EXPECT_EQ(again.name, s.name);
    EXPECT_EQ(again.tags, s.tags);
    EXPECT_FLOAT_EQ(again.ratio, s.ratio);

    const Zoo zoo = Parser().ParseJson<Zoo>(R"({"star":{"$type":"Tests.Bird, Game.Tests","legs":2}})");
    const Json zooJson = JsonCodec<Zoo>::Write(zoo);
    // The type is written with its module, in the form the reader takes.
    EXPECT_EQ(zooJson["star"]["$type"], "Tests.Bird, Game.Tests");
    // Reading back works only because "$type" was written: without it an Animal could not be made.
    EXPECT_EQ(Parser().ParseJson<Zoo>(zooJson.dump()).star->Sound(), "tweet");
}

}  // namespace
}  // namespace Vorn::Configs
