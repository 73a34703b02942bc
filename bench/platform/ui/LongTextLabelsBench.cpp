// The views a screen sizes from a text, handed a text of 7,000,000 bytes of
// one line, of short lines or of no spaces: a label of as many lines as it
// needs, sized to fit a phone's width and drawn; a label of 10 lines, the
// same; and a list's row of a long text, its height measured and its cell
// drawn. Each made, measured, laid out and drawn in one step. Reported per
// view and shape: the step's time, and the memory held once drawn and at
// the most, as multiples of the text.
#include "../../market/ScreenBounds.h"
#include "../../support/LongTexts.h"
#include "../../support/ScreenSteps.h"

#include "ui/Label.h"
#include "ui/TableField.h"
#include "ui/TableFieldCell.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

using screenbound::reportLongText;

struct Kind {
    const char* name;
    // Makes the view of the text in the window; what it shows of it.
    std::function<std::function<double()>(ui::Window&, const std::string&)> make;
};

std::function<double()> label(ui::Window& window, const std::string& text, int lines) {
    auto view = ui::View::create<ui::Label>();
    view->setNumberOfLines(lines);
    view->setLineBreakMode(ui::LineBreakMode::WordWrap);
    view->setFont(gfx::Font::system(15));
    view->setText(text);
    const gfx::Size size = view->sizeThatFits({300, 0});
    view->setFrame({10, 10, 300, size.height});
    window.addSubview(view);
    return [size] { return size.height; };
}

const Kind kKinds[] = {
    {"label of as many lines as it needs", [](ui::Window& w, const std::string& t) { return label(w, t, 0); }},
    {"label of 10 lines", [](ui::Window& w, const std::string& t) { return label(w, t, 10); }},
    {"list row of a long text",
     [](ui::Window& window, const std::string& text) {
         auto table = ui::View::create<ui::TableView>(gfx::Rect{0, 0, 320, 480});
         window.addSubview(table);
         const ui::TableLongTextField field(text);
         const double height = ui::TableFieldCell::rowHeightForObject(*table, field);
         auto cell = ui::View::create<ui::TableFieldCell>(gfx::Rect{0, 0, 320, height}, "long");
         cell->setObject(std::make_shared<ui::TableLongTextField>(text));
         table->addSubview(cell);
         return std::function<double()>([height] { return height; });
     }},
};

void BM_LongTextViewOf7MB(benchmark::State& state) {
    const Kind& kind = kKinds[state.range(0) / 3];
    const longtext::Shape& shape = longtext::kShapes[state.range(0) % 3];
    state.SetLabel(std::string(kind.name) + ", " + shape.name);
    const std::string text = longtext::textOf(shape);
    double held = 0, peak = 0, longest = 0, shown = 0;
    for (auto _ : state) {
        auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        benchsupport::ScreenSteps steps(window);
        std::function<double()> height;
        steps.step([&] { height = kind.make(*window, text); });
        shown = height();
        longest = std::max(longest, steps.longest());
        held = std::max(held, steps.held());
        peak = std::max(peak, steps.peak());
    }
    const double size = double(text.size());
    state.counters["height"] = shown;
    reportLongText(state, "view", "text_MiB", size, held, peak, longest, shown > 0);
}
BENCHMARK(BM_LongTextViewOf7MB)
    ->DenseRange(0, 3 * int(std::size(kKinds)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
