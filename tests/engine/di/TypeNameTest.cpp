// Tests of the text forms of types: qualified with dots, and the short name without scopes.
#include "engine/di/TypeName.h"

#include <gtest/gtest.h>

#include <string>

namespace Outer::Inner {
// Checks how types are turned into text: the qualified form joins scopes with dots, and the short
// form drops them, starting either from a text or from a type. The empty types here sit in nested
// namespaces, a class template, an enclosing struct and an anonymous namespace, so that different
// kinds of scope are covered.
struct Holder {};
template <class T>
struct Window {};
struct Panel {
    struct Part {};
};
}  // namespace Outer::Inner

namespace Eng {
namespace {

struct Local {};

TEST(TypeName, QualifiesWithDotsAndKeepsTemplateArguments) {
    EXPECT_EQ(TypeName<Outer::Inner::Holder>(), "Outer.Inner.Holder");
    EXPECT_EQ(TypeName<Outer::Inner::Window<Outer::Inner::Holder>>(), "Outer.Inner.Window<Outer.Inner.Holder>");
}

// The cases are plain text, so they can name types that exist nowhere.
struct ShortCase {
    const char* qualified;
    const char* expected;
};

class ShortTypeNames : public ::testing::TestWithParam<ShortCase> {};

TEST_P(ShortTypeNames, DropEveryScopeOfTheNameAndOfItsArguments) {
    EXPECT_EQ(ShortTypeName(GetParam().qualified), GetParam().expected);
}

// Scopes are dropped from each name separately while brackets, commas, blanks and stars stay:
// "A.Pair<B.First, C.D.Second>" becomes "Pair<First, Second>". The anonymous namespace goes as one
// scope despite its blank and parentheses.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShortTypeNames,
    ::testing::Values(ShortCase{"HomeWindow", "HomeWindow"}, ShortCase{"Vorn.Ui.HomeWindow", "HomeWindow"},
                      ShortCase{"A.B.C.D.Deep", "Deep"}, ShortCase{"Outer.Inner.Panel.Part", "Part"},
                      ShortCase{"Vorn.Ui.Window<Game.Holder>", "Window<Holder>"},
                      ShortCase{"Window<Holder>", "Window<Holder>"},
                      ShortCase{"A.Pair<B.First, C.D.Second>", "Pair<First, Second>"},
                      ShortCase{"A.Outer<B.Inner<C.Leaf> >", "Outer<Inner<Leaf> >"},
                      ShortCase{"A.Ptr<B.Item*>", "Ptr<Item*>"},
                      ShortCase{"Eng.(anonymous namespace).Local", "Local"},
                      ShortCase{"A.Box<Eng.(anonymous namespace).Local>", "Box<Local>"}));

TEST(ShortTypeName, OfATypeIsItsOwnNameWithTemplateArgumentsShortened) {
    EXPECT_EQ(ShortTypeName<Outer::Inner::Holder>(), "Holder");
    EXPECT_EQ(ShortTypeName<Outer::Inner::Window<Outer::Inner::Holder>>(), "Window<Holder>");
    // An enclosing struct is dropped just like a namespace.
    EXPECT_EQ(ShortTypeName<Outer::Inner::Panel::Part>(), "Part");
    EXPECT_EQ(ShortTypeName<Local>(), "Local");
}

}  // namespace
}  // namespace Eng
