// The simulator's report for designers: one HTML file, readable offline.
#pragma once

#include <string>

#include "app/sim/SimResults.h"

namespace Mobrush::Sim {

// The report of a simulator document (a whole plan's, or a merged one): a table of every
// level and strategy, and SVG charts: the win rate per level for each strategy, the
// difficulty curve (the share of runs each strategy did not win, per level) and the spread of
// the final counts. Self-contained: no script, no font, nothing fetched. Well-formed XML
// as well as HTML, so any XML reader can check it.
std::string MakeHtmlReport(const SimJson& document);

}  // namespace Mobrush::Sim
