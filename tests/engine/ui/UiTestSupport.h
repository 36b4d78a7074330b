// Small builders for UI tests: a screen-space canvas and rectangles on it.
#pragma once

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineHarness.h"

namespace Eng::Testing {

// A root canvas on the default 1080 x 1920 screen (one canvas unit = one pixel).
inline Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject& go = GameObject::Create(name);
    go.AddComponent<RectTransform>();
    Canvas& canvas = go.AddComponent<Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    canvas.UpdateLayout();
    return canvas;
}

// A centre-anchored rectangle with its centre at `centre` (canvas units from the parent's
// centre) and the given size.
inline RectTransform& MakeRect(GameObject& parent, const std::string& name, Vec2 centre,
                               Vec2 size) {
    GameObject& go = GameObject::Create(name, parent);
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(centre);
    return rt;
}

// Screen pixel of a canvas point on the default screen (canvas centre = screen centre).
inline Vec2 ScreenAt(Vec2 canvasPoint) { return canvasPoint + Vec2{540.0f, 960.0f}; }

}  // namespace Eng::Testing
