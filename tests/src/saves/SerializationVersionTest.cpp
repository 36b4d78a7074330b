// The serialization version asset and the save module's checks of it.
#include "src/saves/SerializationVersion.h"

#include <gtest/gtest.h>

#include "src/saves/Serialization.h"

namespace Vorn::Saves {
namespace {

// Reads the shipped version asset and compares the checks of it with the exact texts a developer
// gets. The checks work on an optional asset and return every error found in a fixed order; an
// empty list means the asset is usable.
const char* kMissing =
    "Please, add SerializationVersion asset to Resources/Settings via Create menu (Vorn/Saves/Serialization Version)";
const char* kBelowMinimum = "Current serialization version is less than minimum";
const char* kNotPositive =
    "Serialization version is less than or equal to 0. Please make sure version is positive number";

TEST(SerializationVersion, ShippedAssetHoldsEightAndEight) {
    auto asset = SerializationVersion::Load();
    ASSERT_TRUE(asset.has_value());
    EXPECT_EQ(asset->currentVersion, 8);
    EXPECT_EQ(asset->minimumVersion, 8);
    // Serialization must report the same two numbers as the asset.
    EXPECT_EQ(Serialization::CurrentVersion(), 8);
    EXPECT_EQ(Serialization::MinimumVersion(), 8);
    EXPECT_TRUE(SerializationVersion::FindErrors(asset).empty());
}

TEST(SerializationVersion, ChecksGiveTheirTextsInOrder) {
    using Errors = std::vector<std::string>;
    EXPECT_EQ(SerializationVersion::FindErrors(std::nullopt), Errors{kMissing});
    // Here 7 is less than 8, but both are positive.
    EXPECT_EQ(SerializationVersion::FindErrors(SerializationVersion{7, 8}), Errors{kBelowMinimum});
    // A minimum of 0 is an error even with a valid current version.
    EXPECT_EQ(SerializationVersion::FindErrors(SerializationVersion{8, 0}), Errors{kNotPositive});
    // 0 is below 1 and also not positive, so both errors come.
    EXPECT_EQ(SerializationVersion::FindErrors(SerializationVersion{0, 1}), (Errors{kBelowMinimum, kNotPositive}));
}

}  // namespace
}  // namespace Vorn::Saves
