// Building the simulator's HTML report from a small template.
#include "app/sim/HtmlReport.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace Mobrush::Sim {

namespace {

// The page; every {{name}} is replaced once, in this order.
constexpr const char* kTemplate = R"(<!DOCTYPE html>
<html xmlns="http://www.w3.org/1999/xhtml" lang="en">
<head>
<meta charset="utf-8"/>
<title>{{title}}</title>
<style>
body { font-family: sans-serif; margin: 2em; color: #222; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #ccc; padding: 0.25em 0.6em; text-align: right; }
th { background: #f2f2f2; }
td.name, th.name { text-align: left; }
figure { margin: 1.5em 0; }
figcaption { font-weight: bold; margin-bottom: 0.3em; }
svg text { font-size: 11px; fill: #333; }
.legend span { display: inline-block; margin-right: 1.2em; }
.swatch { display: inline-block; width: 0.9em; height: 0.9em; margin-right: 0.3em; vertical-align: middle; }
</style>
</head>
<body>
<h1>{{title}}</h1>
<p>{{summary}}</p>
<p class="legend">{{legend}}</p>
<h2>Results</h2>
{{table}}
<h2>Win rate per level</h2>
{{winRates}}
<h2>Difficulty curve</h2>
{{difficulty}}
<h2>Final counts</h2>
{{finalCounts}}
</body>
</html>
)";

// Indexed by a strategy's position in the plan, so a strategy keeps its colour in the legend and
// in every chart.
const char* kColours[] = {"#4c78a8", "#f58518", "#54a24b", "#b279a2", "#e45756", "#72b7b2"};

// Makes text fit for both element content and quoted attributes. It must be applied once per text:
// a second pass would turn the & of "&lt;" into "&amp;lt;" and show the entity itself.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            // Fill scans the whole page again for each marker, including text put in earlier. A
            // strategy named "{{winRates}}" would otherwise be replaced by the charts.
            case '{': out += "&#123;"; break;  // never a template marker
            default: out += c;
        }
    }
    return out;
}

// Rounds to the given number of decimals, so Fixed(0.756, 2) gives "0.76". A result longer than
// the buffer is cut to 63 characters and still terminated.
std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// A missing member and one that is not a number, such as null, both give nullopt, so the callers
// can leave a gap or a dash instead of showing a false zero.
std::optional<double> Number(const SimJson& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

std::string Cell(const std::optional<double>& value, int decimals) {
    return "<td>" + (value ? Fixed(*value, decimals) : std::string("&#8211;")) + "</td>";
}

// One level's figures. byStrategy points into the document given to MakeHtmlReport, so a row is
// valid only as long as that document.
struct Row {
    std::int32_t level;
    std::string levelId;
    const SimJson* byStrategy;
};

// Wraps around after the last colour: with six colours, strategy 6 gets the colour of strategy 0
// again.
std::string Colour(std::size_t strategy) { return kColours[strategy % (sizeof kColours / sizeof *kColours)]; }

// Chart frame: plot area from (left, top) of width x height.
struct Frame {
    // The left margin holds the axis labels. The charts set the width from their number of levels,
    // and with the default height Bottom() is 172.
    double left = 48, top = 12, width = 0, height = 160;
    double Right() const { return left + width; }
    double Bottom() const { return top + height; }
};

// Wraps a finished body in an svg element sized to the frame, 16 pixels of right margin and
// extraBottom for the level labels. The label is escaped here, so callers pass it raw; the body
// goes in as it is, so its texts must be escaped already.
std::string Svg(const std::string& classes, const std::string& label, const Frame& frame, double extraBottom,
                const std::string& body) {
    const double w = frame.Right() + 16, h = frame.Bottom() + extraBottom;
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"" + classes + "\" role=\"img\" aria-label=\"" +
           Escape(label) + "\" width=\"" + Fixed(w, 0) + "\" height=\"" + Fixed(h, 0) + "\" viewBox=\"0 0 " +
           Fixed(w, 0) + " " + Fixed(h, 0) + "\">\n" + body + "</svg>\n";
}

// Horizontal grid lines and labels for values from `low` to `high` in `steps` steps.
std::string Axis(const Frame& frame, double low, double high, int steps, int decimals) {
    // SVG's y grows downwards, so values are measured up from Bottom(). On the default frame from
    // 0 to 1, the value 0.25 lies at 172 - 160 * 0.25 = 132. The range must not be empty, as its
    // length is the divisor, and both ends get a line, which makes steps + 1 lines.
    std::string out;
    for (int i = 0; i <= steps; ++i) {
        const double value = low + (high - low) * i / steps;
        const double y = frame.Bottom() - frame.height * (value - low) / (high - low);
        out += "<line x1=\"" + Fixed(frame.left, 1) + "\" y1=\"" + Fixed(y, 1) + "\" x2=\"" + Fixed(frame.Right(), 1) +
               "\" y2=\"" + Fixed(y, 1) + "\" stroke=\"#e5e5e5\"/>\n";
        out += "<text x=\"" + Fixed(frame.left - 6, 1) + "\" y=\"" + Fixed(y + 4, 1) + "\" text-anchor=\"end\">" +
               Fixed(value, decimals) + "</text>\n";
    }
    return out;
}

// Writes level numbers centred under their slots. The step between labels is chosen so that they
// lie more than 28 pixels apart: a slot of 48 labels every level, while a slot of 8 gives 3 + 1 =
// 4, a label every 32 pixels.
std::string LevelLabels(const Frame& frame, const std::vector<Row>& rows, double slot) {
    std::string out;
    // Every label when they fit; otherwise every n-th.
    const std::size_t every = std::max<std::size_t>(1, static_cast<std::size_t>(28.0 / slot) + 1);
    for (std::size_t i = 0; i < rows.size(); i += every) {
        const double x = frame.left + slot * (static_cast<double>(i) + 0.5);
        out += "<text x=\"" + Fixed(x, 1) + "\" y=\"" + Fixed(frame.Bottom() + 14, 1) + "\" text-anchor=\"middle\">" +
               std::to_string(rows[i].level) + "</text>\n";
    }
    return out;
}

// The width of one level: 640 pixels shared out, within 8 to 48. 20 levels get 32 each; 100 levels
// would get 6.4, so they get 8 and the chart grows to 800. The inner max keeps an empty list from
// dividing by zero.
double Slot(const std::vector<Row>& rows) { return std::clamp(640.0 / std::max<std::size_t>(1, rows.size()), 8.0, 48.0); }

// Draws one strategy's bars, with `colour` as its index in the plan so that they match the legend.
// Rates are fractions from 0 to 1: a rate of 0.75 is a bar of 160 * 0.75 = 120 pixels.
std::string WinRateChart(const std::vector<Row>& rows, const std::string& strategy, std::size_t colour) {
    const double slot = Slot(rows);
    Frame frame;
    frame.width = slot * static_cast<double>(rows.size());
    std::string body = Axis(frame, 0.0, 1.0, 4, 2);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SimJson& figures = (*rows[i].byStrategy)[strategy];
        const auto rate = Number(figures, "win_rate");
        // The bar takes the middle 70% of its slot, with 15% free on either side. A level without
        // a rate has no bar but keeps its slot and label, so the others stay in line.
        const double x = frame.left + slot * static_cast<double>(i) + slot * 0.15;
        if (!rate) continue;
        const double h = frame.height * *rate;
        body += "<rect x=\"" + Fixed(x, 1) + "\" y=\"" + Fixed(frame.Bottom() - h, 1) + "\" width=\"" +
                Fixed(slot * 0.7, 1) + "\" height=\"" + Fixed(h, 1) + "\" fill=\"" + Colour(colour) + "\"><title>level " +
                std::to_string(rows[i].level) + " (" + Escape(rows[i].levelId) + "): " + Fixed(*rate * 100.0, 1) +
                "% won</title></rect>\n";
    }
    body += LevelLabels(frame, rows, slot);
    return "<figure><figcaption>" + Escape(strategy) + "</figcaption>\n" +
           Svg("chart win-rate", "win rate per level, " + strategy, frame, 24, body) + "</figure>\n";
}

// Plots 1 - win_rate for all strategies on one frame, so a win rate of 0.75 is a point at 0.25.
// Points sit at slot centres, where LevelLabels puts the numbers.
std::string DifficultyChart(const std::vector<Row>& rows, const std::vector<std::string>& strategies) {
    const double slot = Slot(rows);
    Frame frame;
    frame.width = slot * static_cast<double>(rows.size());
    std::string body = Axis(frame, 0.0, 1.0, 4, 2);
    for (std::size_t s = 0; s < strategies.size(); ++s) {
        std::string points;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto rate = Number((*rows[i].byStrategy)[strategies[s]], "win_rate");
            // A level without a rate adds no point, and the line then runs straight between its
            // neighbours. The circles keep a lone point visible, as a polyline of one point draws
            // nothing.
            if (!rate) continue;
            const double x = frame.left + slot * (static_cast<double>(i) + 0.5);
            const double y = frame.Bottom() - frame.height * (1.0 - *rate);
            points += Fixed(x, 1) + "," + Fixed(y, 1) + " ";
            body += "<circle cx=\"" + Fixed(x, 1) + "\" cy=\"" + Fixed(y, 1) + "\" r=\"2.5\" fill=\"" + Colour(s) +
                    "\"><title>" + Escape(strategies[s]) + ", level " + std::to_string(rows[i].level) + ": " +
                    Fixed((1.0 - *rate) * 100.0, 1) + "% not won</title></circle>\n";
        }
        if (!points.empty())
            body += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + Colour(s) + "\" stroke-width=\"1.5\"/>\n";
    }
    body += LevelLabels(frame, rows, slot);
    return "<figure><figcaption>Share of runs not won (higher is harder)</figcaption>\n" +
           Svg("chart difficulty", "difficulty curve", frame, 24, body) + "</figure>\n";
}

// The player's final count above the middle line, the bot's below it: mean bars with a
// whisker of one spread either way.
std::string FinalCountsChart(const std::vector<Row>& rows, const std::vector<std::string>& strategies) {
    // Finds the largest mean plus spread on either side, so that both halves share one scale and
    // the longest whisker fits. Starting at 1 keeps the scale's divisor above zero when all counts
    // are zero or missing.
    double top = 1.0;
    for (const Row& row : rows) {
        for (const std::string& strategy : strategies) {
            const SimJson& f = (*row.byStrategy)[strategy];
            for (auto [mean, sd] : {std::pair{"final_player_mean", "final_player_sd"}, std::pair{"final_bot_mean", "final_bot_sd"}}) {
                if (auto m = Number(f, mean)) top = std::max(top, *m + Number(f, sd).value_or(0.0));
            }
        }
    }
    // Widens the slot when needed so that each strategy has at least 6 pixels: six strategies on
    // 20 levels need 36, more than the 32 from Slot.
    const double slot = std::max(Slot(rows), 6.0 * static_cast<double>(strategies.size()));
    Frame frame;
    frame.width = slot * static_cast<double>(rows.size());
    frame.height = 220;
    const double middle = frame.top + frame.height / 2;
    // Pixels per unit, with half the height for each side. For a top of 55 this is 110 / 55 = 2.
    const double scale = frame.height / 2 / top;
    std::string body = Axis(frame, -top, top, 4, 0);
    body += "<line x1=\"" + Fixed(frame.left, 1) + "\" y1=\"" + Fixed(middle, 1) + "\" x2=\"" + Fixed(frame.Right(), 1) +
            "\" y2=\"" + Fixed(middle, 1) + "\" stroke=\"#999\"/>\n";
    body += "<text x=\"" + Fixed(frame.Right(), 1) + "\" y=\"" + Fixed(frame.top + 10, 1) +
            "\" text-anchor=\"end\">player</text>\n<text x=\"" + Fixed(frame.Right(), 1) + "\" y=\"" +
            Fixed(frame.Bottom() - 4, 1) + "\" text-anchor=\"end\">bot</text>\n";
    // The strategies share 80% of the slot side by side, and the x below starts after a 10%
    // margin.
    const double bar = slot * 0.8 / static_cast<double>(strategies.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t s = 0; s < strategies.size(); ++s) {
            const SimJson& f = (*rows[i].byStrategy)[strategies[s]];
            const double x = frame.left + slot * static_cast<double>(i) + slot * 0.1 + bar * static_cast<double>(s);
            for (int side = 0; side < 2; ++side) {
                const auto mean = Number(f, side == 0 ? "final_player_mean" : "final_bot_mean");
                if (!mean) continue;
                const double sd = Number(f, side == 0 ? "final_player_sd" : "final_bot_sd").value_or(0.0);
                // Minus draws upwards for the player, plus downwards for the bot. With the middle
                // at 122 and a scale of 2, a player mean of 40 ends at 122 - 80 = 42.
                const double sign = side == 0 ? -1.0 : 1.0;
                const double end = middle + sign * *mean * scale;
                // A rect needs its upper edge and a height that is not negative, hence the min and
                // abs: the player's bar starts at its end, the bot's at the middle line.
                body += "<rect x=\"" + Fixed(x, 1) + "\" y=\"" + Fixed(std::min(middle, end), 1) + "\" width=\"" +
                        Fixed(bar * 0.9, 1) + "\" height=\"" + Fixed(std::abs(end - middle), 1) + "\" fill=\"" +
                        Colour(s) + "\" fill-opacity=\"" + (side == 0 ? "0.9" : "0.5") + "\"><title>" +
                        Escape(strategies[s]) + ", level " + std::to_string(rows[i].level) + ", " +
                        (side == 0 ? "player" : "bot") + ": " + Fixed(*mean, 1) + " &#177; " + Fixed(sd, 1) +
                        "</title></rect>\n";
                // The centre of the bar, which is drawn 0.9 of its share wide.
                const double cx = x + bar * 0.45;
                // Stops at zero when the spread exceeds the mean, so the whisker does not cross
                // the middle line into the other side's half.
                const double low = middle + sign * std::max(0.0, *mean - sd) * scale;
                const double high = middle + sign * (*mean + sd) * scale;
                body += "<line x1=\"" + Fixed(cx, 1) + "\" y1=\"" + Fixed(low, 1) + "\" x2=\"" + Fixed(cx, 1) +
                        "\" y2=\"" + Fixed(high, 1) + "\" stroke=\"#222\"/>\n";
            }
        }
    }
    body += LevelLabels(frame, rows, slot);
    return "<figure><figcaption>Mean final unit counts with one spread either way</figcaption>\n" +
           Svg("chart final-counts", "final counts per level", frame, 24, body) + "</figure>\n";
}

// Writes one row per level and strategy, levels outermost. The cells follow the order of the
// header text by hand, so a new column has to be added at the same place in both; figures the
// document lacks show as a dash.
std::string Table(const std::vector<Row>& rows, const std::vector<std::string>& strategies) {
    std::string out =
        "<table>\n<tr><th>level</th><th class=\"name\">id</th><th class=\"name\">strategy</th><th>runs</th>"
        "<th>wins</th><th>win rate</th><th>stalled</th><th>failed</th><th>duration (s)</th><th>&#177;</th>"
        "<th>final player</th><th>&#177;</th><th>final bot</th><th>&#177;</th><th>gates filled</th></tr>\n";
    for (const Row& row : rows) {
        for (const std::string& strategy : strategies) {
            const SimJson& f = (*row.byStrategy)[strategy];
            out += "<tr><td>" + std::to_string(row.level) + "</td><td class=\"name\">" + Escape(row.levelId) +
                   "</td><td class=\"name\">" + Escape(strategy) + "</td>" + Cell(Number(f, "runs"), 0) +
                   Cell(Number(f, "wins"), 0) + Cell(Number(f, "win_rate"), 2) + Cell(Number(f, "stalled"), 0) +
                   Cell(Number(f, "failed"), 0) + Cell(Number(f, "duration_mean"), 1) +
                   Cell(Number(f, "duration_sd"), 1) + Cell(Number(f, "final_player_mean"), 1) +
                   Cell(Number(f, "final_player_sd"), 1) + Cell(Number(f, "final_bot_mean"), 1) +
                   Cell(Number(f, "final_bot_sd"), 1) + Cell(Number(f, "gates_filled_mean"), 1) + "</tr>\n";
        }
    }
    return out + "</table>\n";
}

// Replaces every occurrence, as the title stands twice in the template. The search goes on after
// the inserted text, so a text that contained its own marker could not loop forever.
void Fill(std::string& page, const std::string& name, const std::string& text) {
    const std::string marker = "{{" + name + "}}";
    for (auto at = page.find(marker); at != std::string::npos; at = page.find(marker, at + text.size()))
        page.replace(at, marker.size(), text);
}

}  // namespace

// Builds the page from the simulation's JSON: the plan gives the strategies and their order, and
// "levels" gives the rows in document order. Each section is made as a string and then put into
// the template. A level without one of the members read by at() makes this throw, while a missing
// figure only leaves a gap or dash.
std::string MakeHtmlReport(const SimJson& document) {
    const PlanSpec spec = PlanOfDocument(document);
    std::vector<Row> rows;
    for (const SimJson& level : document.at("levels"))
        rows.push_back({level.at("level").get<std::int32_t>(), level.at("level_id").get<std::string>(), &level.at("by_strategy")});

    // Put together as raw text and escaped once when it is filled in below. The other sections
    // already contain markup, so they escape their texts piece by piece and go in unchanged.
    std::string summary = "Levels " + std::to_string(spec.levels.first) + " to " + std::to_string(spec.levels.last) +
                          ", " + std::to_string(spec.runs) + " run" + (spec.runs == 1 ? "" : "s") +
                          " per level and strategy, seed " + std::to_string(spec.seed) + ", stalled after " +
                          Fixed(spec.stallSeconds, 0) + " game seconds; configuration: " +
                          (spec.configSha256.empty() ? std::string("the built-in texts")
                                                     : "a document of SHA-256 " + spec.configSha256.substr(0, 16)) +
                          ".";
    std::string legend;
    std::string winRates;
    // One pass gives both the legend entry and the win rate chart of a strategy the same index,
    // and so the same colour.
    for (std::size_t s = 0; s < spec.strategies.size(); ++s) {
        legend += "<span><span class=\"swatch\" style=\"background: " + Colour(s) + "\"></span>" +
                  Escape(spec.strategies[s]) + "</span>";
        winRates += WinRateChart(rows, spec.strategies[s], s);
    }
    std::string page = kTemplate;
    Fill(page, "title", "Level simulation");
    Fill(page, "summary", Escape(summary));
    Fill(page, "legend", legend);
    Fill(page, "table", Table(rows, spec.strategies));
    Fill(page, "winRates", winRates);
    Fill(page, "difficulty", DifficultyChart(rows, spec.strategies));
    Fill(page, "finalCounts", FinalCountsChart(rows, spec.strategies));
    return page;
}

}  // namespace Mobrush::Sim
