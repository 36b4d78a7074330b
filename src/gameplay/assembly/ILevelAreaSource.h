// Where the level view provider finds the placed level area.
#pragma once

namespace Eng {
class GameObject;
}

namespace Halvren::Mobrush::Assembly {

// What the level view provider needs of the scene component under which the current level's
// area is placed (the level parent): the area instance it holds now. The gameplay module
// binds it over that component.
class ILevelAreaSource {
public:
    virtual ~ILevelAreaSource() = default;
    // The root of the area instance placed now, or null while none is.
    virtual Eng::GameObject* AreaInstance() const = 0;
};

}  // namespace Halvren::Mobrush::Assembly
