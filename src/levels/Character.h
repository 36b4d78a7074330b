// The two crowds' owners and the type that tells them apart everywhere in the gameplay.
#pragma once

#include <cstdint>
#include <memory>

namespace Halvren::Mobrush {

// Also the identifier under which the container binds each side's choice maker and crowd
// factory.
enum class CharacterType : std::int32_t {
    Player = 0,
    Bot = 1,
};

namespace CharacterTypeExtension {
constexpr bool IsPlayer(CharacterType type) { return type == CharacterType::Player; }
}  // namespace CharacterTypeExtension

// The other crowd: what a negative choice acts on.
constexpr CharacterType Opposite(CharacterType type) {
    return type == CharacterType::Player ? CharacterType::Bot : CharacterType::Player;
}

// The owner of one crowd. A new pair is made for every built level; code that needs to know
// which crowd it holds compares CharacterType values, never object identity.
class Character {
public:
    virtual ~Character() = default;
    virtual CharacterType Type() const = 0;
};

class Player final : public Character {
public:
    CharacterType Type() const override { return CharacterType::Player; }
};

class Bot final : public Character {
public:
    CharacterType Type() const override { return CharacterType::Bot; }
};

// Makes the crowd owners of a level being built. Bound by the gameplay module.
class ICharacterBuilder {
public:
    virtual ~ICharacterBuilder() = default;
    virtual std::shared_ptr<Player> CreatePlayer() = 0;
    virtual std::shared_ptr<Bot> CreateBot() = 0;
};

}  // namespace Halvren::Mobrush
