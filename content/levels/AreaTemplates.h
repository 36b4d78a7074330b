// Level areas from their descriptions: one template per "Levels/Generated/<areaId>.json".
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "src/levels/AreaDescription.h"

namespace Mobrush::Content {

// Registers the template "Levels/Generated/<areaId>" for every description file in that
// resource folder, so that a designer adds an area by adding its file. Building a template
// reads and checks its file (a description at fault throws AreaDescriptionError naming the
// file and the member, and nothing is built), builds the area (BuildArea) and fits the
// gameplay to its places (Gameplay::FitLevelArea).
void RegisterAreas();

// Builds an area under `root`: the AreaTemplate and AreaLayout on the root, the track, the
// crowds' placeholders, the gates with their slots as the description shows them, the
// finish with the end points and, on the tutorial area, the stop line (see AreaLayout for
// the names and poses).
void BuildArea(Eng::GameObject& root, std::shared_ptr<const Halvren::LevelBased::AreaDescription> description);

}  // namespace Mobrush::Content
