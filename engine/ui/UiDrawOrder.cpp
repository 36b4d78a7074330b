// Depth-first walk of canvases in draw order.
#include "engine/ui/UiDrawOrder.h"

namespace Eng {

namespace {

// Walks each root canvas's objects recursively and hands their enabled graphics to a visitor.
void Walk(GameObject& go, const std::function<void(Graphic&)>& visit) {
    // Returning here skips the whole subtree, while a disabled graphic hides only itself and
    // leaves the children visited.
    if (!go.activeInHierarchy()) return;
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->enabled()) visit(*g);
    for (const auto& child : go.children()) Walk(*child, visit);
}

}  // namespace

void ForEachGraphicOfCanvas(Canvas& root, const std::function<void(Graphic& graphic)>& visit) {
    root.UpdateLayout();
    Walk(root.gameObject(), visit);
}

void ForEachGraphicInDrawOrder(
    const std::function<void(Graphic& graphic, Canvas& root)>& visit) {
    // Capturing by reference is enough, since the lambda runs only within this iteration.
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder())
        ForEachGraphicOfCanvas(*canvas, [&](Graphic& g) { visit(g, *canvas); });
}

}  // namespace Eng
