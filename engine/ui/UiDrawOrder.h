// The walk over canvases and their graphics in draw order, for renderers and pointer hits.
#pragma once

#include <functional>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Eng {

// Visits every graphic that is drawn this frame, bottom first: root canvases in their order
// (Canvas::RootCanvasesInDrawOrder), each canvas depth first, parents before children and
// siblings in sibling order, the graphics of one object in component order. Inactive objects
// (and their subtrees) and disabled graphics are skipped; graphics whose draw colour is fully
// transparent are still visited. Each canvas's layout is brought up to date before its
// graphics are visited.
//
// How a renderer draws the UI pass: orthographic projection of screen pixels (0..width,
// 0..height, y up); for each visited graphic take `graphic.rectTransform().GetWorldCorners()`
// as the quad and `graphic.drawColor()` as the colour; an Image adds its sprite and fill, a
// Text its `runs()`, font size (times the canvas scale factor), alignment and line spacing.
//
// NOTE: the visitor must not create, destroy or reparent UI objects; the walk holds no
// references beyond the call.
void ForEachGraphicInDrawOrder(const std::function<void(Graphic& graphic, Canvas& root)>& visit);

// The same walk over one root canvas.
void ForEachGraphicOfCanvas(Canvas& root, const std::function<void(Graphic& graphic)>& visit);

}  // namespace Eng
